// The keyboard hook: key events the window system delivers to a window are
// handed to the target as scan code, variant, flags and virtual key, and a
// taken event reaches no widget and triggers no shortcut.

#include "app/KeyboardHook.h"

#include "sys/KeyNames.h"
#include "sys/VirtualKeys.h"
#include "sys/XKeycodes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

#include <vector>

namespace q905 {
namespace {

class KeyCounter : public QWidget {
 public:
  KeyCounter() { setFocusPolicy(Qt::StrongFocus); }
  int presses = 0;
  int releases = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++presses; }
  void keyReleaseEvent(QKeyEvent*) override { ++releases; }
};

class KeyboardHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widget.resize(100, 100);
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    widget.setFocus();
    SetKeyboardHookTarget([this](const HookKeyEvent& e) {
      heard.push_back(e);
      return take;
    });
    ASSERT_TRUE(SetKeyboardHook(true));
  }
  void TearDown() override {
    SetKeyboardHook(false);
    SetKeyboardHookTarget({});
  }

  // An event as the window system delivers it: to the widget's window.
  // Answers whether the event came back accepted.
  bool Deliver(QEvent::Type type, int evdev, Qt::Key key, bool repeat = false, quint64 time = 1000) {
    QKeyEvent event(type, key, Qt::NoModifier, quint32(evdev + XKeycodeOffset), 0, 0, QString(), repeat);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(widget.windowHandle(), &event);
    return event.isAccepted();
  }

  KeyCounter widget;
  std::vector<HookKeyEvent> heard;
  bool take = false;
};

TEST_F(KeyboardHookTest, TargetHearsScanCodeVariantFlagsAndVirtualKey) {
  struct Row {
    int evdev;
    Qt::Key key;
    int scan;
    int variant;
    int virtualKey;
  } rows[] = {
      {KEY_A, Qt::Key_A, 0x1E, KeyVariantPlain, 'A'},
      {KEY_LEFTSHIFT, Qt::Key_Shift, 0x2A, KeyVariantPlain, vk::LShift},
      {KEY_RIGHTCTRL, Qt::Key_Control, 0x1D, KeyVariantExtended, vk::RControl},
      {KEY_KPENTER, Qt::Key_Enter, 0x1C, KeyVariantExtended, vk::Return},
      {KEY_DELETE, Qt::Key_Delete, 0x53, KeyVariantExtended, vk::Delete},
      {KEY_KPDOT, Qt::Key_Period, 0x53, KeyVariantPlain, vk::Decimal},
      {KEY_KP7, Qt::Key_7, 0x47, KeyVariantPlain, vk::Numpad0 + 7},
      {KEY_KP7, Qt::Key_Home, 0x47, KeyVariantPlain, vk::Home},  // Num Lock off
      {KEY_PAUSE, Qt::Key_Pause, 0x45, KeyVariantPlain, vk::Pause},
      {KEY_NUMLOCK, Qt::Key_NumLock, 0x45, KeyVariantExtended, vk::NumLock},
      {KEY_VOLUMEUP, Qt::Key_VolumeUp, 0x30, KeyVariantMultimedia, vk::VolumeUp},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.evdev);
    heard.clear();
    Deliver(QEvent::KeyPress, r.evdev, r.key, false, 1234);
    Deliver(QEvent::KeyRelease, r.evdev, r.key, false, 1250);
    ASSERT_EQ(heard.size(), 2u);
    const int extended = r.variant == KeyVariantPlain ? 0 : HookFlagExtended;
    EXPECT_EQ(heard[0].scanCode, r.scan);
    EXPECT_EQ(heard[0].variant, r.variant);
    EXPECT_EQ(heard[0].virtualKey, r.virtualKey);
    EXPECT_EQ(heard[0].flags, extended);
    EXPECT_EQ(heard[0].time, 1234u);
    EXPECT_EQ(heard[1].flags, extended | HookFlagUp);
    EXPECT_EQ(heard[1].time, 1250u);
  }
  EXPECT_EQ(widget.presses, int(std::size(rows)));
}

TEST_F(KeyboardHookTest, TakenEventsDoNotReachTheWidget) {
  take = true;
  Deliver(QEvent::KeyPress, KEY_B, Qt::Key_B);
  Deliver(QEvent::KeyRelease, KEY_B, Qt::Key_B);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(widget.presses, 0);
  EXPECT_EQ(widget.releases, 0);

  take = false;
  Deliver(QEvent::KeyPress, KEY_B, Qt::Key_B);
  EXPECT_EQ(widget.presses, 1);
}

TEST_F(KeyboardHookTest, UnknownKeysAndProgramEventsAreNotKeystrokes) {
  take = true;
  Deliver(QEvent::KeyPress, 0x2FF - XKeycodeOffset, Qt::Key_unknown);  // beyond X keycodes
  Deliver(QEvent::KeyPress, KEY_PROG1, Qt::Key_Launch0);               // not in the tables
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(widget.presses, 2);

  // Sent straight to the widget by the program, not by the window system.
  QKeyEvent direct(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, KEY_C + XKeycodeOffset, 0, 0);
  QCoreApplication::sendEvent(&widget, &direct);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(widget.presses, 3);
}

TEST_F(KeyboardHookTest, ShortcutCheckAndPressAreOneKeystroke) {
  take = true;
  // The shortcut check: taken, so it is answered as the widget's own key and no shortcut runs.
  EXPECT_TRUE(Deliver(QEvent::ShortcutOverride, KEY_D, Qt::Key_D, false, 77));
  Deliver(QEvent::KeyPress, KEY_D, Qt::Key_D, false, 77);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(widget.presses, 0);
  // The next press of the same key is a keystroke of its own.
  Deliver(QEvent::KeyPress, KEY_D, Qt::Key_D, false, 90);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(KeyboardHookTest, AutoRepeatGivesPressesOnly) {
  take = true;
  Deliver(QEvent::KeyPress, KEY_E, Qt::Key_E);
  Deliver(QEvent::KeyRelease, KEY_E, Qt::Key_E, true);
  Deliver(QEvent::KeyPress, KEY_E, Qt::Key_E, true);
  Deliver(QEvent::KeyRelease, KEY_E, Qt::Key_E);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1].flags & HookFlagUp, 0);
  EXPECT_EQ(heard[2].flags & HookFlagUp, HookFlagUp);
  EXPECT_EQ(widget.releases, 0);  // the repeat's release went with its taken press
}

TEST_F(KeyboardHookTest, OffRemovesTheFilter) {
  take = true;
  EXPECT_TRUE(IsKeyboardHookOn());
  EXPECT_TRUE(SetKeyboardHook(true));  // already on: one filter
  Deliver(QEvent::KeyPress, KEY_F, Qt::Key_F);
  EXPECT_EQ(heard.size(), 1u);
  SetKeyboardHook(false);
  EXPECT_FALSE(IsKeyboardHookOn());
  Deliver(QEvent::KeyPress, KEY_F, Qt::Key_F);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(widget.presses, 1);
}

TEST(VirtualKeyTest, ScanCodesWithoutVirtualKey) {
  EXPECT_EQ(VirtualKeyFromScanCode(0, KeyVariantPlain), 0);
  EXPECT_EQ(VirtualKeyFromScanCode(0x7D, KeyVariantPlain), 0);
  EXPECT_EQ(VirtualKeyFromScanCode(0x1E, KeyVariantMultimedia), 0);
  EXPECT_EQ(VirtualKeyFromScanCode(0x300, KeyVariantPlain), 0);
  EXPECT_EQ(VirtualKeyFromScanCode(HangulScanCode, KeyVariantExtended), vk::Kana);
}

}  // namespace
}  // namespace q905
