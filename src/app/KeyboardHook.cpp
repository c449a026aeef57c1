#include "app/KeyboardHook.h"

#include "sys/KeyNames.h"
#include "sys/VirtualKeys.h"
#include "sys/XKeycodes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include <array>
#include <bitset>
#include <optional>

namespace q905 {

namespace {

enum VariantRow { RowPlain, RowExtended, RowMultimedia, RowCount };

int RowOf(int variant) {
  if (variant == KeyVariantMultimedia) return RowMultimedia;
  return variant == KeyVariantExtended ? RowExtended : RowPlain;
}

// The variant a virtual key's scan code is sent with.
int RowOfVirtualKey(int key) {
  switch (key) {
    case vk::Prior:
    case vk::Next:
    case vk::End:
    case vk::Home:
    case vk::Left:
    case vk::Up:
    case vk::Right:
    case vk::Down:
    case vk::Snapshot:
    case vk::Insert:
    case vk::Delete:
    case vk::LWin:
    case vk::RWin:
    case vk::Apps:
    case vk::Divide:
    case vk::NumLock:
    case vk::RShift:
    case vk::RControl:
    case vk::RMenu: return RowExtended;
    default: return key >= vk::BrowserBack && key <= vk::LaunchApp2 ? RowMultimedia : RowPlain;
  }
}

using VirtualKeyTable = std::array<std::array<uint8_t, 256>, RowCount>;

VirtualKeyTable BuildVirtualKeyTable() {
  VirtualKeyTable table{};
  // Ascending, so where two codes share a key the later one stays: the
  // left-hand modifier codes over the generic Shift, Control and Menu.
  for (int key = 1; key < 256; ++key) {
    const int scan = ScanCodeFromVirtualKey(key);
    if (scan > 0 && scan < 256) table[size_t(RowOfVirtualKey(key))][size_t(scan)] = uint8_t(key);
  }
  table[RowExtended][0x1C] = vk::Return;  // keypad Enter
  table[RowExtended][HangulScanCode] = vk::Kana;
  table[RowExtended][HanjaScanCode] = vk::Kanji;
  return table;
}

bool IsKeypadNavigationScanCode(int scan) { return (scan >= 0x47 && scan <= 0x53) && scan != 0x4A && scan != 0x4E; }

// With Num Lock off the keypad's digit keys move the caret.
bool KeypadGivesDigit(const QKeyEvent& key) {
  const int k = key.key();
  return (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Period || k == Qt::Key_Comma;
}

HookKeyTarget& Target() {
  static HookKeyTarget target;
  return target;
}

bool Hand(const QKeyEvent& key, int keycode, bool pressed) {
  const std::optional<HookKey> hook = HookKeyFromXKeycode(keycode, pressed);
  if (!hook || !Target()) return false;
  int virtualKey = VirtualKeyFromScanCode(hook->scanCode, hook->variant);
  if (hook->variant == KeyVariantPlain && IsKeypadNavigationScanCode(hook->scanCode) && !KeypadGivesDigit(key)) {
    if (const int navigation = VirtualKeyFromScanCode(hook->scanCode, KeyVariantExtended)) virtualKey = navigation;
  }
  const HookKeyEvent event{virtualKey, hook->scanCode, hook->hookFlags, hook->variant, uint32_t(key.timestamp())};
  const HookKeyTarget target = Target();  // the target may replace itself
  return target(event);
}

class KeyFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
    // The window system delivers to a window first; the widgets get the same event after it.
    if (!watched || !watched->isWindowType()) return false;
    auto& key = *static_cast<QKeyEvent*>(event);
    const int keycode = int(key.nativeScanCode());
    if (keycode <= 0 || keycode >= 256) return false;

    if (type == QEvent::ShortcutOverride) {
      const bool taken = Hand(key, keycode, true);
      pending_ = Pending{keycode, key.timestamp(), taken};
      if (taken) key.accept();
      return taken;
    }
    if (type == QEvent::KeyPress) {
      const bool answered = pending_ && pending_->keycode == keycode && pending_->timestamp == key.timestamp();
      const bool taken = answered ? pending_->taken : Hand(key, keycode, true);
      pending_.reset();
      taken_[size_t(keycode)] = taken;
      return taken;
    }
    if (key.isAutoRepeat()) return taken_[size_t(keycode)];
    taken_[size_t(keycode)] = false;
    return Hand(key, keycode, false);
  }

 private:
  // The answer given to a press's shortcut check, for the press itself.
  struct Pending {
    int keycode = 0;
    quint64 timestamp = 0;
    bool taken = false;
  };
  std::optional<Pending> pending_;
  std::bitset<256> taken_;  // keys whose last press was taken
};

QPointer<KeyFilter>& Filter() {
  static QPointer<KeyFilter> filter;
  return filter;
}

}  // namespace

int VirtualKeyFromScanCode(int scanCode, int variant) {
  static const VirtualKeyTable table = BuildVirtualKeyTable();
  if (scanCode <= 0 || scanCode >= 256) return 0;
  return table[size_t(RowOf(variant))][size_t(scanCode)];
}

void SetKeyboardHookTarget(HookKeyTarget target) { Target() = std::move(target); }

bool SetKeyboardHook(bool on) {
  QPointer<KeyFilter>& filter = Filter();
  QCoreApplication* app = QCoreApplication::instance();
  if (on) {
    if (filter) return true;
    if (!app) return false;
    filter = new KeyFilter(app);  // owned by the application
    app->installEventFilter(filter);
    return true;
  }
  if (filter) {
    if (app) app->removeEventFilter(filter);
    filter->deleteLater();  // the hook may be switched off from inside the filter
    filter = nullptr;
  }
  return true;
}

bool IsKeyboardHookOn() { return !Filter().isNull(); }

}  // namespace q905
