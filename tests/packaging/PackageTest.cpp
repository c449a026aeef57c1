// The Debian package that tests/packaging/package.sh built, unpacked with
// dpkg -x: it depends on what its programs link and on udev, carries its
// maintainer scripts, and q905 shows its main window under Xvfb with the
// skins of the unpacked data folder, until "Destroy" ends it.

#include "InstallSupport.h"
#include "XSession.h"
#include "XvfbServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace q905 {
namespace {

using test::RunTool;
using test::ToolRun;

// A pattern of xdotool: the whole title, not any title holding it.
const QString MainTitle = QStringLiteral("^Q905$");

// The one q905 .deb in folder (not the debug symbols), or an empty text.
QString FindPackage(const QString& folder) {
  QStringList found;
  QDirIterator it(folder, {"q905_*.deb"}, QDir::Files);
  while (it.hasNext()) found << it.next();
  return found.size() == 1 ? found.front() : QString();
}

TEST(Package, UnpackedProgramsRunFromTheirPaths) {
  const QString missing = test::MissingTool({"dpkg-buildpackage", "dpkg-deb", "lintian"});
  if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString() << " is missing";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto path = [&](const QString& name) { return dir.path() + QLatin1Char('/') + name; };
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
  environment.insert("HOME", dir.path());
  environment.insert("XDG_CONFIG_HOME", path("config"));

  const QString deb = FindPackage(QStringLiteral(Q905_PACKAGE_DIR));
  ASSERT_FALSE(deb.isEmpty()) << "no package in " Q905_PACKAGE_DIR;
  ToolRun run = RunTool("dpkg-deb", {"--field", deb, "Depends"}, environment);
  for (const char* dependency :
       {"libqt6widgets6", "libqt6gui6", "libudev1", "libjpeg62-turbo", "libx11-6", "libxtst6", "udev"})
    EXPECT_TRUE(run.out.contains(QLatin1String(dependency))) << dependency << " in " << run.out.toStdString();
  ASSERT_EQ(RunTool("dpkg-deb", {"--control", deb, path("control")}, environment).status, 0);
  EXPECT_TRUE(QFileInfo(path("control/postinst")).isExecutable());
  EXPECT_TRUE(QFileInfo(path("control/postrm")).isExecutable());

  ASSERT_EQ(RunTool("dpkg-deb", {"-x", deb, path("root")}, environment).status, 0);
  QString rules = RunTool("pkg-config", {"--variable=udevdir", "udev"}, environment).out.trimmed();
  if (rules.isEmpty()) rules = QStringLiteral("/lib/udev");
  test::ExpectTree(path("root/usr"), QStringLiteral("..") + rules + QStringLiteral("/rules.d/70-q905.rules"));

  test::XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << "Xvfb is not available";
  const QString missingX = test::MissingTool({"icewm", "xdotool"});
  if (!missingX.isEmpty()) GTEST_SKIP() << missingX.toStdString() << " is missing";
  const QProcessEnvironment x = test::OnDisplay(environment, server.Display(), path("runtime"));
  QProcess windowManager;
  ASSERT_TRUE(test::StartWindowManager(windowManager, x));
  QThread::msleep(700);

  QProcess program;
  program.setProcessEnvironment(x);
  program.start(path("root/usr/bin/q905"), {"--emulate"});
  ASSERT_TRUE(program.waitForStarted(5000));
  const auto mainWindowMapped = [&] {
    return !RunTool("xdotool", {"search", "--onlyvisible", "--name", MainTitle}, x).out.trimmed().isEmpty();
  };
  EXPECT_TRUE(test::WaitFor(mainWindowMapped, 20000, 50)) << program.readAllStandardError().toStdString();
  run = RunTool(path("root/usr/bin/q905"), {"Destroy"}, x);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(program.waitForFinished(10000));
  test::EndProcess(program);
  test::EndProcess(windowManager);
}

}  // namespace
}  // namespace q905
