// Where the export and import dialogs open.

#include "sys/ExchangeFolder.h"
#include "sys/Ini.h"
#include "sys/Paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905 {
namespace {

class ExchangeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(root.path() + "/home/games"));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/config"));
    oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(Home()));
    SetConfigFolderOverride(root.path() + "/config");
  }
  void TearDown() override {
    SetConfigFolderOverride(QString());
    qputenv("HOME", oldHome);
  }
  QString Home() const { return root.path() + "/home"; }

  QTemporaryDir root;
  QByteArray oldHome;
};

TEST_F(ExchangeFolderTest, HomeFirstThenTheLastFolderChosen) {
  EXPECT_EQ(ExchangeStartFolder(), Home());
  ASSERT_TRUE(RememberExchangeFolder(Home() + "/games/mine.macro"));
  EXPECT_EQ(ExchangeStartFolder(), Home() + "/games");
  EXPECT_EQ(ReadIniString(GetConfigPath() + "config_main.ini", "Setting", "ExchangeFolder"), Home() + "/games");

  // A file of the configuration folder is never where the next dialog opens.
  ASSERT_TRUE(RememberExchangeFolder(GetConfigPath() + "Default1.Q905"));
  EXPECT_EQ(ExchangeStartFolder(), Home() + "/games");

  // A kept folder that went away, or one edited into the configuration folder, gives home.
  ASSERT_TRUE(QDir(Home() + "/games").removeRecursively());
  EXPECT_EQ(ExchangeStartFolder(), Home());
  ASSERT_TRUE(WriteIniString(GetConfigPath() + "config_main.ini", "Setting", "ExchangeFolder", GetConfigPath()));
  EXPECT_EQ(ExchangeStartFolder(), Home());
}

}  // namespace
}  // namespace q905
