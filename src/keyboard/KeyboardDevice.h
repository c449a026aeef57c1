#pragma once
// The keyboard's device object with its command protocol: the transfers of
// configuration memory, key map and LED frame, the sequences after a claim,
// for writing a profile, for live changes and for re-reading, the keyboard's
// own input reports and the three timers (retry, re-read, LED frame).
// It owns the keyboard model's link to the device: it binds the model's
// KeyboardShell, so the model's profile fields are this object's fields.

#include "device/Q905Device.h"
#include "keyboard/KeyMap.h"
#include "keyboard/KeyboardPages.h"
#include "keyboard/KeyboardModel.h"
#include "keyboard/KeyboardShell.h"
#include "macro/MacroStore.h"
#include "sys/EventPump.h"

#include <cstdint>
#include <functional>

namespace q905 {

// Output commands.
namespace keyboard_command {
inline constexpr uint8_t ReadHeader = 0x01;
inline constexpr uint8_t BeginWrite = 0x02;
inline constexpr uint8_t EndWrite = 0x07;
inline constexpr uint8_t BeginLive = 0x21;
inline constexpr uint8_t EndLiveChange = 0x22;
inline constexpr uint8_t EndLiveState = 0x23;
inline constexpr uint8_t FactoryReset = 0x71;
}  // namespace keyboard_command

// Feature reports.
namespace keyboard_report {
inline constexpr uint8_t KeyMapInfo = 0x10;
inline constexpr uint8_t KeyMap = 0x11;
inline constexpr uint8_t KeyMapExtra = 0x12;
inline constexpr uint8_t LedFrame = 0x13;
inline constexpr uint8_t Header = 0x14;
inline constexpr uint8_t Status = 0x16;
inline constexpr uint8_t ReadRequest = 0x40;
inline constexpr uint8_t LargeBlock = 0x42;
inline constexpr uint8_t SmallBlock = 0x44;
inline constexpr uint16_t LargeBlockLength = 1028;
inline constexpr uint16_t SmallBlockLength = 260;
inline constexpr int MemoryChunk = 1024;
inline constexpr int SmallChunk = 256;
inline constexpr int ReadPolls = 500;
inline constexpr int WritePolls = 5000;
}  // namespace keyboard_report

// Input report codes the keyboard sends on its own.
namespace keyboard_input {
inline constexpr uint8_t HeaderChanged = 0x01;
inline constexpr uint8_t KeyAction = 0x11;
inline constexpr uint8_t StoredSettingsChanged = 0x72;
}  // namespace keyboard_input

// Configuration memory addresses.
inline constexpr uint16_t HeaderAddress = 0;
inline constexpr uint16_t UserKeyAddress = 256;
inline constexpr uint16_t BlockAddress = 768;

inline constexpr uint32_t RetryTimerMs = 100;
inline constexpr uint32_t RereadTimerMs = 200;
inline constexpr uint32_t LedTimerMs = 50;

class KeyboardDevice : public Q905Device {
 public:
  // The model and the store belong to the composition root and outlive the device.
  KeyboardDevice(KeyboardModel& model, MacroStore& macros);
  KeyboardDevice(const KeyboardUsbIds& ids, KeyboardModel& model, MacroStore& macros);
  ~KeyboardDevice() override;

  // Device slots of the keyboard protocol.
  void OnDeviceLost() override;
  void OnDeviceClaimed() override;
  bool HandleInputReport(uint8_t reportId, const uint8_t* data, size_t size) override;
  void OnProfileSelected(int index) override;
  void OnPagesOpened() override;
  void OnPagesClosed(bool exiting) override;
  void ApplyChanges(bool makeActive) override;
  void ResetCurrentProfile() override;
  bool TransferProfileFile(bool import, int profile, const QString& path) override;
  MacroRecord* GetKeyRecord(int key, int profile) override { return model_.GetKeyRecord(key, profile); }
  Utf16Field GetKeyProgram(int key, uint8_t& flag, int profile) override;
  Utf16Field GetKeyString(int key, uint8_t& flag, int profile) override;
  ProfileRecord* GetProfileRecord(int profile, Utf16Field& programPath) override;
  void RestartLedTimer() override;
  // Starts the LED timer whether or not it runs (a page is about to show).
  void StartLedTimer();
  // The main window was shown or changed its state: the LED timer runs
  // again when it stopped because the window was hidden or minimised.
  void ResumeLedTimer();
  int GetCurrentMode() override { return model_.GetCurrentMode(); }
  void SetCurrentMode(int mode) override;
  // Page slots: the page set made by the installed maker does the work.
  bool BuildPages(const QString& skinFolder, PageHost& mainWindow) override;
  int CheckPageIndex(int index) override;
  void PreparePageShow(int index) override;
  void OnPageShown(int index) override;
  void RefreshPageTexts() override;
  void SetPagesFont(const QString& fontName, int charset) override;
  bool UsesUserKeyMenu() override;

  // Protocol operations.
  bool SendKeyboardCommand(uint8_t code);
  bool SetFeatureAcked(uint8_t reportId, const uint8_t* data, uint16_t length, int polls);
  bool ReadMemory(uint16_t address, int length, uint8_t* destination);
  bool WriteMemory(uint16_t address, int length, const uint8_t* source);
  bool ReadKeyMap();
  bool ReadKeyboard();
  bool AdoptKeyboard();
  // True when the keyboard holds the written profile afterwards. A failed
  // write that was to make the profile active leaves the previous active
  // profile active.
  bool WriteKeyboard(bool makeActive);
  void LiveChange(int kind, bool end, bool exiting);
  void PaintLedFrame(bool read);
  // The keyboard's own reset of the current profile, after the model reset it.
  void RunFactoryResetSequence();

  // The user key table position of macro key 0..5 in the key map, or -1.
  int MacroKeyPosition(int macroKey) const;
  // Whether the last read of the keyboard's settings succeeded; settings
  // loaded without it are the files' copy, not the keyboard's.
  bool SettingsRead() const { return settingsRead_; }

  // The page set, or none while the pages are not built.
  KeyboardPages* Pages() { return pages_.get(); }
  KeyboardModel& Model() { return model_; }
  MacroStore& Macros() { return macros_; }
  const KeyMapState& KeyMap() const { return keyMap_; }
  int WriteDepth() const { return writeDepth_; }
  bool LiveActive() const { return liveActive_; }
  int PendingLive() const { return pendingLive_; }
  bool RetryTimerRunning() const { return retryTimer_.Enabled(); }
  bool RereadTimerRunning() const { return rereadTimer_.Enabled(); }
  bool LedTimerRunning() const { return ledTimer_.Enabled(); }
  // Told after the profile, mode or lighting may have changed by any path.
  void SetChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }

 private:
  class Shell;

  void OnHeaderReport(const uint8_t* settings);
  void OnRetryTimer();
  void OnRereadTimer();
  void OnLedTimer();
  bool LedTimerMayPaint();
  void StartSingleShot(Timer& timer);
  // Waits while a command is in flight, unless the device is gone or the
  // application terminates, at most for the command timeout.
  void WaitWhileBusy();
  // Writes the differing parts of the current profile's image; the mirror
  // takes the parts that reached the keyboard.
  void WriteDifferences(const KeyboardImage& image);
  void WriteHeaderAgainWhileChanged(const KeyboardImage& image);
  void NotifyChange() {
    if (changeListener_) changeListener_();
  }

  KeyboardModel& model_;
  MacroStore& macros_;
  std::unique_ptr<Shell> shell_;
  KeyMapState keyMap_;
  int writeDepth_ = 0;
  bool settingsRead_ = false;
  bool headerChanged_ = false;
  bool liveActive_ = false;
  // The LED timer stopped while the window is away; ResumeLedTimer starts it.
  bool ledTimerHeld_ = false;
  int pendingLive_ = 0;
  Timer retryTimer_;
  Timer rereadTimer_;
  Timer ledTimer_;
  std::unique_ptr<KeyboardPages> pages_;
  std::function<void()> changeListener_;
};

}  // namespace q905
