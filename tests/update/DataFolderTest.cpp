// A tree installed under any prefix, or moved, finds every kind of data in
// its own share/q905/: skins, tray icons and firmware alike.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905 {
namespace {

TEST(DataFolder, SkinsIconsAndFirmwareComeFromTheTreesOwnDataFolder) {
  QTemporaryDir root;
  const QString data = QDir(root.path()).filePath("moved/share/q905");
  ASSERT_TRUE(QDir().mkpath(root.path() + "/moved/bin"));
  ASSERT_TRUE(QDir().mkpath(data + "/firmware"));
  const QString probe = root.path() + "/moved/bin/probe";
  ASSERT_TRUE(QFile::copy(QStringLiteral(Q905_DATA_FOLDER_PROBE), probe));

  QProcess run;
  run.start(probe, {});
  ASSERT_TRUE(run.waitForFinished(20000));
  ASSERT_EQ(run.exitCode(), 0);
  const QStringList lines = QString::fromLocal8Bit(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  const QString real = QDir(data).canonicalPath() + "/";
  EXPECT_EQ(lines[0].toStdString(), (real + "skins/").toStdString());
  EXPECT_EQ(lines[1].toStdString(), real.toStdString());
  EXPECT_EQ(lines[2].toStdString(), (real + "firmware/").toStdString());
}

}  // namespace
}  // namespace q905
