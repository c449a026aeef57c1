// The emulated keyboard's firmware mode: unlock, enter, prepare, write,
// verify and restart through the firmware feature reports.

#include "emulator/EmulatedKeyboard.h"
#include "emulator/SyntheticFirmware.h"
#include "sys/EventPump.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace q905 {
namespace {

// Layout of a packet as the code below uses it: byte 0 report id, 1 command, 2 status, 3 and 4
// address, 5 data length, 6 to 133 data, 134 the sum.
constexpr size_t kPacketSize = 135;
constexpr uint8_t kStatusRefused = 1;

// Adds bytes 0 to 133, report id included, and wraps at 256; the sum byte itself stays out.
uint8_t PacketSum(const uint8_t* bytes) {
  uint8_t sum = 0;
  for (size_t i = 0; i < kPacketSize - 1; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  return sum;
}

void TakeTime(uint32_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

EmulatedKeyboard::~EmulatedKeyboard() {
  // The timer's callback holds a plain pointer to this keyboard and does not look at alive_, so it
  // has to be stopped before the object goes.
  if (restartTimer_) Pump().StopTimer(restartTimer_);
}

void EmulatedKeyboard::ResetFlash() {
  // Erased flash reads 0xFF. The image is copied over its start and must fit in these 64 KB;
  // state_.version has to be set before the call.
  flash_.assign(0x10000, 0xFF);
  const std::vector<uint8_t> image = SyntheticFirmwareImage(state_.version);
  std::copy(image.begin(), image.end(), flash_.begin());
}

bool EmulatedKeyboard::TakeUnlockReport(const uint8_t* buffer, size_t length) {
  TakeTime(firmwareFaults.transferLatencyMs);
  const auto& sequence = EmulatedUnlockSequence();
  const auto matches = [&](int index) {
    return length == sequence[index].size() && std::equal(buffer, buffer + length, sequence[index].begin());
  };
  // The size test comes first because a finished sequence has no next entry to compare. A report
  // out of turn starts over, but counts as step one if it equals the first entry. Another report
  // after the last step therefore takes the unlock away again.
  if (unlockProgress_ < static_cast<int>(sequence.size()) && matches(unlockProgress_))
    ++unlockProgress_;
  else
    unlockProgress_ = matches(0) ? 1 : 0;
  unlocked_ = unlockProgress_ == static_cast<int>(sequence.size());
  return true;
}

bool EmulatedKeyboard::TakeFirmwarePacket(const uint8_t* buffer, size_t length) {
  TakeTime(firmwareFaults.transferLatencyMs);
  firmwareAnswer_.clear();
  if (length != kPacketSize || buffer[134] != PacketSum(buffer)) return true;
  const uint8_t command = buffer[1];
  const uint32_t address = buffer[3] | buffer[4] << 8;
  const size_t dataLength = std::min<size_t>(buffer[5], 128);

  std::vector<uint8_t> answer(buffer, buffer + kPacketSize);
  uint8_t status = 0;
  switch (command) {
    case 0x80:
      if (firmwareFaults.noEnterAnswer) return true;
      firmwareMode_ = unlocked_;
      unlocked_ = false;
      unlockProgress_ = 0;
      status = firmwareMode_ ? 0 : kStatusRefused;
      break;
    case 0x81:
      if (firmwareMode_) preparedBlocks_ = buffer[6];
      status = firmwareMode_ ? 0 : kStatusRefused;
      break;
    case 0x82:
      if (!firmwareMode_ || address + dataLength > flash_.size()) {
        status = kStatusRefused;
      } else if (firmwareFaults.failAfterWrites >= 0 && firmwareWrites_ >= firmwareFaults.failAfterWrites) {
        firmwareFaults.failAfterWrites = -1;
        status = kStatusRefused;
      } else {
        std::copy(buffer + 6, buffer + 6 + dataLength, flash_.begin() + address);
        ++firmwareWrites_;
      }
      break;
    case 0x83:
      if (!firmwareMode_ || address + dataLength > flash_.size()) {
        status = kStatusRefused;
        break;
      }
      std::fill(answer.begin() + 6, answer.begin() + 134, uint8_t{0});
      std::copy(flash_.begin() + address, flash_.begin() + address + dataLength, answer.begin() + 6);
      if (firmwareFaults.verifyMismatch && dataLength > 0) answer[6] ^= 0x01;
      break;
    case 0x84: Restart(); return true;
    default: return true;
  }
  answer[2] = status;
  answer[134] = static_cast<uint8_t>(PacketSum(answer.data()) + (firmwareFaults.wrongAnswerSum ? 1 : 0));
  firmwareAnswer_ = std::move(answer);
  return true;
}

bool EmulatedKeyboard::GiveFirmwareAnswer(uint8_t* buffer, size_t length) {
  TakeTime(firmwareFaults.transferLatencyMs);
  std::fill(buffer + 1, buffer + length, uint8_t{0});
  // Nothing to answer reads as a packet of no command.
  if (firmwareAnswer_.empty() || length != kPacketSize) return true;
  std::copy(firmwareAnswer_.begin(), firmwareAnswer_.end(), buffer);
  return true;
}

void EmulatedKeyboard::Restart() {
  firmwareMode_ = false;
  unlocked_ = false;
  unlockProgress_ = 0;
  if (firmwareFaults.neverDisappear || restartTimer_) return;
  const int version = FlashFirmwareVersion(flash_.data());
  // A flash that fails its own checks comes back as a keyboard of no supported version.
  state_.version = static_cast<uint16_t>(version < 0 ? 0 : version);
  SetVersionNumber(state_.version);
  // The answer to the restart packet is the keyboard leaving, after the call returns.
  Pump().Post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    EmulatedPort* controller = Port();
    if (!controller) return;
    controller->Unplug(*this);
    restartTimer_ = Pump().StartTimer(firmwareFaults.restartDelayMs, false, [this, controller] {
      restartTimer_ = 0;
      controller->Plug(*this);
    });
  });
}

}  // namespace q905
