// The macro keys' computer-side actions: which posted words are acted on,
// what reaches the typing back end and the launcher, and which launch branch
// a path takes.

#include "app/KeyActions.h"

#include "device/Q905Device.h"
#include "device/DeviceTable.h"
#include "support/ConfigFolder.h"

#include "sys/Installed.h"
#include "sys/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace q905 {
namespace {

// Follows a macro key's action byte to the text typed or the program started. Bit 0x80 marks a
// byte to act on, bit 0x40 picks the key's string over its program path, and the low six bits are
// the key; 0xF0 to 0xF3 are left alone. Post queues the work on the event loop, while Handle
// returns the outcome directly. The key's text is asked for by device index, key and kind, then
// goes to the typing back end or the launcher. Fakes record what arrives there, and the launch
// tests at the end use real files.
TEST(DecodeKeyAction, AppliesTheGuardsOfTheKeyActionByte) {
  struct Case {
    uint8_t action;
    std::optional<KeyActionRequest> expected;
  };
  const std::vector<Case> cases = {
      {0xC2, KeyActionRequest{2, true}},
      {0x83, KeyActionRequest{3, false}},
      {0x80, KeyActionRequest{0, false}},
      {0xBF, KeyActionRequest{0x3F, false}},
      {0xF2, std::nullopt},  // the keyboard's own profile and driver keys
      {0xF0, std::nullopt},
      {0xF1, std::nullopt},
      {0xF3, std::nullopt},
      {0xEF, KeyActionRequest{0x2F, true}},
      {0xF4, KeyActionRequest{0x34, true}},
      {0x43, std::nullopt},  // bit 0x80 missing
      {0x03, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeKeyAction(c.action), c.expected) << std::hex << int(c.action);
}

class FakeTyping : public TypingBackEnd {
 public:
  bool TypeText(const QString& text) override {
    typed.push_back(text);
    // The text is recorded before this, so a test that sets the result to false still sees what
    // was passed.
    return result;
  }
  std::vector<QString> typed;
  bool result = true;
};

class FakeLauncher : public ProgramLauncher {
 public:
  bool Launch(const QString& path) override {
    launched.push_back(path);
    return result;
  }
  std::vector<QString> launched;
  bool result = true;
};

class KeyActionsTest : public ::testing::Test {
 protected:
  // Two devices, so that a mix-up of their indexes would show in the texts.
  KeyActionsTest() {
    devices.Append(std::make_unique<Q905Device>());
    devices.Append(std::make_unique<Q905Device>());
  }
  KeyActions::KeyText Texts() {
    return [this](DeviceModel& device, int key, bool sendString) {
      const int index = devices.IndexOf(&device);
      // Logged before the lookup, so that an empty log proves no key was asked for. A key without
      // an entry gives an empty string.
      asked.emplace_back(index, key, sendString);
      const auto it = texts.find({index, key, sendString});
      return it == texts.end() ? QString() : it->second;
    };
  }
  DeviceModel& Device(int index) { return *devices.Get(index); }

  test::ConfigFolder config;
  VirtualClock clock;
  // Puts the virtual clock in place of the event loop, so posted work waits until a test calls
  // RunPending.
  ScopedInstall<EventPump> pump{clock};
  DeviceTable devices;
  FakeTyping typing;
  FakeLauncher launcher;
  std::map<std::tuple<int, int, bool>, QString> texts = {
      {{0, 2, true}, "abc"},
      {{0, 3, false}, "/usr/bin/program"},
      {{1, 5, true}, QString::fromUtf8("€1")},
  };
  std::vector<std::tuple<int, int, bool>> asked;
  // Declared last because it refers to the members above; it is built after them and destroyed
  // before them.
  KeyActions actions{devices, typing, launcher, Texts()};
};

TEST_F(KeyActionsTest, TypesTheKeysStringOnALaterPassOfTheEventLoop) {
  actions.Post(0xC2, Device(0));
  EXPECT_TRUE(typing.typed.empty());  // queued, not called from the data path
  clock.RunPending();
  EXPECT_EQ(typing.typed, std::vector<QString>{"abc"});
  EXPECT_TRUE(launcher.launched.empty());

  // 0xC5 is 0x80 + 0x40 + 5, the string of key 5. The euro sign shows that text beyond ASCII
  // arrives whole.
  actions.Post(0xC5, Device(1));
  clock.RunPending();
  EXPECT_EQ(typing.typed, (std::vector<QString>{"abc", QString::fromUtf8("€1")}));
}

TEST_F(KeyActionsTest, StartsTheKeysProgram) {
  actions.Post(0x83, Device(0));
  clock.RunPending();
  EXPECT_EQ(launcher.launched, std::vector<QString>{"/usr/bin/program"});
  EXPECT_TRUE(typing.typed.empty());
  // A single lookup, for the path and not the string: 0x83 lacks bit 0x40.
  EXPECT_EQ(asked, (std::vector<std::tuple<int, int, bool>>{{0, 3, false}}));
}

TEST_F(KeyActionsTest, AKeyWithoutStringOrPathDoesNothing) {
  EXPECT_EQ(actions.Handle(0x82, Device(0)), KeyActionOutcome::NothingToDo);  // key 2 has a string, no path
  EXPECT_EQ(actions.Handle(0xC3, Device(0)), KeyActionOutcome::NothingToDo);  // key 3 has a path, no string
  // Key 9 has neither a string nor a path.
  EXPECT_EQ(actions.Handle(0xC9, Device(0)), KeyActionOutcome::NothingToDo);
  EXPECT_TRUE(typing.typed.empty());
  EXPECT_TRUE(launcher.launched.empty());
}

TEST_F(KeyActionsTest, IgnoredActionsAndUnknownDevicesNeverAskForTheKey) {
  EXPECT_EQ(actions.Handle(0xF2, Device(0)), KeyActionOutcome::Ignored);
  // 0x42 is 0xC2 without bit 0x80, so it is dropped before the device or key matters.
  EXPECT_EQ(actions.Handle(0x42, Device(0)), KeyActionOutcome::Ignored);
  // A valid device that was never appended, so the table has no index to ask with.
  Q905Device outsider;
  EXPECT_EQ(actions.Handle(0xC2, outsider), KeyActionOutcome::Ignored);
  actions.Post(0xC2, outsider);  // a device not in the table
  // A device that leaves the table before its queued action runs.
  actions.Post(0xC5, Device(1));
  // The action for device 1 is still queued. When it runs it must find the device gone from the
  // table before it asks for any text.
  devices.Clear();
  clock.RunPending();
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(typing.typed.empty());
}

TEST_F(KeyActionsTest, FailuresAreReported) {
  typing.result = false;
  launcher.result = false;
  EXPECT_EQ(actions.Handle(0xC2, Device(0)), KeyActionOutcome::Failed);
  EXPECT_EQ(actions.Handle(0x83, Device(0)), KeyActionOutcome::Failed);
  typing.result = true;
  // A failure does not stick: the same key succeeds as soon as the back end does.
  EXPECT_EQ(actions.Handle(0xC2, Device(0)), KeyActionOutcome::Done);
}

TEST_F(KeyActionsTest, AQueuedActionDiesWithItsReceiver) {
  {
    KeyActions shortLived(devices, typing, launcher, Texts());
    // The receiver is destroyed with this post still queued, so running the clock must drop the
    // action instead of calling into a dead object.
    shortLived.Post(0xC2, Device(0));
  }
  clock.RunPending();
  EXPECT_TRUE(typing.typed.empty());
}

class LaunchTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QByteArray& content, bool executable) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
    // returning QString.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Adds the owner's execute bit to the permissions the file already has; this bit is what sets
    // a program apart from a document.
    if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
  }

  QTemporaryDir dir;
};

TEST_F(LaunchTest, ThePathChoosesTheBranch) {
  const QString program = Write("tool", "#!/bin/sh\n", true);
  const QString document = Write("notes.txt", "text", false);
  const QString link = dir.filePath("link");
  // The link itself is no program; it counts as one through its target.
  ASSERT_TRUE(QFile::link(program, link));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));  // executable, but not a file

  const std::vector<std::pair<QString, LaunchKind>> cases = {
      {program, LaunchKind::Executable},
      {link, LaunchKind::Executable},
      {document, LaunchKind::Open},
      {dir.filePath("folder"), LaunchKind::Open},
      {"https://example.com/page", LaunchKind::Open},
      {dir.filePath("missing"), LaunchKind::Open},
      {"", LaunchKind::None},
  };
  // A missing file falls under Open just like a web address, and only the empty path gives None.
  for (const auto& [path, kind] : cases) EXPECT_EQ(LaunchKindOf(path), kind) << path.toStdString();

  EXPECT_EQ(UrlToOpen(document), QUrl::fromLocalFile(document));
  EXPECT_EQ(UrlToOpen("https://example.com/page"), QUrl("https://example.com/page"));
  // An address without a scheme is completed with http.
  EXPECT_EQ(UrlToOpen("www.example.com"), QUrl("http://www.example.com"));
}

TEST_F(LaunchTest, AnExecutableIsStartedWithoutArgumentsWhateverItsPath) {
  const QString marker = dir.filePath("arguments");
  // The space and the dashes would turn into arguments if the path were split like a command line.
  // The script writes its argument count to a temporary file and renames it, so the marker never
  // appears half written.
  const QString program = Write("my tool --flag",
                                "#!/bin/sh\necho $# > '" + marker.toUtf8() + ".tmp' && mv '" + marker.toUtf8() +
                                    ".tmp' '" + marker.toUtf8() + "'\n",
                                true);
  DesktopLauncher launcher;
  ASSERT_TRUE(launcher.Launch(program));
  // Launch does not wait for the program to finish, so the test polls for the marker for up to ten
  // seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 10000));
  QFile file(marker);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().trimmed(), "0");
  EXPECT_FALSE(launcher.Launch(""));
}

}  // namespace
}  // namespace q905
