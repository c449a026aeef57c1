// The forms of a running program that bound paths are compared with: the
// native executable and, under Wine or Proton, the Windows path from the
// command line and its Linux form through the prefix's drive links.

#include "platform/ProgramPaths.h"
#include "platform/ProcScanWatcher.h"
#include "sys/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace q905 {
namespace {

// Builds a small Wine prefix in a temporary folder. Its c: link is relative and stays inside the
// prefix, d: leads to a folder beside it, and z: leads to the root, so the drives cover each kind
// of target.
class WinePrefix : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    prefix = dir_.path() + "/pfx";
    ASSERT_TRUE(QDir().mkpath(prefix + "/dosdevices"));
    ASSERT_TRUE(QDir().mkpath(prefix + "/drive_c/Games/Foo"));
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/media/disc"));
    // The target is relative to dosdevices, so it means pfx/drive_c. The expected paths contain
    // neither dosdevices nor "..", so the conversion has to follow the link and tidy the result.
    ASSERT_TRUE(QFile::link("../drive_c", prefix + "/dosdevices/c:"));
    ASSERT_TRUE(QFile::link(dir_.path() + "/media/disc", prefix + "/dosdevices/d:"));
    ASSERT_TRUE(QFile::link("/", prefix + "/dosdevices/z:"));
  }
  QString Root() const { return dir_.path(); }

  QTemporaryDir dir_;
  QString prefix;
};

// The drive letter picks a link whatever its case, and the rest is appended with forward slashes
// and tidied: z:\opt\..\srv\bar.exe becomes /srv/bar.exe. The programs themselves are not created,
// so the conversion cannot depend on the file being there.
TEST_F(WinePrefix, WindowsPathsTurnIntoLinuxPathsThroughTheDriveLinks) {
  struct Case {
    QString windows;
    QString linux;
  };
  // An empty result means that there is no Linux form: the drive has no link, the path names no
  // drive, it is a network share, or nothing follows the drive.
  const std::vector<Case> cases = {
      {"C:\\Games\\Foo\\foo.exe", prefix + "/drive_c/Games/Foo/foo.exe"},
      {"c:/Games/Foo/foo.exe", prefix + "/drive_c/Games/Foo/foo.exe"},
      {"D:\\setup.exe", Root() + "/media/disc/setup.exe"},
      {"Z:\\home\\u\\Games\\bar.exe", "/home/u/Games/bar.exe"},
      {"z:\\opt\\..\\srv\\bar.exe", "/srv/bar.exe"},
      {"E:\\nolink.exe", ""},  // a drive without a link
      {"foo.exe", ""},
      {"\\\\server\\share\\foo.exe", ""},
      {"C:", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowsPathToLinux(c.windows, prefix), c.linux) << c.windows.toStdString();
}

// The executable comes first, then the program path as the command line gives it, then the same
// path in the other system's form. Anything that cannot be worked out is left out rather than
// given as an empty entry.
TEST_F(WinePrefix, WineProcessesOfferTheirWindowsAndLinuxProgramPaths) {
  struct Case {
    const char* what;
    ProcessFacts facts;
    QStringList candidates;
  };
  const QString loader = "/usr/lib/wine/wine64-preloader";
  // The facts are given by position: executable, arguments, prefix, home and working folder. Where
  // several drives cover a path, the closest one names it: a program in drive_c/Games/Foo becomes
  // C:\Games\Foo\bar.exe, although z: reaches it through the root as well. Without a prefix, a
  // Linux path still gets its Z: form.
  const std::vector<Case> cases = {
      {"native program", {"/usr/games/foo", {"/usr/games/foo", "--fullscreen"}, {}, {}}, {"/usr/games/foo"}},
      {"native program whose arguments name an exe", {"/usr/bin/vim", {"vim", "a.exe"}, {}, {}}, {"/usr/bin/vim"}},
      {"Windows path on the command line",
       {loader, {"C:\\Games\\Foo\\foo.exe", "-dx11"}, prefix, {}},
       {loader, "C:\\Games\\Foo\\foo.exe", prefix + "/drive_c/Games/Foo/foo.exe"}},
      {"Z: path on the command line",
       {"/opt/proton/files/bin/wine64", {"Z:\\home\\u\\bar.exe"}, prefix, {}},
       {"/opt/proton/files/bin/wine64", "Z:\\home\\u\\bar.exe", "/home/u/bar.exe"}},
      {"started with a Linux path",
       {"/usr/bin/wine", {"wine", "/home/u/x/../bar.EXE"}, {}, {}},
       {"/usr/bin/wine", "/home/u/bar.EXE", "Z:\\home\\u\\bar.EXE"}},
      {"no WINEPREFIX: the process's HOME/.wine",
       {loader, {"C:\\Games\\Foo\\foo.exe"}, {}, Root() + "/home"},
       {loader, "C:\\Games\\Foo\\foo.exe"}},  // that home has no prefix: no Linux form
      {"a loader without a program", {loader, {"wineserver"}, prefix, {}}, {loader}},
      // "wine bar.exe" in its folder: the name is relative to the working folder.
      {"relative name inside the prefix's drive",
       {loader, {"wine", "bar.exe"}, prefix, {}, prefix + "/drive_c/Games/Foo"},
       {loader, prefix + "/drive_c/Games/Foo/bar.exe", "C:\\Games\\Foo\\bar.exe"}},
      {"relative name with Windows separators outside the prefix",
       {loader, {"wine", "Games\\..\\bin\\bar.exe"}, prefix, {}, "/home/u"},
       {loader, "/home/u/bin/bar.exe", "Z:\\home\\u\\bin\\bar.exe"}},
      {"relative name on a drive of its own",
       {loader, {"wine", "./setup.exe"}, prefix, {}, Root() + "/media/disc"},
       {loader, Root() + "/media/disc/setup.exe", "D:\\setup.exe"}},
      {"relative name without a working folder", {loader, {"wine", "bar.exe"}, prefix, {}}, {loader}},
  };
  // The fallback home does not exist, so a Wine prefix of whoever runs the tests cannot change the
  // results.
  for (const Case& c : cases) EXPECT_EQ(ProgramCandidates(c.facts, "/nonexistent"), c.candidates) << c.what;

  // The fallback home's prefix when the process has neither.
  QDir().mkpath(Root() + "/me");
  // Moving the whole prefix keeps its relative c: link valid, so the program resolves under the
  // new place.
  QFile::rename(prefix, Root() + "/me/.wine");
  const ProcessFacts facts{loader, {"C:\\Games\\Foo\\foo.exe"}, {}, {}};
  // Index 2 is the Linux form; value() gives an empty string if the list is shorter.
  EXPECT_EQ(ProgramCandidates(facts, Root() + "/me").value(2), Root() + "/me/.wine/drive_c/Games/Foo/foo.exe");
}

// A /proc of our own making: pid folders with exe links, cmdline and environ.
class FakeProc : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // The exe link may dangle, since the programs named here need not exist. The files cmdline and
  // environ are written even when empty, so an absent argument still leaves a readable file.
  void Add(int pid, const QString& exe, const QByteArray& cmdline = {}, const QByteArray& environ = {}) {
    const QString base = dir_.path() + "/" + QString::number(pid);
    QDir().mkpath(base);
    QFile::link(exe, base + "/exe");
    for (auto [name, data] : {std::pair{"cmdline", cmdline}, std::pair{"environ", environ}}) {
      QFile file(base + "/" + name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(data);
    }
  }
  void Remove(int pid) { QDir(dir_.path() + "/" + QString::number(pid)).removeRecursively(); }
  QString Root() const { return dir_.path(); }
  QTemporaryDir dir_;
};

TEST_F(FakeProc, ReadsTheExecutableAndForWineItsCommandLineAndPrefix) {
  // Entries in both files end in a zero byte, so the lengths are counted by hand: "foo" and "-x"
  // with their two zeros make 7. A changed text needs a changed length, or entries are cut off.
  Add(10, "/usr/games/foo", QByteArray("foo\0-x\0", 7));
  Add(11, "/usr/lib/wine/wine64-preloader", QByteArray("C:\\Games\\foo.exe\0-dx11\0", 23),
      QByteArray("LANG=C\0WINEPREFIX=/p/x\0HOME=/home/u\0", 36));
  QFile::link("/home/u/Games", Root() + "/11/cwd");
  QDir().mkpath(Root() + "/12");  // its exe cannot be read

  const std::optional<ProcessFacts> native = ReadProcessFacts(10, Root());
  ASSERT_TRUE(native);
  EXPECT_EQ(native->exe, "/usr/games/foo");
  EXPECT_TRUE(native->arguments.isEmpty());  // not needed for native programs
  const std::optional<ProcessFacts> wine = ReadProcessFacts(11, Root());
  ASSERT_TRUE(wine);
  EXPECT_EQ(wine->arguments, (QStringList{"C:\\Games\\foo.exe", "-dx11"}));
  EXPECT_EQ(wine->winePrefix, "/p/x");
  EXPECT_EQ(wine->home, "/home/u");
  EXPECT_EQ(wine->cwd, "/home/u/Games");
  // Three ways to get no facts: a folder without an exe link, a pid without a folder, and 0, which
  // is not a process id here.
  EXPECT_FALSE(ReadProcessFacts(12, Root()));
  EXPECT_FALSE(ReadProcessFacts(13, Root()));
  EXPECT_FALSE(ReadProcessFacts(0, Root()));
}

TEST_F(FakeProc, TheScanReportsOnlyProcessesThatAppearWhileItRuns) {
  VirtualClock clock;
  // Installed before the watcher is made, so the watcher's timer runs on the virtual clock and
  // scans happen just when the test advances it.
  ScopedInstall<EventPump> pump{clock};
  Add(100, "/bin/a");
  // The real /proc has entries that are not pids; this one must not be reported.
  QDir().mkpath(Root() + "/self");
  ProcScanWatcher watcher(Root());
  std::vector<pid_t> seen;
  ASSERT_TRUE(watcher.Start([&seen](ProgramEvent event, pid_t pid) {
    EXPECT_EQ(event, ProgramEvent::WindowCreated);
    seen.push_back(pid);
  }));
  Add(101, "/bin/b");
  Add(102, "/bin/c");
  clock.Advance(999);
  EXPECT_TRUE(seen.empty());  // at most one scan a second
  clock.Advance(1);
  // The order of reports within one scan is not part of what is tested.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<pid_t>{101, 102}));

  seen.clear();
  // The scan after the removal matters: it lets the watcher forget 101, so that the same id counts
  // as new when it returns.
  Remove(101);
  clock.Advance(1000);
  EXPECT_TRUE(seen.empty());
  Add(101, "/bin/b");  // a reused id is a new process
  clock.Advance(1000);
  EXPECT_EQ(seen, (std::vector<pid_t>{101}));

  watcher.Stop();
  Add(103, "/bin/d");
  clock.Advance(5000);
  // Still the one report of 101: 103 appeared after Stop, and five seconds brought no scan.
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(clock.ActiveTimers(), 0);
}

}  // namespace
}  // namespace q905
