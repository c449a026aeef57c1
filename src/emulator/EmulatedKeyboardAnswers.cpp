// How the emulated keyboard answers: commands, its memory through the block
// reports with their acknowledgement, key map, LED frame and header, and what
// the person at the keyboard does.

#include "emulator/EmulatedKeyboard.h"

#include "device/Q905Device.h"
#include "emulator/EmulatedLighting.h"
#include "sys/EventPump.h"

#include <algorithm>
#include <cstring>

namespace q905 {

namespace {

// Low byte first: the bytes 0x34 0x12 give 0x1234.
int Le16At(const uint8_t* at) { return at[0] | (at[1] << 8); }

constexpr uint8_t KeyMapInfo[7] = {0, 0, EmulatedColumns, EmulatedRows, EmulatedExtraColumns, EmulatedExtraRows, 0};

// Copies what fits of the answer after the report id; the rest reads 0.
void Fill(uint8_t* buffer, size_t length, const uint8_t* data, size_t size) {
  // Byte 0 keeps the report id. The length must be at least 1, or length - 1 would wrap;
  // AnswerGetFeature turns away anything under 2.
  std::fill(buffer + 1, buffer + length, uint8_t{0});
  std::memcpy(buffer + 1, data, std::min(size, length - 1));
}

}  // namespace

std::vector<uint8_t> EmulatedKeyboard::HeaderReport() const {
  // Stops before bytes 18 and 19, which hold the header's sum.
  std::vector<uint8_t> bytes(state_.Header(), state_.Header() + 18);
  return bytes;
}

void EmulatedKeyboard::OnOutputReport(const uint8_t* data, size_t length) {
  if (length < 2 || data[0] != kKeyboardReportId) return;
  const uint8_t command = data[1];
  commands_.push_back(command);
  switch (command) {
    case 0x21:
      // Live changes are a preview: the state before them comes back at 0x23
      // unless a write (0x02 .. 0x07) stored them meanwhile.
      if (!live_) beforeLive_ = state_.memory;
      live_ = true;
      break;
    case 0x22: showsOtherProfile_ = length > 7 && data[4] >= 2 && data[6] != 0; break;
    case 0x07:
      if (live_) beforeLive_ = state_.memory;
      break;
    case 0x23:
      if (live_) state_.memory = beforeLive_;
      live_ = false;
      showsOtherProfile_ = false;
      break;
    case 0x71:
      // The factory settings are stored at once: the end of a live state
      // keeps them, as it keeps a write.
      state_.RestoreFactoryMemory();
      if (live_) beforeLive_ = state_.memory;
      break;
    default: break;
  }
  std::vector<uint8_t> answer(kKeyboardInputDataSize, 0);
  answer[0] = faults.answerCode >= 0 ? static_cast<uint8_t>(faults.answerCode) : command;
  if (command == 0x01) {
    const std::vector<uint8_t> header = HeaderReport();
    std::copy(header.begin(), header.end(), answer.begin() + 1);
  }
  SendInput(kKeyboardReportId, std::move(answer));
}

// Shared end of an accepted read request or block write. With statusBusyPolls at 2, the next
// status reads give 0, 0 and then 1 until a new transfer clears the acknowledgement.
void EmulatedKeyboard::Acknowledge() {
  acknowledged_ = true;
  statusPollsLeft_ = std::max(keyboardFaults.statusBusyPolls, 0);
}

bool EmulatedKeyboard::AnswerGetFeature(uint8_t* buffer, size_t length) {
  if (length < 2) return false;
  switch (buffer[0]) {
    case 0x10: Fill(buffer, length, KeyMapInfo, sizeof KeyMapInfo); return true;
    case 0x11: Fill(buffer, length, EmulatedKeyMap().data(), EmulatedKeyMap().size()); return true;
    case 0x12: {
      std::array<uint8_t, EmulatedExtraColumns * EmulatedExtraRows> extra{};
      for (size_t i = 0; i < extra.size(); ++i) extra[i] = uint8_t(i);
      Fill(buffer, length, extra.data(), extra.size());
      return true;
    }
    case 0x13: {
      const auto frame = ComputeLedFrame(state_, Pump().TickCount());
      Fill(buffer, length, frame.data(), frame.size());
      return true;
    }
    case 0x14: Fill(buffer, length, state_.Header(), emulated_memory::HeaderSize); return true;
    case 0x16: {
      uint8_t status = 0;
      // Each status read uses up one busy poll, so progress depends on how often the host asks and
      // not on time.
      if (acknowledged_ && !keyboardFaults.statusNeverReady) {
        if (statusPollsLeft_ > 0)
          --statusPollsLeft_;
        else
          status = 1;
      }
      Fill(buffer, length, &status, 1);
      return true;
    }
    case 0x42: return ReadBlock(buffer, length, 1024);
    case 0x44: return ReadBlock(buffer, length, 256);
    default: return EmulatedDevice::OnGetFeature(buffer, length);
  }
}

bool EmulatedKeyboard::AnswerSetFeature(const uint8_t* buffer, size_t length) {
  switch (buffer[0]) {
    case 0x40: {
      if (length < 5) return true;
      const int address = Le16At(buffer + 1);
      const int count = Le16At(buffer + 3);
      // The previous request is forgotten before the range check, so a refused one is neither
      // acknowledged nor followed by an old block. The sum address + count is an int and cannot
      // wrap at 16 bits.
      acknowledged_ = false;
      readAddress_ = -1;
      if (count == 0 || count > 1024 || address + count > EmulatedMemorySize) return true;
      readAddress_ = address;
      readLength_ = count;
      Acknowledge();
      return true;
    }
    case 0x42: return WriteBlock(buffer, length, 1024);
    case 0x44: return WriteBlock(buffer, length, 256);
    default: return EmulatedDevice::OnSetFeature(buffer, length);
  }
}

bool EmulatedKeyboard::ReadBlock(uint8_t* buffer, size_t length, int capacity) {
  // The report carries the last read request when it fits; otherwise zeros,
  // as the keyboard has nothing to say.
  std::fill(buffer + 1, buffer + length, uint8_t{0});
  // A request for 300 bytes reads as zeros through 0x44, which carries 256, but works through
  // 0x42. A full 1024 bytes need a buffer of 1029: report id, address, count and data. The request
  // stays in place, so the block can be read again.
  if (readAddress_ < 0 || readLength_ > capacity || length < size_t(5 + readLength_)) return true;
  buffer[1] = uint8_t(readAddress_);
  buffer[2] = uint8_t(readAddress_ >> 8);
  buffer[3] = uint8_t(readLength_);
  buffer[4] = uint8_t(readLength_ >> 8);
  std::memcpy(buffer + 5, state_.memory.data() + readAddress_, size_t(readLength_));
  return true;
}

bool EmulatedKeyboard::WriteBlock(const uint8_t* buffer, size_t length, int capacity) {
  // A transfer the keyboard cannot use is taken but never acknowledged.
  acknowledged_ = false;
  if (length < 5) return true;
  const int address = Le16At(buffer + 1);
  const int count = Le16At(buffer + 3);
  if (count == 0 || count > capacity || length < size_t(5 + count) || address + count > EmulatedMemorySize) return true;
  std::memcpy(state_.memory.data() + address, buffer + 5, size_t(count));
  Acknowledge();
  if (keyboardFaults.headerChangeDuringWrite && address >= emulated_memory::Blocks) {
    keyboardFaults.headerChangeDuringWrite = false;
    const uint8_t* header = state_.Header();
    ChangeSettingOnKeyboard(2, uint8_t((header[2] + 1) % 6));
  }
  return true;
}

void EmulatedKeyboard::CorruptChecksums() {
  // Flips bits in the low byte of each stored sum and leaves the summed data alone. A second call
  // undoes the first, and UpdateChecksums repairs both.
  state_.Header()[18] ^= 0x5A;
  state_.Block(0, 0)[254] ^= 0xA5;
}

void EmulatedKeyboard::ChangeSettingOnKeyboard(int headerByte, uint8_t value) {
  // Bytes 18 and up are refused because the sum is calculated, not set.
  if (headerByte < 0 || headerByte >= 18) return;
  state_.Header()[headerByte] = value;
  state_.UpdateChecksums();
  SendOwnReport(0x01, HeaderReport());
}

bool EmulatedKeyboard::PressMacroKey(int key) {
  if (key < 0 || key >= MacroKeyCount) return false;
  const int mode = std::min<int>(state_.Header()[7], ModeCount - 1);
  const uint8_t* block = state_.Block(mode, key);
  // Keyboard functions (kind 9) with event 0x3080 + k or 0x30C0 + k belong
  // to the computer: the keyboard hands their low byte over.
  const int event = Le16At(block + 4);
  const uint8_t action = uint8_t(event & 0xFF);
  const bool launchOrString = (action & 0xF0) == 0x80 || (action & 0xF0) == 0xC0;
  const bool computerSide =
      (block[0] & 0x7F) == 9 && block[3] > 0 && (event & 0xFF00) == 0x3000 && launchOrString && (action & 0x0F) < 6;
  if (!computerSide) return false;
  SendOwnReport(0x11, {action});
  return true;
}

void EmulatedKeyboard::ChangeStoredSettings() { SendOwnReport(0x72); }

void EmulatedKeyboard::SetStatusLed(int index, bool on) {
  // An index outside 0 to 4 is ignored.
  if (index >= 0 && index < 5) state_.statusLeds[size_t(index)] = on ? 1 : 0;
}

}  // namespace q905
