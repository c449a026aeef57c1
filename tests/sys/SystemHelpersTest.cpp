/*
 * Checks small system helpers: version and menu texts, whether a process still runs, and where the
 * configuration folder lies and how it is created. The process test forks real children, and the
 * path tests steer the result through XDG_CONFIG_HOME and the folder override. Both settings are
 * shared by the whole process, so a test that leaves the override set would change the paths seen
 * by the next one.
 */
#include "sys/Paths.h"
#include "sys/SystemHelpers.h"
#include "sys/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace q905 {
namespace {

// The digits are printed as hex, not converted to decimal: 0x1234 gives "12.34". Two digits always
// follow the point and at least one stands before it, so 0x0005 gives "0.05".
TEST(FormatVersionWord, HexDigitsWithPointBeforeTheLastTwo) {
  const std::pair<uint16_t, const char*> cases[] = {
      {0x0123, "1.23"},  {0x1234, "12.34"}, {0x0005, "0.05"}, {0x0100, "1.00"},
      {0x1000, "10.00"}, {0x0104, "1.04"},  {0x00FF, "0.FF"}, {0xABCD, "AB.CD"},
  };
  for (const auto& [word, text] : cases) EXPECT_EQ(FormatVersionWord(word), text) << std::hex << word;
}

// Only a text that is exactly "-" gets the extra ampersand. Ampersands already doubled are doubled
// again, so the function must be applied once per text.
TEST(MenuSafeText, AmpersandsDoubledAndLoneDashKept) {
  const std::pair<const char*, const char*> cases[] = {
      {"-", "-&"}, {"R&D", "R&&D"}, {"--", "--"}, {"&&", "&&&&"}, {"", ""}, {"- ", "- "},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(MenuSafeText(in), out) << in;
}

TEST(IsProcessRunning, LiveEndedAndNone) {
  EXPECT_TRUE(IsProcessRunning(getpid(), 0));
  EXPECT_FALSE(IsProcessRunning(0, 100));
  EXPECT_FALSE(IsProcessRunning(-1, 100));

  const pid_t quick = fork();
  // _exit ends the child at once, without running the exit handlers and stream flushes it
  // inherited from the test program.
  if (quick == 0) _exit(0);
  // The child ends well within the wait; an ended but unreaped child counts as ended.
  EXPECT_FALSE(IsProcessRunning(quick, 5000));
  // The child is still unreaped here, so its process id cannot have passed to another process;
  // that is why waitpid comes after this check.
  EXPECT_FALSE(IsProcessRunning(quick, 0));
  waitpid(quick, nullptr, 0);

  const pid_t slow = fork();
  // This child sleeps until a signal ends it, so it is certain to be alive for the next two
  // checks, including the one that waits.
  if (slow == 0) {
    pause();
    _exit(0);
  }
  EXPECT_TRUE(IsProcessRunning(slow, 0));
  EXPECT_TRUE(IsProcessRunning(slow, 20));
  kill(slow, SIGKILL);
  waitpid(slow, nullptr, 0);
  EXPECT_FALSE(IsProcessRunning(slow, 0));
}

TEST(GetFileVersionText, OwnVersionOnly) {
  const QString own = GetFileVersionText();
  EXPECT_EQ(own, Q905_VERSION_TEXT);
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(own).hasMatch()) << own.toStdString();
  // This link leads to the running program itself, so the path is recognised as its own; other
  // programs and missing files give an empty text.
  EXPECT_EQ(GetFileVersionText("/proc/self/exe"), own);
  EXPECT_EQ(GetFileVersionText("/bin/sh"), "");
  EXPECT_EQ(GetFileVersionText("/no/such/file"), "");
}

TEST(Paths, FoldersEndInSlashAndFollowTheRules) {
  EXPECT_TRUE(GetAppFolder().endsWith('/'));
  EXPECT_TRUE(GetSkinsFolder().endsWith("skins/"));
  EXPECT_TRUE(GetTempFolder().endsWith('/'));

  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  EXPECT_EQ(GetConfigPath(), dir.path() + "/q905/");
  // A relative path in the variable is ignored, and the folder falls back to .config below home.
  qputenv("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(GetConfigPath(), QDir::homePath() + "/.config/q905/");
  qunsetenv("XDG_CONFIG_HOME");

  // The override is taken as the configuration folder itself: a slash is added, but no "q905"
  // below it. An empty override turns it off.
  SetConfigFolderOverride(dir.path());
  EXPECT_EQ(GetConfigPath(), dir.path() + "/");
  SetConfigFolderOverride({});
  EXPECT_EQ(GetConfigPath(), QDir::homePath() + "/.config/q905/");
}

TEST(Paths, EnsureConfigFolderMakesOnlyTheLastFolderPrivate) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/q905/";
  SetConfigFolderOverride(folder);
  EXPECT_TRUE(EnsureConfigFolder());
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
  // The mask leaves only the permission bits, as st_mode also holds the file type.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(EnsureConfigFolder());  // already there

  // A missing parent is named, and nothing of the chain is made.
  QString why;
  SetConfigFolderOverride(dir.path() + "/a/b");
  EXPECT_FALSE(EnsureConfigFolder(&why));
  EXPECT_EQ(
      why.toStdString(),
      QStringLiteral("the folder %1/a, in which it would be created, does not exist").arg(dir.path()).toStdString());
  EXPECT_FALSE(QFileInfo::exists(dir.path() + "/a"));

  // Below a plain file no folder can be made.
  QFile blocker(dir.path() + "/file");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  SetConfigFolderOverride(dir.path() + "/file/q905");
  EXPECT_FALSE(EnsureConfigFolder(&why));
  EXPECT_FALSE(why.isEmpty());
  // The next test works through XDG_CONFIG_HOME and needs the override gone.
  SetConfigFolderOverride({});
}

// A fresh account has no ~/.config yet: the base-directory rules make it,
// private like the configuration folder, but nothing above it.
TEST(Paths, EnsureConfigFolderMakesAMissingXdgBase) {
  QTemporaryDir dir;
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
  EXPECT_TRUE(EnsureConfigFolder());
  for (const char* folder : {"/config", "/config/q905"}) {
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.path() + folder).constData(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  // Here the parent of the base folder is missing too, one level more than may be created, so the
  // call fails and leaves nothing behind.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/missing/config"));
  EXPECT_FALSE(EnsureConfigFolder());
  EXPECT_FALSE(QFileInfo::exists(dir.path() + "/missing"));
  // A null array means the variable was not set at all, which differs from set but empty, so it is
  // removed rather than set to an empty value.
  if (saved.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
}  // namespace q905
