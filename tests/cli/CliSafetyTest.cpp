// q905ctl as a user meets it when things go wrong: nothing a user had is lost
// without a trace and no failure is reported as success.

#include "CtlFixture.h"
#include "keyboard/KeyboardModel.h"
#include "keyboard/ProfileRecord.h"
#include "macro/MacroStore.h"
#include "sys/ConfigLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace q905::cli {
namespace {

// Puts q905ctl into awkward situations and checks both its answer and what is left on disk: wrong
// paths, damaged or out-of-range files, a folder that cannot be written, commands running side by
// side. The configuration folder and the emulator's state file are separate stores, and the tests
// set up, read or lock them directly between runs. The two helpers do this file access without
// going through the program under test.
class Q905ctlSafety : public Q905ctl {
 protected:
  // Replaces what the file held and is true only if all bytes were taken. Folders are not created,
  // so the caller must make them first.
  static bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }
  // A file that cannot be opened reads as empty, just like an empty one. A test that compares two
  // readings should first be sure that one of them holds something.
  static QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(Q905ctlSafety, ImportIntoTheActiveProfileBringsTheFilesLightingToTheKeyboard) {
  ASSERT_EQ(Ctl({"light", "set", "--effect", "4", "--brightness", "3", "--colour", "2"}).status, 0);
  ASSERT_EQ(Ctl({"profile", "export", "1", Path("lit.Q905")}).status, 0);
  // All three values move away from the exported ones, 4, 3 and 2, so that finding them again can
  // only be the import's work.
  ASSERT_EQ(Ctl({"light", "set", "--effect", "2", "--brightness", "1", "--colour", "7"}).status, 0);

  const CtlRun imported = Ctl({"profile", "import", "1", Path("lit.Q905")});
  ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
  const CtlRun status = Ctl({"status"});
  EXPECT_EQ(Line(status.out, "mode 1 effect"), "4 (Meteor)");
  EXPECT_EQ(Line(status.out, "brightness"), "3");
  EXPECT_EQ(Line(status.out, "colour"), "2");
  // The keyboard holds it too: a fresh configuration folder adopts it.
  QProcess other;
  // Same state file, other configuration folder: "fresh" holds no profile yet, so brightness 3 can
  // only come from the keyboard.
  other.setProcessEnvironment(Environment());
  other.start(QStringLiteral(Q905CTL_PATH), {"--emulate=" + Path("state"), "--config", Path("fresh"), "status"});
  EXPECT_EQ(Line(Finish(other).out, "brightness"), "3");
}

// The configuration folder and its files are private, and a mistyped --config path fails
// with its reason instead of growing a chain of folders.
TEST_F(Q905ctlSafety, TheConfigurationFolderIsPrivateAndNeverAChain) {
  // Stores a program path in a profile, one of the things the private file modes are meant to
  // protect.
  ASSERT_EQ(Ctl({"key", "set", "1", "2", "3", "AssignLaunch", "/usr/bin/xterm"}).status, 0);
  ASSERT_EQ(Ctl({"macro", "list"}).status, 0);
  // The folder and the files that hold program paths and typed strings.
  for (const char* name : {"config", "config/Default1.Q905", "config/macro.vek"}) {
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(Path(name)).constData(), &info), 0) << name;
    // Only the permission bits are compared. The folder needs the execute bit to be entered, hence
    // 0700 against 0600 for the files.
    EXPECT_EQ(info.st_mode & 0777, name == std::string("config") ? 0700u : 0600u) << name;
  }

  QProcess deep;
  deep.setProcessEnvironment(Environment());
  // Only the last folder of the path may be created. For x/a/b the parent x/a is missing, so the
  // command stops there and names it, and not even x may appear.
  deep.start(QStringLiteral(Q905CTL_PATH), {"--emulate=" + Path("state"), "--config", Path("x/a/b"), "status"});
  const CtlRun run = Finish(deep);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.toStdString(),
            QStringLiteral("q905ctl: cannot create the configuration folder %1/: the folder %2, in "
                           "which it would be created, does not exist\n")
                .arg(Path("x/a/b"), Path("x/a"))
                .toStdString());
  EXPECT_FALSE(QFileInfo::exists(Path("x")));
}

TEST_F(Q905ctlSafety, ExportsNeverOverwriteTheProgramsFilesNorCreateFolders) {
  ASSERT_EQ(Ctl({"macro", "list"}).status, 0);
  const QByteArray store = ReadBytes(Path("config/macro.vek"));
  ASSERT_FALSE(store.isEmpty());
  // Links with harmless names and the usual endings: a check of the name alone would let an export
  // write through them into the program's files.
  QFile::link(Path("config/macro.vek"), Path("innocent.macro"));
  QFile::link(Path("config/config_Q905.ini"), Path("innocent.Q905"));
  QDir().mkpath(Path("sub"));

  MacroRecord macro = MakeDefaultMacroRecord();
  macro.SetName(QStringLiteral("Tap"));
  macro.image.eventCount = 1;
  macro.image.SetEvent(0, 0x0004);
  ASSERT_TRUE(WriteBytes(Path("tap.macro"), SerializeMacroExport(macro)));
  ASSERT_EQ(Ctl({"macro", "import", Path("tap.macro")}).status, 0);
  // Read again after the import, which rightly changes the store. This is the content the refused
  // exports must leave as it is.
  const QByteArray withMacro = ReadBytes(Path("config/macro.vek"));

  const struct {
    QStringList command;
  } refused[] = {
      {{"macro", "export", "Tap", Path("config/macro.vek")}},
      {{"macro", "export", "Tap", Path("innocent.macro")}},
      {{"macro", "export", "Tap", Path("sub/../config/lightSyncData.bin")}},
      {{"macro", "export", "Tap", Path("missing/folder/tap.macro")}},
      {{"profile", "export", "1", Path("innocent.Q905")}},
      {{"profile", "export", "1", Path("config/config_main.ini")}},
      {{"profile", "export", "1", Path("nowhere/p.Q905")}},
  };
  // Covers a direct path, links, a path through "..", and missing folders. Each must fail with
  // exactly one line on stderr.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.command.join(' ').toStdString());
    const CtlRun run = Ctl(c.command);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.count('\n'), 1);
  }
  EXPECT_EQ(ReadBytes(Path("config/macro.vek")), withMacro);
  // This file never existed, so the refusal goes by the place and name the path leads to, not by
  // whether something would be overwritten.
  EXPECT_FALSE(QFileInfo::exists(Path("config/lightSyncData.bin")));
  EXPECT_FALSE(QFileInfo::exists(Path("missing")));
  EXPECT_FALSE(QFileInfo::exists(Path("nowhere")));
  // The same macro into an existing ordinary folder works, so the refusals above were about the
  // targets.
  EXPECT_EQ(Ctl({"macro", "export", "Tap", Path("sub/tap.macro")}).status, 0);
}

TEST_F(Q905ctlSafety, MacroFilesKeepTheirSettingsAndOutOfRangeOnesAreRefused) {
  // The settings are given values of their own before the round trip, file to store to file.
  // Comparing the two files byte by byte then catches any setting that import or export drops or
  // resets.
  MacroRecord macro = MakeDefaultMacroRecord();
  macro.SetName(QStringLiteral("Burst"));
  macro.header.repeatCount = 7;
  macro.header.fixedDelay.Set(55);
  macro.header.recordFlags = 0x03;
  macro.header.modeTimes = 0;
  macro.header.modeUntilRelease = 1;
  macro.image.eventCount = 2;
  macro.image.SetEvent(0, 0x0004);
  macro.image.SetEvent(1, 0x4004);
  const QByteArray file = SerializeMacroExport(macro);
  ASSERT_TRUE(WriteBytes(Path("burst.macro"), file));
  ASSERT_EQ(Ctl({"macro", "import", Path("burst.macro")}).status, 0);
  ASSERT_EQ(Ctl({"macro", "export", "Burst", Path("again.macro")}).status, 0);
  EXPECT_EQ(ReadBytes(Path("again.macro")), file);

  // Each bad record differs from the good one in a single value, 200 events or a delay of 5000, so
  // each refusal has one cause.
  MacroRecord tooLong = macro;
  tooLong.image.eventCount = 200;
  MacroRecord noDelay = macro;
  noDelay.header.fixedDelay.Set(5000);
  for (const MacroRecord& bad : {tooLong, noDelay}) {
    ASSERT_TRUE(WriteBytes(Path("bad.macro"), SerializeMacroExport(bad)));
    const CtlRun run = Ctl({"macro", "import", Path("bad.macro")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("not a valid macro file: ")) << run.err.toStdString();
  }
  // Still one line, the macro imported first: the refused files added nothing to the store.
  EXPECT_EQ(Ctl({"macro", "list"}).out.count('\n'), 1);
}

TEST_F(Q905ctlSafety, ProfileValuesOutOfRangeTakeTheirFactoryValuesAndAreNamed) {
  // No command has run yet, so the folder has to be made here for the prepared profile to be found
  // by the first one.
  QDir().mkpath(Path("config"));
  ProfileRecord record;
  // Starting from a factory record leaves the three values set below as the only ones out of
  // range.
  KeyboardModel::ResetProfile(record, 0);
  record.header.settings[header_byte::CurrentMode] = 59;
  record.header.settings[header_byte::Brightness] = 17;
  record.header.UpdateChecksum();
  record.repeatDelay.Set(-4);
  // The checksums are redone after the changes, so the values are all that is wrong with the file.
  // Otherwise it might be treated as damaged instead of repaired value by value.
  record.UpdateChecksum();
  ASSERT_TRUE(WriteBytes(Path("config/Default1.Q905"), SerializeProfile(record)));

  const CtlRun run = Ctl({"status"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  // The mode is stored from 0 and shown from 1: the stored 59 becomes 0, and status prints 1.
  // Brightness is shown as stored, 17 having become 5.
  EXPECT_EQ(Line(run.out, "current mode"), "1");
  EXPECT_EQ(Line(run.out, "brightness"), "5");
  EXPECT_TRUE(run.err.contains("Default1.Q905 holds values out of range")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("current mode 59 (now 0)"));
  EXPECT_TRUE(run.err.contains("repeat delay -4 (now 1)"));
  // The repaired record went to the file, so the next run has nothing to say.
  const std::optional<ProfileRecord> stored = ParseProfile(ReadBytes(Path("config/Default1.Q905")));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->header.settings[header_byte::Brightness], 5);
  EXPECT_FALSE(Ctl({"status"}).err.contains("out of range"));
}

TEST_F(Q905ctlSafety, ADamagedFileIsKeptBesideItsFactoryReplacement) {
  // The first run creates the regular files, which are then overwritten with text that is neither
  // a profile nor a store.
  ASSERT_EQ(Ctl({"status"}).status, 0);
  ASSERT_TRUE(WriteBytes(Path("config/Default2.Q905"), "not a profile"));
  ASSERT_TRUE(WriteBytes(Path("config/macro.vek"), "not a store"));
  const CtlRun run = Ctl({"macro", "list"});
  EXPECT_EQ(run.status, 0);
  // The copy must hold the user's exact bytes, while the file under the old name is a full-size
  // profile again.
  EXPECT_EQ(ReadBytes(Path("config/Default2.Q905.damaged")), "not a profile");
  EXPECT_EQ(ReadBytes(Path("config/macro.vek.damaged")), "not a store");
  EXPECT_EQ(QFileInfo(Path("config/Default2.Q905")).size(), ProfileFileSize);
  EXPECT_TRUE(run.err.contains("Default2.Q905 was damaged")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("macro.vek was damaged"));
}

TEST_F(Q905ctlSafety, ASaveThatFailsIsAFailureNamingTheFile) {
  // Key 1 is changed and the profile copied into profile 2, which gives the later reset something
  // to undo. Without a difference there might be nothing to save and so no failure.
  ASSERT_EQ(Ctl({"key", "set", "1", "1", "1", "Mute"}).status, 0);
  ASSERT_EQ(Ctl({"profile", "export", "1", Path("one.Q905")}).status, 0);
  ASSERT_EQ(Ctl({"profile", "import", "2", Path("one.Q905")}).status, 0);
  // Permission bits do not stop root: run the command as another user then.
  QString program;
  QStringList words;
  const QString folder = Path("config");
  if (::geteuid() == 0) {
    program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (program.isEmpty()) GTEST_SKIP() << "setpriv is not available";
    words = {"--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    // The other user gets the test's folder, the files and the emulator's state, so that the
    // configuration folder's mode is the only thing in the way of the save.
    ASSERT_EQ(::chown(QFile::encodeName(dir_.path()).constData(), 65534, 65534), 0);
    for (const QString& name : QDir(folder).entryList(QDir::Files))
      ASSERT_EQ(::chown(QFile::encodeName(folder + "/" + name).constData(), 65534, 65534), 0);
    for (const char* name : {"state", "state.lock"})
      ASSERT_EQ(::chown(QFile::encodeName(Path(name)).constData(), 65534, 65534), 0);
  }
  // Mode 0555 lets files in the folder be listed and opened, but none be created, renamed or
  // removed there.
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
  const QByteArray before = ReadBytes(Path("config/Default2.Q905"));
  QProcess process;
  StartCtl(process, {"profile", "reset", "2"}, program, words);
  const CtlRun run = Finish(process);
  ::chmod(QFile::encodeName(folder).constData(), 0755);
  EXPECT_EQ(run.status, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("Default2.Q905")) << run.err.toStdString();
  EXPECT_EQ(ReadBytes(Path("config/Default2.Q905")), before);
}

TEST_F(Q905ctlSafety, TwoCommandsAtOnceBothKeepTheirChange) {
  // The values alternate: even rounds set VolInc and Calculator, odd ones Mute and Copy. A change
  // lost in one round thus shows as the value of the round before.
  for (int round = 0; round < 6; ++round) {
    const QString first = round % 2 ? "Mute" : "VolInc";
    const QString second = round % 2 ? "Copy" : "Calculator";
    QProcess a;
    QProcess b;
    // Both are started before either is waited for, so that their reading and saving can overlap.
    StartCtl(a, {"key", "set", "1", "1", "1", first});
    StartCtl(b, {"key", "set", "1", "1", "2", second});
    ASSERT_EQ(Finish(a).status, 0);
    ASSERT_EQ(Finish(b).status, 0);
    const CtlRun status = Ctl({"status"});
    EXPECT_EQ(Line(status.out, "G1"), round % 2 ? "Mute" : "Volume +") << round;
    EXPECT_EQ(Line(status.out, "G2"), round % 2 ? "Copy" : "Calculator") << round;
  }
}

TEST_F(Q905ctlSafety, WhileTheProgramRunsCommandsAreRefusedAtOnce) {
  QDir().mkpath(Path("config"));
  // The test process itself takes the lock in the role of the running program and keeps it while
  // the commands run.
  ConfigLock program = ConfigLock::Acquire(Path("config"), ConfigLockHolder::Program, 0);
  ASSERT_TRUE(program.Held());
  const CtlRun run = Ctl({"key", "set", "1", "1", "1", "Mute"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains("q905")) << run.err.toStdString();
  // Commands that only read take no lock.
  for (const QStringList& words : {QStringList{"status"}, QStringList{"devices"}, QStringList{"macro", "list"}}) {
    const CtlRun read = Ctl(words);
    EXPECT_EQ(read.status, 0) << words.join(' ').toStdString() << ": " << read.err.toStdString();
  }
  // The command refused above now succeeds, so the lock was the only reason for the refusal.
  program.Release();
  EXPECT_EQ(Ctl({"key", "set", "1", "1", "1", "Mute"}).status, 0);
}

TEST_F(Q905ctlSafety, ReadOnlyCommandsLeaveTheStateFileAlone) {
  ASSERT_EQ(Ctl({"key", "set", "1", "1", "1", "Mute"}).status, 0);
  const QByteArray state = ReadBytes(Path("state"));
  // The mode alone proves little: root ignores it, and a file can be replaced through its folder.
  // The modification time is therefore compared too, which also shows a rewrite with the same
  // bytes.
  ASSERT_EQ(::chmod(QFile::encodeName(Path("state")).constData(), 0444), 0);
  const QDateTime written = QFileInfo(Path("state")).lastModified();
  for (const char* command : {"status", "devices"}) {
    const CtlRun run = Ctl({command});
    EXPECT_EQ(run.status, 0) << command << run.err.toStdString();
  }
  EXPECT_EQ(QFileInfo(Path("state")).lastModified(), written);
  EXPECT_EQ(ReadBytes(Path("state")), state);
}

}  // namespace
}  // namespace q905::cli
