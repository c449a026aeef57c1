#pragma once
// The firmware transfer to the updating device: unlock and enter, prepare,
// write and verify in 128-byte packets, restart and the wait for the
// keyboard's return. It writes to the device's HID handle directly, since
// ordinary transfers to the updating device are refused meanwhile. Every
// wait runs on the event pump.

#include "text/TextIds.h"
#include "update/FirmwareLayout.h"
#include "update/FirmwareProvision.h"

namespace q905 {

class DeviceModel;

// Where the transfer reports its progress and its status texts
// (TextId::FirmwareInitialising to TextId::FirmwareSuccess).
class FirmwareProgress {
 public:
  virtual ~FirmwareProgress() = default;
  virtual void SetProgress(int minimum, int maximum, int position) {}
  virtual void SetProgressPosition(int position) {}
  virtual void CompleteProgress() {}
  virtual void ShowStatus(TextId status) {}
};

inline constexpr int kFirmwareSendAttempts = 101;
inline constexpr int kFirmwareAnswerPolls = 101;
inline constexpr int kFirmwareUpdateAttempts = 5;
inline constexpr uint32_t kRestartWaitMs = 60000;

class FirmwareUpdater {
 public:
  FirmwareUpdater(DeviceModel& device, const FirmwareImage& image, const UnlockSequence& unlock,
                  FirmwareProgress& progress);

  // One packet and its answer: -1 for no or a bad answer, 3 for a verify
  // answer whose data differs from the image, else the answer's status.
  int Transfer(FirmwarePacket packet);
  // Unlock sequence and enter command: 0 on success, 2 when an unlock
  // report after the first failed.
  int Enter();
  bool Prepare(uint32_t end);
  // A write (0x82) or verify (0x83) pass over 0x8000 .. end.
  bool Pass(uint8_t command, uint32_t end);
  // Restart, then the keyboard's departure and its return with a new
  // identity. A quit still sends the restart, but does not wait.
  bool WaitRestart();
  // The whole update; the status text index it ended with.
  TextId Run();

 private:
  bool Sendable() const;
  bool Unlock();

  DeviceModel& device_;
  const FirmwareImage& image_;
  const UnlockSequence& unlock_;
  FirmwareProgress& progress_;
};

}  // namespace q905
