// The keyboard's transfers: commands, acknowledged feature reports, the
// configuration memory in chunks, and the key map with the LED frame.

#include "keyboard/KeyboardDevice.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace q905 {

namespace {

void PutLe16(uint8_t* at, int value) {
  at[0] = uint8_t(value & 0xFF);
  at[1] = uint8_t((value >> 8) & 0xFF);
}

// The block report for a chunk: the 256-byte one when it is enough.
struct BlockReport {
  uint8_t id;
  uint16_t length;
};
BlockReport BlockReportFor(int chunk) {
  if (chunk <= keyboard_report::SmallChunk) return {keyboard_report::SmallBlock, keyboard_report::SmallBlockLength};
  return {keyboard_report::LargeBlock, keyboard_report::LargeBlockLength};
}

}  // namespace

bool KeyboardDevice::SendKeyboardCommand(uint8_t code) {
  // Only this command carries a payload: its second byte is 1 while the current profile is not the
  // active one, otherwise 0.
  if (code == keyboard_command::EndLiveChange) {
    const uint8_t payload[2] = {0, uint8_t(Selection.current != Selection.active ? 1 : 0)};
    return SendCommand(code, 0, payload, sizeof payload);
  }
  return SendCommand(code, 0, nullptr, 0);
}

// Sends the report, then reads the status until it is nonzero, at least once and otherwise at most
// polls times. A zero status is asked again at once, while a failed read first waits with
// messages; both use up a poll. False can therefore also mean that the report went out but no
// acknowledgement came in time.
bool KeyboardDevice::SetFeatureAcked(uint8_t reportId, const uint8_t* data, uint16_t length, int polls) {
  if (!SetFeatureReport(reportId, data, length)) return false;
  EventPump& pump = Pump();
  for (int poll = 0; poll < std::max(polls, 1); ++poll) {
    uint8_t status = 0;
    if (!GetFeatureReport(keyboard_report::Status, &status, 1)) {
      if (pump.Terminating() || !IsOpen()) return false;
      WaitWithMessages(1);
      continue;
    }
    if (status != 0) return true;
  }
  return false;
}

// Each chunk takes two steps: a request with address and length, which must be acknowledged, and
// then the block report that holds the bytes. A failure leaves the earlier chunks in destination;
// a length of 0 succeeds without a transfer.
bool KeyboardDevice::ReadMemory(uint16_t address, int length, uint8_t* destination) {
  if (!Compatible || length < 0 || !destination) return false;
  std::array<uint8_t, keyboard_report::LargeBlockLength> block{};
  for (int offset = 0; offset < length; offset += keyboard_report::MemoryChunk) {
    const int chunk = std::min(keyboard_report::MemoryChunk, length - offset);
    uint8_t request[4];
    PutLe16(request, address + offset);
    PutLe16(request + 2, chunk);
    if (!SetFeatureAcked(keyboard_report::ReadRequest, request, sizeof request, keyboard_report::ReadPolls))
      return false;
    const BlockReport report = BlockReportFor(chunk);
    block.fill(0);
    if (!GetFeatureReport(report.id, block.data(), report.length)) return false;
    // The data starts behind four leading bytes, the place where WriteMemory puts address and
    // length.
    std::memcpy(destination + offset, block.data() + 4, size_t(chunk));
  }
  return true;
}

// Address, length and data travel in one report. A failure leaves the chunks before it written in
// the keyboard, so callers update the mirror only after true.
bool KeyboardDevice::WriteMemory(uint16_t address, int length, const uint8_t* source) {
  if (!Compatible || length < 0 || !source) return false;
  std::array<uint8_t, keyboard_report::LargeBlockLength> block{};
  for (int offset = 0; offset < length; offset += keyboard_report::MemoryChunk) {
    const int chunk = std::min(keyboard_report::MemoryChunk, length - offset);
    // Clearing keeps bytes of the previous chunk out of the unused end of a shorter last one.
    block.fill(0);
    PutLe16(block.data(), address + offset);
    PutLe16(block.data() + 2, chunk);
    std::memcpy(block.data() + 4, source + offset, size_t(chunk));
    const BlockReport report = BlockReportFor(chunk);
    if (!SetFeatureAcked(report.id, block.data(), report.length, keyboard_report::WritePolls)) return false;
  }
  return true;
}

// The order matters: the info must be accepted by keyMap_ before its buffers and sizes are used
// for the other reports. The first failed step skips the rest, and the map is cleared so that no
// half-read one remains.
bool KeyboardDevice::ReadKeyMap() {
  keyMap_.Clear();
  uint8_t info[KeyMapInfoSize] = {};
  const bool ok =
      GetFeatureReport(keyboard_report::KeyMapInfo, info, KeyMapInfoSize) && keyMap_.SetInfo(info) &&
      GetFeatureReport(keyboard_report::KeyMap, keyMap_.Map().data(), KeyMapReportSize) &&
      GetFeatureReport(keyboard_report::LedFrame, keyMap_.LedFrame().data(), uint16_t(keyMap_.LedFrameSize())) &&
      GetFeatureReport(keyboard_report::KeyMapExtra, keyMap_.Extra().data(), uint16_t(keyMap_.ExtraSize()));
  if (!ok) {
    keyMap_.Clear();
    return false;
  }
  keyMap_.SetValid(true);
  return true;
}

}  // namespace q905
