// q905ctl probe and record, and the emulator described by a real device's
// report descriptor from a hid-recorder file (--emulate-descriptor=FILE).

#include "CtlFixture.h"
#include "device/HidRecording.h"
#include "emulator/EmulatedKeyboard.h"
#include "emulator/KeyboardState.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace q905::cli {
namespace {

// Runs q905ctl as a separate process and checks what it says about its keyboard. The built-in
// emulated keyboard must be found and recordable. Recorded descriptors of other devices must load,
// yet never be claimed, whether the command line or the state file names them. Throughout, exit
// status 0 is success, 1 a command that failed and 2 wrong usage. The commands of one test share
// its state file, so what one leaves there shapes the next.
const QString kDescriptors = QStringLiteral(Q905_TEST_DATA_DIR "/hid-descriptors/");

class BringUp : public Q905ctl {
 protected:
  // The option goes before the command words and takes a bare file name from the test data folder.
  // The fixture's own options still apply, because the call goes through Ctl.
  CtlRun WithDescriptor(const QString& file, const QStringList& command) {
    return Ctl(QStringList{"--emulate-descriptor=" + kDescriptors + file} + command);
  }
};

TEST_F(BringUp, ProbeShowsTheEmulatedKeyboardAsTheKeyboards) {
  // The expected lines cover the whole path: the ids searched for, the node found, its collection
  // and the verdict. A failure thus shows which stage went wrong.
  const CtlRun run = Ctl({"probe"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.startsWith("configured: ids 1209:0001, interface any\n")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("emulated: usb 1209:0001, no USB interface, \"V-RWQ905\"\n"));
  EXPECT_TRUE(run.out.contains("  collection 1: usage page ff19 usage ff19, input reports 8, output reports 8, "));
  EXPECT_TRUE(run.out.contains("  the keyboard's: yes\n"));
}

// None of the real devices is the keyboard: probe says why for each, and a
// command that needs the keyboard finds none to claim.
TEST_F(BringUp, EveryRealDescriptorIsLoadedAndNoneIsClaimed) {
  // The exact count keeps the loop honest: with a wrong folder the list would be empty and every
  // check below would pass without running.
  const QStringList files = QDir(kDescriptors).entryList({"*.hid"}, QDir::Files);
  ASSERT_EQ(files.size(), 20);
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const CtlRun run = WithDescriptor(file, {"probe"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.out.contains("  the keyboard's: no\n    no top-level collection is the keyboard's\n    collection 1: "))
        << run.out.toStdString();
  }
  // One descriptor is checked in full: its first collection has usage 0001:0006, so the reason
  // given must set that pair against the wanted ff19:ff19.
  const CtlRun probe = WithDescriptor("keyboard-0.hid", {"probe"});
  EXPECT_TRUE(
      probe.out.contains("  collection 1: usage page 0001 usage 0006, input reports 1, output reports none, "
                         "feature reports none\n"))
      << probe.out.toStdString();
  EXPECT_TRUE(probe.out.contains("    collection 1: usage 0001:0006 is not the keyboard's ff19:ff19\n"));
  // Loading the descriptor succeeds, as probe has shown for each file, so status fails here for
  // want of a keyboard and must say something on stderr.
  const CtlRun status = WithDescriptor("ite_keyboard-0.hid", {"status"});
  EXPECT_EQ(status.status, 1);
  EXPECT_FALSE(status.err.isEmpty());
}

TEST_F(BringUp, ADescriptorFileThatIsNoRecordingIsRefused) {
  // Opening for writing is enough to create the file, and the temporary closes it at once. The
  // second case is therefore an empty file, which can be read but has no "R:" line.
  ASSERT_TRUE(QFile(Path("plain.bin")).open(QIODevice::WriteOnly));
  const struct {
    QString file;
    const char* says;
  } cases[] = {
      {Path("missing.hid"), "cannot read"},
      {Path("plain.bin"), "is not a hid-recorder file: no \"R:\" line"},
  };
  for (const auto& c : cases) {
    const CtlRun run = Ctl({"--emulate-descriptor=" + c.file, "probe"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
  }
  // An option without a file name is wrong usage, status 2, unlike a named file that turns out to
  // be unusable, status 1.
  EXPECT_EQ(Ctl({"--emulate-descriptor=", "probe"}).status, 2);
}

// A state file's "descriptor" line does what --emulate-descriptor does, for
// the program as well; a descriptor file that cannot be used refuses it.
TEST_F(BringUp, AStateFilesDescriptorLineNamesTheRecording) {
  // A command that changes the keyboard makes the state file exist, so that there is real text to
  // edit below.
  ASSERT_EQ(Ctl({"light", "set", "--brightness", "3"}).status, 0);
  QFile state(Path("state"));
  ASSERT_TRUE(state.open(QIODevice::ReadOnly));
  QByteArray text = state.readAll();
  state.close();
  // The space in the name shows that the value runs to the end of the line. The name is given
  // without a folder, and the copy lies beside the state file.
  ASSERT_TRUE(QFile::copy(kDescriptors + "keyboard-0.hid", Path("real keyboard.hid")));
  const std::optional<KeyboardState> own = KeyboardState::Parse(text);
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->descriptorFile.isEmpty());
  // Matching from the line break finds "leds" only at the start of a line, and the new line goes
  // just before it. The same replacement on the edited text therefore gives a second descriptor
  // line, which Parse must refuse.
  text.replace("\nleds ", "\ndescriptor real keyboard.hid\nleds ");
  const std::optional<KeyboardState> named = KeyboardState::Parse(text);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->descriptorFile, "real keyboard.hid");
  EXPECT_EQ(KeyboardState::Parse(named->Serialize())->descriptorFile, "real keyboard.hid");
  EXPECT_FALSE(
      KeyboardState::Parse(QByteArray(text).replace("\nleds ", "\ndescriptor again\nleds ")));  // one line only
  ASSERT_TRUE(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
  state.write(text);
  state.close();

  const CtlRun probe = Ctl({"probe"});
  EXPECT_EQ(probe.status, 0) << probe.err.toStdString();
  EXPECT_TRUE(probe.out.contains("  collection 1: usage page 0001 usage 0006, ")) << probe.out.toStdString();
  EXPECT_TRUE(probe.out.contains("  the keyboard's: no\n"));
  EXPECT_EQ(Ctl({"status"}).status, 1);

  // With the recording gone the command must fail and name the file, not fall back to the built-in
  // descriptor.
  ASSERT_TRUE(QFile::remove(Path("real keyboard.hid")));
  const CtlRun refused = Ctl({"status"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.err.contains("real keyboard.hid")) << refused.err.toStdString();
}

// The recording reads back as a hid-recorder file of the keyboard's node,
// with an event for every input report and the run's transfers as comments.
TEST_F(BringUp, RecordWritesTheKeyboardsNodeAndTheRunsTransfers) {
  const CtlRun run = Ctl({"record", "--seconds", "1", Path("keyboard.hid")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  QFile file(Path("keyboard.hid"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  QString error;
  // Reading the text back with the parser used for real recordings proves the format. Comparing
  // with the emulator's own descriptor proves that no byte was lost on the way.
  const std::optional<HidRecordedDevice> recorded = ParseHidRecording(text, &error);
  ASSERT_TRUE(recorded) << error.toStdString();
  EXPECT_EQ(recorded->descriptor, EmulatedKeyboard::ReportDescriptor());
  EXPECT_EQ(recorded->vendorId, 0x1209);
  EXPECT_EQ(recorded->productId, 0x0001);
  EXPECT_EQ(recorded->name, "V-RWQ905");
  EXPECT_TRUE(text.contains("\nE: 000000.000000 64 08 01 ")) << text.left(2000).toStdString();
  EXPECT_TRUE(text.contains("\n# [")) << text.left(2000).toStdString();
  EXPECT_TRUE(text.contains(" OUT id=0x08 len=64 ok: 08 01"));
  // No user data beyond what the keyboard sends: not even where it was written.
  EXPECT_FALSE(text.contains(dir_.path().toUtf8()));
  EXPECT_FALSE(text.contains(qgetenv("HOME")));

  // Wrong usage in turn: no file, zero seconds, "f" taken as the seconds, and two files.
  for (const QStringList& bad : {QStringList{"record"}, QStringList{"record", "--seconds", "0", "f"},
                                 QStringList{"record", "--seconds", "f"}, QStringList{"record", "a", "b"}})
    EXPECT_EQ(Ctl(bad).status, 2) << bad.join(' ').toStdString();
  // The keyboard is looked for before the output is created, so a failed run leaves no empty file
  // behind.
  const CtlRun none = WithDescriptor("keyboard-0.hid", {"record", "--seconds", "1", Path("none.hid")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err.toStdString(), "q905ctl: no keyboard found\n");
  EXPECT_FALSE(QFile::exists(Path("none.hid")));
}

}  // namespace
}  // namespace q905::cli
