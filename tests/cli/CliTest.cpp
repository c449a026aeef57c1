// q905ctl runs against an emulator state file, and its option parsing.

#include "cli/CliOptions.h"
#include "CtlFixture.h"
#include "support/Decoys.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace q905::cli {
namespace {

// Drives q905ctl as a separate process for each command, so whatever one run leaves for the next
// has to pass through the state file or the configuration folder. Tests change something with one
// command and read it back with another, usually by picking a labelled line out of the status
// output. Failures are judged by exit status and by the error text: 2 for a command line that
// cannot be right, 1 for one that is well formed but cannot be carried out. The last test calls
// the option parser directly.
TEST_F(Q905ctl, ChangesPersistInTheStateFileAcrossRuns) {
  CtlRun status = Ctl({"status"});
  ASSERT_EQ(status.status, 0) << status.err.toStdString();
  EXPECT_EQ(Line(status.out, "active profile"), "1 (PROFILE1)");
  // The value before the change, so that Volume + further down can only come from the key command.
  EXPECT_EQ(Line(status.out, "G2"), "Preset key");

  // The numbers are profile, mode and G key: profile 2, mode 1, G2. Profile 1 is still active
  // here, so status shows the new action only once profile 2 is activated.
  EXPECT_EQ(Ctl({"key", "set", "2", "1", "2", "VolInc"}).status, 0);
  EXPECT_EQ(Ctl({"profile", "activate", "2"}).status, 0);
  EXPECT_EQ(Ctl({"light", "set", "--effect", "4", "--brightness", "3", "--colour", "2"}).status, 0);

  status = Ctl({"status"});
  ASSERT_EQ(status.status, 0);
  EXPECT_EQ(Line(status.out, "active profile"), "2 (PROFILE2)");
  EXPECT_EQ(Line(status.out, "G2"), "Volume +");
  EXPECT_EQ(Line(status.out, "mode 1 effect"), "4 (Meteor)");
  EXPECT_EQ(Line(status.out, "brightness"), "3");
  EXPECT_EQ(Line(status.out, "colour"), "2");

  // The keyboard keeps its settings: with a fresh configuration folder the
  // claim adopts what the state file holds.
  QProcess process;
  // Started by hand because this run needs another configuration folder together with the same
  // state file.
  process.setProcessEnvironment(Environment());
  process.start(QStringLiteral(Q905CTL_PATH),
                {QStringLiteral("--emulate=") + Path("state"), "--config", Path("other"), "status"});
  // False after 30 seconds or when the program did not start, so a hang fails the test instead of
  // blocking it.
  ASSERT_TRUE(process.waitForFinished(30000));
  const QString other = QString::fromLocal8Bit(process.readAllStandardOutput());
  EXPECT_EQ(Line(other, "G2"), "Volume +");
  EXPECT_EQ(Line(other, "brightness"), "3");
}

TEST_F(Q905ctl, ProfilesFilesAndMacros) {
  ASSERT_EQ(Ctl({"key", "set", "1", "2", "3", "AssignLaunch", "/usr/bin/xterm"}).status, 0);
  // The key was set in mode 2, so that mode has to be current before status lists it under G3. The
  // launch action is shown by the file name alone, xterm for /usr/bin/xterm.
  ASSERT_EQ(Ctl({"light", "set", "--mode", "2"}).status, 0);
  EXPECT_EQ(Line(Ctl({"status"}).out, "G3"), "xterm");

  EXPECT_EQ(Ctl({"profile", "export", "1", Path("one.Q905")}).status, 0);
  EXPECT_EQ(Ctl({"profile", "import", "4", Path("one.Q905")}).status, 0);
  // The target is a profile file in the program's own configuration folder, which an export must
  // not overwrite.
  CtlRun refused = Ctl({"profile", "export", "1", Path("config/Default3.Q905")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.err.contains("own profile files"));
  // The state file exists but is no profile, so the import fails on its contents, and with a
  // single line of error.
  CtlRun bad = Ctl({"profile", "import", "2", Path("state")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err.count('\n'), 1);

  EXPECT_EQ(Ctl({"profile", "reset", "1"}).status, 0);
  // Mode 2 was current before the reset, so 1 shows that the reset reached the mode as well.
  EXPECT_EQ(Line(Ctl({"status"}).out, "current mode"), "1");

  EXPECT_EQ(Ctl({"macro", "list"}).status, 0);
  EXPECT_EQ(Ctl({"macro", "export", "none", Path("m.mcr")}).status, 1);
  EXPECT_EQ(Ctl({"macro", "import", Path("one.Q905")}).status, 1);
}

TEST_F(Q905ctl, FifosAndHugeFilesCountAsMissing) {
  ASSERT_TRUE(QDir().mkdir(Path("config")));
  const QStringList fifos = {"config/config_Q905.ini", "config/config_main.ini", "config/Default1.Q905",
                             "config/macro.vek", "in.macro"};
  // Opening a FIFO for reading normally blocks until a writer comes, so a run that opened one of
  // these like a plain file would hang.
  for (const QString& name : fifos) ASSERT_EQ(::mkfifo(QFile::encodeName(Path(name)).constData(), 0600), 0);
  QFile huge(Path("config/Default2.Q905"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  // 8 GiB; the shift is done in 64 bits because the result does not fit an int.
  ASSERT_TRUE(huge.resize(qint64(8) << 30));  // sparse: costs no disk
  huge.close();

  // Nothing waits for a writer or reads gigabytes; each file is named once.
  // The FIFOs are not replaced by the files the run would write there, so
  // the run fails naming them.
  const CtlRun list = Ctl({"macro", "list"});
  EXPECT_EQ(list.status, 1);
  // The first four names are the FIFOs in the configuration folder. The fifth, in.macro, is left
  // out because listing macros does not read it; the import at the end does.
  for (const QString& name : fifos.mid(0, 4) + QStringList{"config/Default2.Q905"})
    EXPECT_EQ(list.err.count(Path(name) + " is taken as missing"), 1) << list.err.toStdString();
  for (const QString& name : {"config/config_Q905.ini", "config/Default1.Q905", "config/macro.vek"})
    EXPECT_TRUE(list.err.contains("cannot write " + Path(name) + ": it is a FIFO")) << list.err.toStdString();
  // Looks at the type on disk, since saving by renaming a new file over the old name would
  // silently turn a FIFO into a regular file.
  for (const QString& name : fifos) EXPECT_EQ(test::TypeAt(Path(name)), mode_t(S_IFIFO)) << name.toStdString();
  EXPECT_EQ(Ctl({"status"}).status, 1);
  EXPECT_EQ(Ctl({"macro", "import", Path("in.macro")}).status, 1);
}

TEST_F(Q905ctl, ExitStatusOfUsageAndDeviceErrors) {
  struct Case {
    QStringList arguments;
    int status;
  } cases[] = {
      {{}, 2},
      {{"frobnicate"}, 2},
      {{"profile", "activate", "6"}, 2},
      {{"key", "set", "1", "1", "7", "VolInc"}, 2},
      {{"key", "set", "1", "1", "1", "NoSuchAction"}, 2},
      {{"key", "set", "1", "1", "1", "HotKey"}, 2},
      {{"key", "set", "1", "1", "1", "AssignString"}, 2},
      {{"light", "set", "--speed", "9"}, 2},
      {{"light", "set"}, 2},
      {{"profile", "activate", " 3"}, 2},
      {{"profile", "activate", "+3"}, 2},
      {{"key", "set", "1", "1", "02x", "VolInc"}, 2},
      {{"key", "set", "1", "1", "1", "MacroSelect", "missing"}, 1},
  };
  // Numbers are taken strictly: a leading space, a plus sign or trailing letters are refused even
  // where a lenient conversion would find a valid 3. The last case has correct syntax but names a
  // macro that does not exist, hence 1 and not 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const CtlRun run = Ctl(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.err.startsWith("q905ctl: "));
    EXPECT_EQ(run.err.count('\n'), 1);
  }
  QProcess help;
  help.start(QStringLiteral(Q905CTL_PATH), {"--help"});
  ASSERT_TRUE(help.waitForFinished(30000));
  EXPECT_EQ(help.exitCode(), 0);
  const QString text = QString::fromLocal8Bit(help.readAllStandardOutput());
  for (const char* word :
       {"devices", "status", "profile activate", "profile export", "profile import", "profile reset", "key set",
        "light set", "macro list", "macro export", "macro import", "--emulate", "--config"})
    EXPECT_TRUE(text.contains(word)) << word;

  const CtlRun devices = Ctl({"devices"});
  EXPECT_EQ(devices.status, 0);
  EXPECT_EQ(devices.out, "Q905 (V-RWQ905): firmware 1.03, compatible\n");
}

TEST(CliOptionParsing, GlobalOptionsBeforeTheCommand) {
  QString error;
  // Options are read up to the first word that is not one, so --mode stays with the light command
  // and is not taken for an unknown global option.
  auto options = ParseCliOptions({"--emulate=s", "--config", "d", "light", "set", "--mode", "2"}, error);
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->emulate);
  EXPECT_EQ(options->stateFile, "s");
  EXPECT_EQ(options->configDir, "d");
  EXPECT_EQ(options->command, (QStringList{"light", "set", "--mode", "2"}));
  // A state file is given only with an equals sign. Without it the next word is the command, and
  // the file name stays empty.
  options = ParseCliOptions({"--emulate", "status"}, error);
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->stateFile.isEmpty());
  // In turn: an option without its value, an empty state file name, an unknown option and no
  // command at all.
  for (const QStringList& bad : {QStringList{"--config"}, QStringList{"--emulate=", "status"},
                                 QStringList{"--verbose", "status"}, QStringList{}}) {
    EXPECT_FALSE(ParseCliOptions(bad, error)) << bad.join(' ').toStdString();
    EXPECT_FALSE(error.isEmpty());
  }
}

}  // namespace
}  // namespace q905::cli
