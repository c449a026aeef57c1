#pragma once
// What the keyboard protocol asks of the windows above it: the busy state,
// key actions, page refreshes, the keyboard view it paints and the window
// state that holds the LED timer back. The program's pages module installs
// its own; the default is headless (no windows, no view), so the protocol runs in
// q905ctl and in tests.

#include "sys/Installed.h"
#include <cstdint>

namespace q905 {

class DeviceModel;

// The keyboard picture on the pages: one item per key name (index into the
// key name table) and five status LED items.
class KeyboardView {
 public:
  virtual ~KeyboardView() = default;
  virtual void PaintKey(int keyName, uint8_t red, uint8_t green, uint8_t blue, int opacity) = 0;
  virtual void PaintStatusLed(int index, uint8_t red, uint8_t green, uint8_t blue, int opacity) = 0;
  virtual void Redraw() = 0;
  virtual void ClearKeyMarks() = 0;
};

class KeyboardUi {
 public:
  virtual ~KeyboardUi() = default;

  // The nested busy state; BusyScope pairs them.
  virtual void EnterBusy() {}
  virtual void LeaveBusy() {}
  // A macro key's computer-side action (0x80 + k launch, 0xC0 + k string).
  virtual void PostKeyAction(uint8_t action, DeviceModel& device) {}
  virtual void RefreshPages() {}
  // The lighting, game mode and assignment displays and the mode selector,
  // after the keyboard reported new settings.
  virtual void RefreshSettingDisplays() {}
  virtual void RefreshModeSelector() {}

  // The keyboard view of the pages, or none while the pages are not built.
  virtual KeyboardView* View() { return nullptr; }

  // Window state read by the LED timer and by the header report.
  virtual bool IsCurrentDevice(const DeviceModel& device) { return true; }
  virtual bool IsMainWindowVisible() { return false; }
  // Visible and neither minimised nor maximised.
  virtual bool IsMainWindowNormal() { return false; }
  virtual bool IsMainWindowForeground() { return false; }
  virtual bool IsPopupMenuOpen() { return false; }
  virtual bool IsModalDialogOpen() { return false; }
  virtual bool IsIdle() { return true; }
  virtual bool IsLeftButtonDown() { return false; }
};

// The installed windows (Installed<KeyboardUi>), or the headless default.
KeyboardUi& GetKeyboardUi();

// The busy state for a scope: entered at its start, left at its end.
class BusyScope {
 public:
  explicit BusyScope(KeyboardUi& ui) : ui_(ui) { ui_.EnterBusy(); }
  ~BusyScope() { ui_.LeaveBusy(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  KeyboardUi& ui_;
};

}  // namespace q905
