#pragma once
// The emulated Q905 keyboard: the vendor interface with report id 8 (64-byte
// input and output reports) and the feature reports of the keyboard. Every
// output command is answered by an input report whose first data byte is the
// command code (0x01 carries the keyboard's header). The keyboard answers its
// feature reports from its state: configuration memory through 0x40, 0x42 and
// 0x44 with the status 0x16, the key map (0x10, 0x11, 0x12), the LED frame
// (0x13) and the header (0x14). A per-report hook replaces an answer; the
// firmware reports 0x05 and 0x06 are declared but have no answers of their
// own yet (they read as zeros), so a firmware mode comes in through the hooks.

#include "emulator/EmulatedDevice.h"
#include "emulator/KeyboardState.h"

#include <functional>
#include <map>
#include <memory>

namespace q905 {

// Faults of the keyboard's own protocol, beside the transfer faults.
struct KeyboardFaults {
  bool statusNeverReady = false;         // status 0x16 stays 0
  int statusBusyPolls = 0;               // status reads 0 this often before each acknowledgement
  bool headerChangeDuringWrite = false;  // the next block write brings a lighting change on the keyboard
};

// Faults of the firmware mode.
struct FirmwareFaults {
  bool noEnterAnswer = false;     // the enter command is never answered
  bool verifyMismatch = false;    // verify answers differ from the flash in one byte
  bool neverDisappear = false;    // a restart is taken but the keyboard stays
  int failAfterWrites = -1;       // >= 0: the write after this many fails once
  bool wrongAnswerSum = false;    // answers carry a wrong sum
  uint32_t restartDelayMs = 300;  // gone this long after a restart
  // Real time each firmware transfer takes (benchmarks on the real clock).
  uint32_t transferLatencyMs = 0;
};

class EmulatedKeyboard : public EmulatedDevice {
 public:
  // A feature hook gets the whole buffer, report id in byte 0, and its length.
  using FeatureGetHook = std::function<bool(uint8_t* buffer, size_t length)>;
  using FeatureSetHook = std::function<bool(const uint8_t* buffer, size_t length)>;

  // The USB ids of the keyboard settings, firmware version 1.03.
  EmulatedKeyboard();
  EmulatedKeyboard(uint16_t vendorId, uint16_t productId, uint16_t version);
  ~EmulatedKeyboard() override;

  static std::vector<uint8_t> ReportDescriptor();
  static inline const char* kProductName = "V-RWQ905";

  void SetFeatureGetHook(uint8_t reportId, FeatureGetHook hook) { getHooks_[reportId] = std::move(hook); }
  void SetFeatureSetHook(uint8_t reportId, FeatureSetHook hook) { setHooks_[reportId] = std::move(hook); }

  // Commands received, in order.
  const std::vector<uint8_t>& Commands() const { return commands_; }
  // Sends a report of the keyboard's own (first data byte = code).
  void SendOwnReport(uint8_t code, const std::vector<uint8_t>& rest = {});

  KeyboardFaults keyboardFaults;
  FirmwareFaults firmwareFaults;
  // The flash the firmware mode writes; it starts with the synthetic image
  // of the keyboard's version.
  const std::vector<uint8_t>& Flash() const { return flash_; }
  bool InFirmwareMode() const { return firmwareMode_; }
  int FirmwareWrites() const { return firmwareWrites_; }
  KeyboardState& State() { return state_; }
  const KeyboardState& State() const { return state_; }
  // Damages the stored sums of the header and of the first action block.
  void CorruptChecksums();
  // The whole state; a loaded version number, and the descriptor of a
  // state file's "descriptor" line, take effect at the next plug-in. A
  // descriptor file that cannot be used refuses the whole state file.
  bool SaveState(const QString& path) const { return state_.Save(path); }
  bool LoadState(const QString& path, QString* why = nullptr);
  // Live state between commands 0x21 and 0x23.
  bool InLiveState() const { return live_; }
  // Profile switch shown by the last 0x22 (its second payload byte).
  bool ShowsOtherProfile() const { return showsOtherProfile_; }

  // The person at the keyboard. A lighting key changes a header byte and the
  // keyboard reports its new header (0x01).
  void ChangeSettingOnKeyboard(int headerByte, uint8_t value);
  // A G key (macro key 0..5) of the current mode: true when its action is a
  // launch or string event, which the keyboard reports with 0x11.
  bool PressMacroKey(int key);
  // The stored settings changed on the keyboard (0x72).
  void ChangeStoredSettings();
  void SetStatusLed(int index, bool on);

 protected:
  void OnOutputReport(const uint8_t* data, size_t length) override;
  bool OnGetFeature(uint8_t* buffer, size_t length) override;
  bool OnSetFeature(const uint8_t* buffer, size_t length) override;

 private:
  std::map<uint8_t, FeatureGetHook> getHooks_;
  std::map<uint8_t, FeatureSetHook> setHooks_;
  bool AnswerGetFeature(uint8_t* buffer, size_t length);
  bool AnswerSetFeature(const uint8_t* buffer, size_t length);
  bool ReadBlock(uint8_t* buffer, size_t length, int capacity);
  bool WriteBlock(const uint8_t* buffer, size_t length, int capacity);
  void Acknowledge();
  std::vector<uint8_t> HeaderReport() const;
  void ResetFlash();
  bool TakeUnlockReport(const uint8_t* buffer, size_t length);
  bool TakeFirmwarePacket(const uint8_t* buffer, size_t length);
  bool GiveFirmwareAnswer(uint8_t* buffer, size_t length);
  void Restart();

  std::vector<uint8_t> commands_;
  KeyboardState state_ = KeyboardState::Factory();
  int readAddress_ = -1;
  int readLength_ = 0;
  int statusPollsLeft_ = 0;
  bool acknowledged_ = false;
  bool live_ = false;
  // The memory as stored when the live state began or was last written.
  decltype(KeyboardState::memory) beforeLive_{};
  bool showsOtherProfile_ = false;
  std::vector<uint8_t> flash_;
  int unlockProgress_ = 0;
  bool unlocked_ = false;
  bool firmwareMode_ = false;
  int preparedBlocks_ = 0;
  int firmwareWrites_ = 0;
  std::vector<uint8_t> firmwareAnswer_;
  int restartTimer_ = 0;
  // Work posted by the firmware mode checks it, so nothing runs on a destroyed keyboard.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace q905
