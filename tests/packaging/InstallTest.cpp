// What a user installs: the tree that "cmake --install" writes under a
// prefix of its own, and the Debian package unpacked into a scratch root,
// whose programs run from the unpacked paths alone.

#include "XSession.h"
#include "XvfbServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace q905 {
namespace {

// A pattern of xdotool: the whole title, not any title holding it.
const QString MainTitle = QStringLiteral("^Q905$");

struct ToolRun {
  int status = -1;
  QString out;
  QString err;
};

ToolRun RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
            const QString& folder = {}, int ms = 60000) {
  QProcess process;
  process.setProcessEnvironment(environment);
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.start(program, arguments);
  if (!process.waitForFinished(ms)) {
    process.kill();
    process.waitForFinished(3000);
    return {-1, {}, QStringLiteral("%1 did not finish").arg(program)};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardOutput()), QString::fromLocal8Bit(process.readAllStandardError())};
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.remove("DISPLAY");
    environment_.remove("WAYLAND_DISPLAY");
    environment_.remove("QT_QPA_PLATFORM");
    environment_.insert("HOME", dir_.path());
    environment_.insert("XDG_CONFIG_HOME", Path("config"));
  }
  QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

  // Installs the build under prefix; the install's own output on failure.
  ::testing::AssertionResult Install(const QString& prefix) {
    const ToolRun run = RunTool(QStringLiteral(Q905_CMAKE), {"--install", Q905_BUILD_DIR, "--prefix", prefix}, environment_);
    if (run.status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << run.out.toStdString() << run.err.toStdString();
  }
  // The files the tree under root must hold, for a program installed in root/PREFIX.
  static void ExpectTree(const QString& root) {
    QStringList expected = {"bin/q905", "bin/q905ctl", "share/q905/skins/skin_main.ini", "share/q905/skins/skin_message_hint.ini",
                            "share/q905/Icon.ico", "share/q905/IconUnplug.ico", "share/applications/q905.desktop",
                            "share/metainfo/org.q905.q905.metainfo.xml", "share/man/man1/q905.1", "share/man/man1/q905ctl.1",
                            "share/bash-completion/completions/q905ctl", "lib/udev/rules.d/70-q905.rules"};
    for (const char* size : {"16", "22", "24", "32", "48", "64", "128", "256"})
      expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/q905.png").arg(QLatin1String(size));
    for (const QString& file : expected) EXPECT_TRUE(QFileInfo(root + "/" + file).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(root + "/bin/q905").isExecutable());
    EXPECT_TRUE(QFileInfo(root + "/bin/q905ctl").isExecutable());
    // Nothing of the build tree came along.
    EXPECT_FALSE(QFileInfo::exists(root + "/bin/skins"));
    EXPECT_FALSE(QFileInfo::exists(root + "/bin/skingen"));
  }

  QTemporaryDir dir_;
  QProcessEnvironment environment_;
};

TEST_F(Installed, EveryFileUnderTheChosenPrefixAndTheProgramsRunFromThere) {
  ASSERT_TRUE(Install(Path("prefix")));
  ExpectTree(Path("prefix"));
  const QString entry = QString::fromUtf8([&] {
    QFile file(Path("prefix/share/applications/q905.desktop"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }());
  for (const char* line : {"\nExec=q905\n", "\nIcon=q905\n", "\nGenericName=Keyboard configuration\n",
                           "\nCategories=Settings;HardwareSettings;\n", "\nKeywords="})
    EXPECT_TRUE(entry.contains(QLatin1String(line))) << line;

  // The tree still works after it moved: it finds its data beside itself.
  ASSERT_TRUE(QDir().rename(Path("prefix"), Path("moved")));
  ToolRun run = RunTool(Path("moved/bin/q905ctl"), {"--emulate", "status"}, environment_);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.startsWith("device: ")) << run.out.toStdString();
  run = RunTool(Path("moved/bin/q905ctl"), {"udev-rule"}, environment_);
  EXPECT_EQ(run.status, 0);
  QFile rule(Path("moved/lib/udev/rules.d/70-q905.rules"));
  ASSERT_TRUE(rule.open(QIODevice::ReadOnly));
  EXPECT_EQ(run.out.toStdString(), rule.readAll().toStdString());
  run = RunTool(Path("moved/bin/q905"), {"--version"}, environment_);
  EXPECT_EQ(run.status, 0);
}

TEST_F(Installed, DesktopEntryAndMetainfoAreValid) {
  const QString desktopValidate = QStandardPaths::findExecutable("desktop-file-validate");
  const QString appstream = QStandardPaths::findExecutable("appstreamcli");
  if (desktopValidate.isEmpty() && appstream.isEmpty()) GTEST_SKIP() << "desktop-file-validate and appstreamcli are missing";
  ASSERT_TRUE(Install(Path("prefix")));
  if (!desktopValidate.isEmpty()) {
    const ToolRun run = RunTool(desktopValidate, {Path("prefix/share/applications/q905.desktop")}, environment_);
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.trimmed().isEmpty()) << run.out.toStdString();
  }
  if (!appstream.isEmpty()) {
    const ToolRun run = RunTool(appstream, {"validate", "--no-net", Path("prefix/share/metainfo/org.q905.q905.metainfo.xml")},
                            environment_);
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
  }
}

// The package, built as "scripts/dev package" builds it, unpacked with
// dpkg -x: q905ctl runs from it, and q905 shows its main window under Xvfb
// with the skins of the unpacked data folder, until "Destroy" ends it.
class Package : public Installed {
 protected:
  void SetUp() override {
    Installed::SetUp();
    const QString missing = test::MissingTool({"cpack", "dpkg-deb", "dpkg-shlibdeps"});
    if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString() << " is missing";
  }
  // The one .deb in folder, or an empty text.
  static QString FindPackage(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, {"*.deb"}, QDir::Files);
    while (it.hasNext()) found << it.next();
    return found.size() == 1 ? found.front() : QString();
  }
};

TEST_F(Package, UnpackedProgramsRunFromTheirPaths) {
  const QString cpack = QStandardPaths::findExecutable("cpack");
  ToolRun run = RunTool(cpack, {"-G", "DEB", "--config", Q905_BUILD_DIR "/CPackConfig.cmake", "-B", Path("package")},
                    environment_, Path(""), 240000);
  ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
  const QString deb = FindPackage(Path("package"));
  ASSERT_FALSE(deb.isEmpty()) << run.out.toStdString();

  run = RunTool("dpkg-deb", {"--field", deb, "Depends"}, environment_);
  for (const char* dependency : {"libqt6widgets6", "libqt6gui6", "libudev1", "libjpeg62-turbo", "libx11-6", "libxtst6", "udev"})
    EXPECT_TRUE(run.out.contains(QLatin1String(dependency))) << dependency << " in " << run.out.toStdString();
  EXPECT_TRUE(RunTool("dpkg-deb", {"--field", deb, "Recommends"}, environment_).out.contains("fonts-noto-cjk"));
  ASSERT_EQ(RunTool("dpkg-deb", {"--control", deb, Path("control")}, environment_).status, 0);
  EXPECT_TRUE(QFileInfo(Path("control/postinst")).isExecutable());
  EXPECT_TRUE(QFileInfo(Path("control/postrm")).isExecutable());

  ASSERT_EQ(RunTool("dpkg-deb", {"-x", deb, Path("root")}, environment_).status, 0);
  ExpectTree(Path("root/usr"));
  run = RunTool(Path("root/usr/bin/q905ctl"), {"--emulate", "status"}, environment_);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.startsWith("device: ")) << run.out.toStdString();

  test::XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << "Xvfb is not available";
  const QString missing = test::MissingTool({"icewm", "xdotool"});
  if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString() << " is missing";
  const QProcessEnvironment x = test::OnDisplay(environment_, server.Display(), Path("runtime"));
  QProcess windowManager;
  ASSERT_TRUE(test::StartWindowManager(windowManager, x));
  QThread::msleep(700);

  QProcess program;
  program.setProcessEnvironment(x);
  program.start(Path("root/usr/bin/q905"), {"--emulate"});
  ASSERT_TRUE(program.waitForStarted(5000));
  const auto mainWindowMapped = [&] {
    return !RunTool("xdotool", {"search", "--onlyvisible", "--name", MainTitle}, x).out.trimmed().isEmpty();
  };
  EXPECT_TRUE(test::WaitFor(mainWindowMapped, 20000, 50)) << program.readAllStandardError().toStdString();
  run = RunTool(Path("root/usr/bin/q905"), {"Destroy"}, x);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(program.waitForFinished(10000));
  test::EndProcess(program);
  test::EndProcess(windowManager);
}

}  // namespace
}  // namespace q905
