#pragma once
// An emulated keyboard that takes 1 ms for every transfer (feature reports
// block for 1 ms, command answers arrive 1 ms later), the way a real
// keyboard's firmware does; with the 2 ms transfer gap a transfer's floor
// is 3 ms.

#include "device/DeviceModel.h"
#include "emulator/EmulatedKeyboard.h"

#include <chrono>
#include <thread>

namespace q905::bench {

inline constexpr int DeviceDelayMs = 1;
inline constexpr int CostPerTransferMs = kTransferGapMs + DeviceDelayMs;

// Holds the thread for the delay and no longer: a plain sleep overshoots by
// the kernel's timer slack and the wake-up, about 0.1 ms a transfer, which
// the figures would count against the program.
inline void HoldFor(std::chrono::milliseconds delay) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + delay;
  std::this_thread::sleep_for(delay - std::chrono::microseconds(200));
  while (Clock::now() < until) {
  }
}

// The keyboard's firmware is busy for the delay on every feature transfer;
// the host thread waits in the transfer meanwhile, as it does in an ioctl.
class SlowKeyboard : public EmulatedKeyboard {
 public:
  SlowKeyboard() : EmulatedKeyboard(0x1209, 0x0001, 0x0104) { faults.answerDelayMs = DeviceDelayMs; }

 protected:
  bool OnGetFeature(uint8_t* buffer, size_t length) override {
    HoldFor(std::chrono::milliseconds(DeviceDelayMs));
    return EmulatedKeyboard::OnGetFeature(buffer, length);
  }
  bool OnSetFeature(const uint8_t* buffer, size_t length) override {
    HoldFor(std::chrono::milliseconds(DeviceDelayMs));
    return EmulatedKeyboard::OnSetFeature(buffer, length);
  }
};

}  // namespace q905::bench
