// What a user installs: the tree that "cmake --install" writes under a
// prefix of its own, whose programs run from there and after it moved.

#include "InstallSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905 {
namespace {

using test::RunTool;
using test::ToolRun;

// Each test installs into a temporary folder of its own, which also serves as HOME and holds the
// configuration folder, so the user's own settings stay out of the runs.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    environment_ = QProcessEnvironment::systemEnvironment();
    // Without these variables the installed programs inherit neither a display nor a choice of Qt
    // platform, so what the tests run must work without a desktop session.
    environment_.remove("DISPLAY");
    environment_.remove("WAYLAND_DISPLAY");
    environment_.remove("QT_QPA_PLATFORM");
    environment_.insert("HOME", dir_.path());
    environment_.insert("XDG_CONFIG_HOME", Path("config"));
  }
  QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

  // Installs the build under prefix; the install's own output on failure.
  ::testing::AssertionResult Install(const QString& prefix) {
    // RunTool gives -1 for a crash or a timeout, so those count as failed installs just like a
    // nonzero exit code from cmake.
    const ToolRun run =
        RunTool(QStringLiteral(Q905_CMAKE), {"--install", Q905_BUILD_DIR, "--prefix", prefix}, environment_);
    if (run.status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << run.out.toStdString() << run.err.toStdString();
  }

  QTemporaryDir dir_;
  QProcessEnvironment environment_;
};

TEST_F(Installed, EveryFileUnderTheChosenPrefixAndTheProgramsRunFromThere) {
  ASSERT_TRUE(Install(Path("prefix")));
  test::ExpectTree(Path("prefix"), "lib/udev/rules.d/70-q905.rules");
  for (const char* page : {"q905.1", "q905ctl.1"})
    EXPECT_TRUE(QFileInfo(Path("prefix/share/man/man1/") + page).isFile()) << page;
  // A file that cannot be opened gives an empty text, so every line looked for below is then
  // reported as missing.
  const QString entry = QString::fromUtf8([&] {
    QFile file(Path("prefix/share/applications/q905.desktop"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }());
  // The newlines on both sides make a match cover a whole line: "Exec=q905 %U" would not pass for
  // "Exec=q905". Keywords has no closing newline because its values are left open.
  for (const char* line : {"\nExec=q905\n", "\nIcon=q905\n", "\nGenericName=Keyboard configuration\n",
                           "\nCategories=Settings;HardwareSettings;\n", "\nKeywords=", "\nName[pt]=Teclado Q905\n"})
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
  // The rule that q905ctl prints and the installed file must be identical, down to the final
  // newline.
  EXPECT_EQ(run.out.toStdString(), rule.readAll().toStdString());
  run = RunTool(Path("moved/bin/q905"), {"--version"}, environment_);
  EXPECT_EQ(run.status, 0);
}

TEST_F(Installed, DesktopEntryAndMetainfoAreValid) {
  const QString desktopValidate = QStandardPaths::findExecutable("desktop-file-validate");
  const QString appstream = QStandardPaths::findExecutable("appstreamcli");
  // Either tool is enough to go on, and each half below runs only if its own tool was found. The
  // skip comes before the install, which would be wasted work.
  if (desktopValidate.isEmpty() && appstream.isEmpty())
    GTEST_SKIP() << "desktop-file-validate and appstreamcli are missing";
  ASSERT_TRUE(Install(Path("prefix")));
  if (!desktopValidate.isEmpty()) {
    const ToolRun run = RunTool(desktopValidate, {Path("prefix/share/applications/q905.desktop")}, environment_);
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    // desktop-file-validate can print warnings and still exit with 0, so its output must be empty
    // too.
    EXPECT_TRUE(run.out.trimmed().isEmpty()) << run.out.toStdString();
  }
  if (!appstream.isEmpty()) {
    // The --no-net option keeps the validator from checking links over the network, so the result
    // does not depend on a connection.
    const ToolRun run = RunTool(
        appstream, {"validate", "--no-net", Path("prefix/share/metainfo/org.q905.q905.metainfo.xml")}, environment_);
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
  }
}

}  // namespace
}  // namespace q905
