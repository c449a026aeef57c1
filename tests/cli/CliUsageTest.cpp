// Command lines q905ctl cannot run: the usage status 2 and its line, before
// the configuration folder is locked or the keyboard is looked at.

#include "CtlFixture.h"

#include <QFileInfo>

namespace q905::cli {
namespace {

using Q905ctlUsage = Q905ctl;

TEST_F(Q905ctlUsage, AWrongCommandLineIsToldBeforeTheLockOrTheKeyboard) {
  const struct {
    QStringList words;
    const char* error;  // what the error line starts with
  } cases[] = {
      {{"bogus"}, "unknown command \"bogus\""},
      {{"status", "now"}, "unknown command \"status now\""},
      {{"devices", "--json", "x"}, "unknown command"},
      {{"profile", "activate", "6"}, "profile must be 1 to 5, not \"6\""},
      {{"profile", "export", "1"}, "usage: profile"},
      {{"key", "set", "1", "1", "7", "Mute"}, "G key must be 1 to 6, not \"7\""},
      {{"key", "set", "1", "5", "1", "Mute"}, "mode must be 1 to 4"},
      {{"key", "set", "1", "1", "1", "NoSuchAction"}, "unknown action \"NoSuchAction\""},
      {{"key", "set", "1", "1", "1", "AssignLaunch"}, "AssignLaunch needs a value"},
      {{"key", "set", "1", "1", "1", "AssignString", ""}, "AssignString needs a value"},
      {{"key", "set", "1", "1", "1", "Mute", "loud"}, "Mute takes no value"},
      {{"key", "set", "1", "1", "1", "Multimedia"}, "unknown action"},
      {{"light", "set"}, "usage: light set"},
      {{"light", "set", "--brightness", "9"}, "--brightness must be 0 to 5, not \"9\""},
      {{"light", "set", "--glow", "1"}, "usage: light set"},
      {{"macro", "rename", "a", "b"}, "usage: macro"},
      {{"macro", "list", "--xml"}, "usage: macro"},
      {{"firmware", "check"}, "usage: firmware"},
      {{"firmware", "update", "--yes"}, "usage: firmware"},
      // Its standard input here is no terminal.
      {{"firmware", "update", "new.hex"}, "firmware update needs --yes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.join(' ').toStdString());
    const CtlRun run = Ctl(c.words);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("q905ctl: ") + QLatin1String(c.error))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // No lock was taken (the folder comes with it) and no keyboard state was written.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("config"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("state"))));
  }
}

}  // namespace
}  // namespace q905::cli
