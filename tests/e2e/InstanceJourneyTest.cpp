// One running copy: a second start raises it, "Destroy" ends it with the
// keyboard's state saved, and "Destroy DestroyDelete" also removes the
// configuration.

#include "e2e/Journey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace q905::e2e {
namespace {

TEST_F(Journey, ASecondStartRaisesTheRunningCopyAndDestroyEndsIt) {
  QProcess& first = Start({});
  QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << first.readAllStandardError().toStdString() << Shot("instance-start");
  Click(window, "skin_main.ini", "Exit");
  ASSERT_TRUE(WaitFor([this] { return MainWindow().isEmpty(); }, 5000)) << Shot("instance-exit");

  QProcess& second = Start({});
  ASSERT_TRUE(second.waitForFinished(5000));
  EXPECT_EQ(second.exitCode(), 0);
  window = WaitForMainWindow(5000);
  ASSERT_FALSE(window.isEmpty()) << Shot("instance-raise");
  EXPECT_EQ(first.state(), QProcess::Running);

  Quit(first);
  EXPECT_TRUE(MainWindow().isEmpty());
  EXPECT_TRUE(TrayIcon().isEmpty());
  EXPECT_TRUE(Ctl({"status"}).startsWith("device: ")) << "the saved state loads again";
  EXPECT_TRUE(QFileInfo::exists(ConfigFolder() + "/Default1.Q905"));

  // The uninstaller's words: end the copy started again and remove the files.
  QProcess& again = Start({});
  ASSERT_FALSE(WaitForMainWindow().isEmpty()) << Shot("instance-again");
  QProcess& remove = Start({"Destroy", "DestroyDelete"});
  ASSERT_TRUE(remove.waitForFinished(20000));
  ASSERT_TRUE(again.waitForFinished(20000));
  EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
  EXPECT_FALSE(QFileInfo::exists(ConfigFolder()))
      << QDir(ConfigFolder()).entryList(QDir::AllEntries | QDir::Hidden).join(' ').toStdString();
}

}  // namespace
}  // namespace q905::e2e
