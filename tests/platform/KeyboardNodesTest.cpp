// Which hidraw nodes are the keyboard's, from udev's and sysfs's view alone:
// the verdict for the emulated keyboard's descriptor, real devices'
// descriptors and wrong ids or interfaces, and a controller that never opens
// a node the verdict refuses.

#include "support/ConfigFolder.h"
#include "device/HidRecording.h"
#include "emulator/EmulatedKeyboard.h"
#include "platform/KeyboardNodes.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

// The size is passed along, so zero bytes inside a descriptor survive, and QByteArray copies the
// data, so the result outlives the vector.
QByteArray Bytes(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A recording that cannot be read gives an empty array, which looks just like a node without a
// descriptor. A caller has to check for that before it trusts a refusal.
QByteArray RealDescriptor(const char* name) {
  const std::optional<HidRecordedDevice> device =
      ReadHidRecording(QStringLiteral(Q905_TEST_DATA_DIR "/hid-descriptors/") + QLatin1String(name));
  return device ? Bytes(device->descriptor) : QByteArray();
}

// The baseline the tests start from: ids 1209:0001, interface 2 and the emulated keyboard's own
// descriptor. A case changes one field of a copy, so a changed verdict can be traced to that
// field.
HidrawNodeInfo KeyboardNode() {
  HidrawNodeInfo node;
  node.devnode = QStringLiteral("/dev/hidraw3");
  node.syspath = QStringLiteral("/sys/class/hidraw/hidraw3");
  node.attributes = HidAttributes{0x1209, 0x0001, 0x0103};
  node.interfaceNumber = 2;
  node.sysfsDescriptor = Bytes(EmulatedKeyboard::ReportDescriptor());
  return node;
}

TEST(KeyboardNodes, TheVerdictComesFromIdsInterfaceAndDescriptor) {
  const KeyboardUsbIds anyInterface;
  KeyboardUsbIds second;
  second.interfaceNumber = 2;
  KeyboardUsbIds first;
  first.interfaceNumber = 0;

  struct Case {
    const char* what;
    HidrawNodeInfo node;
    KeyboardUsbIds ids;
    bool keyboard;
    // Compared as a prefix, so text after it may vary; left empty for accepted nodes, which must
    // give no reason.
    const char* why;  // a part of the first reason
  };
  HidrawNodeInfo otherIds = KeyboardNode();
  otherIds.attributes.productId = 0x0002;
  HidrawNodeInfo realKeyboard = KeyboardNode();
  realKeyboard.sysfsDescriptor = RealDescriptor("keyboard-0.hid");
  HidrawNodeInfo noDescriptor = KeyboardNode();
  noDescriptor.sysfsDescriptor.clear();
  // The length is given because the second byte is zero: without it QByteArray would stop there
  // and keep one byte.
  HidrawNodeInfo malformed = KeyboardNode();
  malformed.sysfsDescriptor = QByteArray("\x06\x00", 2);  // an item cut short
  const Case cases[] = {
      {"the keyboard's interface", KeyboardNode(), anyInterface, true, ""},
      {"the configured interface", KeyboardNode(), second, true, ""},
      {"another interface", KeyboardNode(), first, false, "USB interface 2, the configured Interface is 0"},
      {"other ids", otherIds, anyInterface, false, "ids 1209:0002 are not the configured 1209:0001"},
      {"a boot keyboard's collection", realKeyboard, anyInterface, false, "no top-level collection is the keyboard's"},
      {"nothing in sysfs", noDescriptor, anyInterface, false, "sysfs shows no report descriptor"},
      {"a malformed descriptor", malformed, anyInterface, false, "malformed report descriptor"},
  };
  // Without the recording, the boot keyboard case would be refused for having no descriptor, which
  // is a different reason from the one it is meant to show.
  ASSERT_FALSE(realKeyboard.sysfsDescriptor.isEmpty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NodeVerdict verdict = JudgeKeyboardNode(c.node, c.ids);
    EXPECT_EQ(verdict.keyboard, c.keyboard);
    // A verdict carries reasons exactly when it refuses.
    EXPECT_EQ(verdict.why.isEmpty(), c.keyboard);
    // value(0) gives an empty string for an empty list, so a missing reason fails the check
    // instead of stopping the test program.
    if (!c.keyboard)
      EXPECT_TRUE(verdict.why.value(0).startsWith(QLatin1String(c.why))) << verdict.why.join('|').toStdString();
  }
  // Each collection says why it is not the keyboard's.
  EXPECT_EQ(JudgeKeyboardNode(realKeyboard, anyInterface).why.value(1).toStdString(),
            "collection 1: usage 0001:0006 is not the keyboard's ff19:ff19");
}

// A refused node is never opened, so its input is never read.
TEST(KeyboardNodes, TheControllerOpensOnlyTheKeyboardsInterface) {
  test::ConfigFolder config;
  HidrawController controller;
  QStringList opened;
  // Records the attempt and then reports failure, so no real device is touched and the list holds
  // what the controller tried to open.
  controller.SetNodeOpener([&](const QString& devnode, QString& why) -> std::optional<HidrawController::OpenedNode> {
    opened << devnode;
    why = QStringLiteral("not opened in this test");
    return std::nullopt;
  });
  controller.SetRefusalReporter([](const QString&, const QString&) {});
  // The selection is in place before the first event, since that is when a node is judged.
  SelectKeyboardNodes(controller, KeyboardUsbIds{});
  // Shares the keyboard's ids, as another interface of the same USB device would, but has
  // interface 0 and a real keyboard's descriptor. Its devnode and syspath differ too, so the
  // controller sees two separate nodes.
  HidrawNodeInfo keystrokes = KeyboardNode();
  keystrokes.devnode = QStringLiteral("/dev/hidraw2");
  keystrokes.syspath = QStringLiteral("/sys/class/hidraw/hidraw2");
  keystrokes.interfaceNumber = 0;
  keystrokes.sysfsDescriptor = RealDescriptor("keyboard-1.hid");
  controller.HandleNodeEvent(QStringLiteral("add"), keystrokes);
  controller.HandleNodeEvent(QStringLiteral("add"), KeyboardNode());
  // Comparing the whole list checks both sides: the refused node was not tried, and the accepted
  // one was tried once.
  EXPECT_EQ(opened, QStringList{"/dev/hidraw3"});
}

}  // namespace
}  // namespace q905
