// The keyboard device object: its link to the keyboard model, the device
// slots, the keyboard's own input reports and the three timers.

#include "keyboard/KeyboardDevice.h"

#include "device/DeviceShell.h"
#include "device/FirmwareUpdateState.h"
#include "keyboard/KeyboardUi.h"

#include <cstring>

namespace q905 {

// The model's view of the device: its profile and page fields are this
// object's, and its page refreshes go to the installed windows.
class KeyboardDevice::Shell : public KeyboardShell {
 public:
  explicit Shell(KeyboardDevice& device) : device_(device) {}

  int CurrentProfile() const override { return device_.Selection.current; }
  void SetCurrentProfile(int profile) override { device_.Selection.current = profile; }
  int ActiveProfile() const override { return device_.Selection.active; }
  void SetActiveProfile(int profile) override { device_.Selection.active = profile; }
  int ActivePage() const override { return device_.Selection.activePage; }
  void SetActivePage(int page) override { device_.Selection.activePage = page; }
  bool IsKeyboardOpen() const override { return device_.IsOpen(); }
  bool IsKeyboardCompatible() const override { return device_.Compatible; }

  void SetGameSwitching(bool on, bool remember) override { GetDeviceShell().SetGameSwitching(on, remember); }
  void RefreshPages() override { GetKeyboardUi().RefreshPages(); }

 private:
  KeyboardDevice& device_;
};

KeyboardDevice::KeyboardDevice(KeyboardModel& model, MacroStore& macros)
    : KeyboardDevice(ReadKeyboardUsbIds(), model, macros) {}

KeyboardDevice::KeyboardDevice(const KeyboardUsbIds& ids, KeyboardModel& model, MacroStore& macros)
    : Q905Device(ids),
      model_(model),
      macros_(macros),
      shell_(std::make_unique<Shell>(*this)),
      retryTimer_(RetryTimerMs, [this] { OnRetryTimer(); }),
      rereadTimer_(RereadTimerMs, [this] { OnRereadTimer(); }),
      ledTimer_(LedTimerMs, [this] { OnLedTimer(); }) {
  // The shell is bound before the start, so that the selection read from the model configuration
  // lands in this object's Selection and not in the model's own default shell.
  model_.BindShell(shell_.get());
  model_.StartFromModelConfig();
}

KeyboardDevice::~KeyboardDevice() {
  // The timer callbacks capture this object, so all three are stopped before the pages and the
  // link to the model are taken down.
  retryTimer_.Stop();
  rereadTimer_.Stop();
  ledTimer_.Stop();
  // The page skins call into the page set; they go first.
  FreePages();
  pages_.reset();
  // Unbinds only while the model still uses this object's shell; a shell bound by another object
  // since then stays in place.
  if (&model_.Shell() == shell_.get()) model_.BindShell(nullptr);
}

// Both repeat values are put back with force set, because without it SetWindowsRepeat acts only
// while the keyboard is open and compatible, which a lost keyboard may no longer be.
void KeyboardDevice::OnDeviceLost() {
  keyMap_.Clear();
  retryTimer_.Stop();
  rereadTimer_.Stop();
  // Trial values of the performance page never outlive the keyboard.
  model_.SetWindowsRepeat(RepeatValue::Delay, model_.CommittedDelay(), false, true);
  model_.SetWindowsRepeat(RepeatValue::Speed, model_.CommittedSpeed(), false, true);
}

bool KeyboardDevice::HandleInputReport(uint8_t reportId, const uint8_t* data, size_t size) {
  // The base class sees the report first, and its false ends the handling. After that data[0] is
  // the report code and the payload starts at data[1].
  if (!Q905Device::HandleInputReport(reportId, data, size)) return false;
  switch (data[0]) {
    case keyboard_input::HeaderChanged: OnHeaderReport(data + 1); break;
    case keyboard_input::KeyAction: {
      const uint8_t action = data[1];
      // Actions 0xF0 to 0xF3 are not passed on: 0xEF and 0xF4 are posted, 0xF2 is dropped.
      if (action < 0xF0 || action > 0xF3) GetKeyboardUi().PostKeyAction(action, *this);
      break;
    }
    // The settings are not read inside the report handler; the re-read timer does it later, when
    // OnRereadTimer can also check that no command is in flight.
    case keyboard_input::StoredSettingsChanged: StartSingleShot(rereadTimer_); break;
    default: break;
  }
  return true;
}

void KeyboardDevice::OnHeaderReport(const uint8_t* settings) {
  KeyboardUi& ui = GetKeyboardUi();
  // The reported settings go into the current profile. If that is not the active one, they are
  // taken only while the main window is visible.
  if (Selection.active != Selection.current && !ui.IsMainWindowVisible()) return;
  ProfileHeader* header =
      model_.GetProfileRecord(Selection.current) ? &model_.Profile(Selection.current).header : nullptr;
  if (!header) return;
  // While a profile is being written the record must not change underneath it, so a differing
  // header is only noted in headerChanged_. Outside a write the settings are copied and the header
  // checksum follows them.
  if (writeDepth_ == 0) {
    std::memcpy(header->settings, settings, ProfileSettingsSize);
    header->UpdateChecksum();
    model_.RepairKeyboardValues(Selection.current);
    ui.RefreshSettingDisplays();
  } else if (std::memcmp(header->settings, settings, ProfileSettingsSize) != 0) {
    headerChanged_ = true;
  }
}

void KeyboardDevice::OnProfileSelected(int index) {
  GetKeyboardUi().RefreshPages();
  // OnPagesClosed holds SuppressProfileSync while it selects the active profile, so a selection
  // made there refreshes the pages without sending a live change. Kind 0 marks the header as
  // pending.
  if (!SuppressProfileSync) LiveChange(0, false, false);
}

bool KeyboardDevice::TransferProfileFile(bool import, int profile, const QString& path) {
  return model_.TransferProfileFile(import, profile, path);
}

int KeyboardDevice::MacroKeyPosition(int macroKey) const {
  // The macro key is turned into its key name and that into a table position. The -1 for an
  // unmapped key is refused as a position by the model's UserKeyUsage and SetUserKeyUsage.
  return keyMap_.AssignablePosition(keyMap_.KeyNameOfMacroKey(macroKey)).value_or(-1);
}

void KeyboardDevice::SetCurrentMode(int mode) {
  // The model answers false for an invalid mode and for the mode already set, so neither causes a
  // refresh or traffic to the keyboard.
  if (!model_.SetCurrentMode(mode)) return;
  KeyboardUi& ui = GetKeyboardUi();
  ui.RefreshPages();
  ui.RefreshModeSelector();
  LiveChange(0, false, false);
  // LiveChange notifies only when it runs to its end; it returns early when it is postponed or the
  // keyboard is not compatible. This call tells the listener in those cases too.
  NotifyChange();
}

void KeyboardDevice::ResetCurrentProfile() {
  if (!model_.GetProfileRecord(-1)) return;
  if (KeyboardView* view = GetKeyboardUi().View()) view->ClearKeyMarks();
  model_.ResetCurrentProfile();
  RunFactoryResetSequence();
  GetKeyboardUi().RefreshPages();
  NotifyChange();
}

// Only starts the timer. The single shot comes from OnRetryTimer and OnRereadTimer, which stop it
// as their first step.
void KeyboardDevice::StartSingleShot(Timer& timer) { RestartTimer(timer, true); }

void KeyboardDevice::OnRetryTimer() {
  // Must come before LiveChange, which starts this timer again when it has to postpone; a stop
  // afterwards would cancel that retry.
  retryTimer_.Stop();
  LiveChange(0, false, false);
}

void KeyboardDevice::OnRereadTimer() {
  rereadTimer_.Stop();
  if (!Compatible) return;
  // The read is put off by another timer period for as long as a command or a firmware update is
  // running.
  if (Busy || GetFirmwareUpdateState().updateInProgress) {
    StartSingleShot(rereadTimer_);
    return;
  }
  // The keyboard is written only if it was read and AdoptKeyboard returned false; a failed read
  // writes nothing.
  if (ReadKeyboard() && !AdoptKeyboard()) WriteKeyboard(false);
  GetKeyboardUi().RefreshPages();
}

void KeyboardDevice::RestartLedTimer() { RestartTimer(ledTimer_, false); }

void KeyboardDevice::StartLedTimer() {
  ledTimerHeld_ = false;
  RestartTimer(ledTimer_, true);
}

void KeyboardDevice::ResumeLedTimer() {
  // Only OnLedTimer sets the hold. Opening or closing the pages clears it, so showing the window
  // after the pages closed does not start the timer.
  if (!ledTimerHeld_) return;
  ledTimerHeld_ = false;
  ledTimer_.Start();
}

// Painting from the timer reads a feature report from the keyboard, so a tick gives way to
// commands, updates, menus, dialogs and mouse drags.
bool KeyboardDevice::LedTimerMayPaint() {
  KeyboardUi& ui = GetKeyboardUi();
  return !Pump().Terminating() && !GetFirmwareUpdateState().updateInProgress && ui.IsCurrentDevice(*this) &&
         ui.View() != nullptr && ui.IsMainWindowNormal() && ui.IsMainWindowVisible() && !Busy &&
         !ui.IsPopupMenuOpen() && !ui.IsModalDialogOpen() && ui.IsIdle() && ui.IsMainWindowForeground() &&
         !ui.IsLeftButtonDown();
}

void KeyboardDevice::OnLedTimer() {
  KeyboardUi& ui = GetKeyboardUi();
  if (!ui.IsMainWindowVisible() || !ui.IsMainWindowNormal()) {
    // Nobody sees the view: no wakeups until the window shows again.
    ledTimer_.Stop();
    ledTimerHeld_ = true;
    return;
  }
  if (LedTimerMayPaint())
    PaintLedFrame(true);
  else
    RestartTimer(ledTimer_, false);
}

void KeyboardDevice::WaitWhileBusy() {
  // Bounded by the command timeout: when this runs inside the wait of the
  // command in flight, that command cannot end before this returns.
  EventPump& pump = Pump();
  const uint32_t start = pump.TickCount();
  while (Busy && IsOpen() && !pump.Terminating()) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32. The check below keeps the remaining time from going under zero.
    const uint32_t elapsed = pump.TickCount() - start;
    if (elapsed >= kCommandAnswerTimeoutMs) break;
    pump.PumpMessages(kCommandAnswerTimeoutMs - elapsed);
  }
}

}  // namespace q905
