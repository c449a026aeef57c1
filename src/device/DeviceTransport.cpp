// The three transfers of a device object and their pacing. Every wait pumps
// the event pump, so handlers run meanwhile; that is why each wait re-checks
// the open state and the claim generation instead of trusting its start.

#include "device/DeviceModel.h"
#include "device/FirmwareUpdateState.h"
#include "sys/EventPump.h"
#include "sys/Trace.h"

#include <cstring>
#include <vector>

namespace q905 {

// Only the device being updated is blocked; the others may go on transferring.
bool DeviceModel::TransferBlockedByFirmwareUpdate() const {
  const FirmwareUpdateState& update = GetFirmwareUpdateState();
  return update.transferActive && update.updatingDevice == this;
}

bool DeviceModel::WaitTransferGap() {
  EventPump& pump = Pump();
  for (;;) {
    // Terminating cuts the gap short but does not by itself make the result false: that depends on
    // the claim and the open state alone.
    if (pump.Terminating() || !IsOpen() || TransferGeneration != ClaimGeneration) break;
    // Microseconds: on a millisecond tick a gap started late in one
    // millisecond would end early in the one after next.
    const uint64_t elapsed = pump.MicroTicks() - lastTransferMicros_;
    if (elapsed >= kTransferGapUs) break;
    // Only the rest of the gap is waited for: 500 microseconds after the last transfer, that is
    // 1500. The loop then measures again, because a handler may have run a transfer and moved the
    // stamp.
    pump.PumpMessagesMicro(kTransferGapUs - elapsed);
  }
  return TransferGeneration == ClaimGeneration && IsOpen();
}

bool DeviceModel::SendCommand(uint8_t command, uint16_t parameter, const uint8_t* payload, size_t length) {
  Busy = true;
  TransferGeneration = ClaimGeneration;
  bool result = false;
  // The payload limit of 251 plus the five header bytes fills the 256-byte buffer exactly. It also
  // lets the length fit in the single byte at report[4].
  if (HidDevice && length <= kMaxCommandPayload && Compatible && !TransferBlockedByFirmwareUpdate() && IsOpen()) {
    std::array<uint8_t, kOutputReportBufferSize> report{};
    report[0] = Info().outputReportId;
    report[1] = command;
    // The parameter goes low byte first: 0x1234 is sent as 0x34, 0x12.
    report[2] = static_cast<uint8_t>(parameter & 0xFF);
    report[3] = static_cast<uint8_t>(parameter >> 8);
    report[4] = static_cast<uint8_t>(length);
    if (payload && length > 0) std::memcpy(&report[5], payload, length);
    // Forgets the previous answer; otherwise repeating the same command would look answered at
    // once.
    AnsweredCommand = -1;

    EventPump& pump = Pump();
    bool written = false;
    if (WaitTransferGap()) {
      // A report longer than the buffer cannot be sent from it; that counts
      // as a failed write rather than reading past the buffer.
      const size_t reportLength = HidDevice->Caps().outputReportByteLength;
      const bool fits = reportLength > 0 && reportLength <= report.size();
      const int count = fits ? HidDevice->WriteOutputReport(report.data(), reportLength) : -1;
      // Stamped after the write, even a failed one, so the next gap counts from the end of this
      // attempt.
      StampTransferTime();
      // A short write is a failure. The sign is tested first because -1 cast to size_t would
      // become a huge number.
      written = count >= 0 && static_cast<size_t>(count) == reportLength;
      if (fits) TraceTransfer(lcHid(), TraceDirection::Out, report.data(), reportLength, written);
    } else {
      StampTransferTime();
    }

    if (written) {
      const uint32_t start = pump.TickCount();
      for (;;) {
        if (pump.Terminating() || TransferGeneration != ClaimGeneration || !IsOpen()) break;
        // AcceptInputReport sets AnsweredCommand while the pump below runs, so the answer arrives
        // through the controller's data event and not through a read here.
        if (AnsweredCommand == command) break;
        // Unsigned subtraction stays right when the tick wraps: from 0xFFFFFF00 to 0x00000100
        // gives 0x200, or 512 ms.
        const uint32_t elapsed = pump.TickCount() - start;
        if (elapsed >= kCommandAnswerTimeoutMs) break;
        pump.PumpMessages(kCommandAnswerTimeoutMs - elapsed);
      }
      result = TransferGeneration == ClaimGeneration && AnsweredCommand == command;
    }
  }
  Busy = false;
  TransferGeneration = ClaimGeneration;
  return result;
}

namespace {

// Reports of up to 1024 data bytes use a buffer on the stack; longer ones
// allocate length + 1 bytes for the transfer.
class FeatureBuffer {
 public:
  // The extra byte holds the report id. A length of 1024 needs 1025 bytes and still fits the fixed
  // array; 1025 needs 1026 and is allocated. As data_ may point into the object itself, a buffer
  // must stay where it was built, and both transfers keep it as a local.
  explicit FeatureBuffer(uint16_t length) : size_(size_t{length} + 1) {
    if (size_ <= fixed_.size()) {
      data_ = fixed_.data();
    } else {
      allocated_.resize(size_);
      data_ = allocated_.data();
    }
    // The fixed array is not initialised by its declaration, so this keeps stack remains out of
    // the report and the trace.
    std::memset(data_, 0, size_);
  }
  uint8_t* data() { return data_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  std::array<uint8_t, kFixedFeatureBufferSize> fixed_;
  std::vector<uint8_t> allocated_;
  uint8_t* data_ = nullptr;
};

}  // namespace

bool DeviceModel::GetFeatureReport(uint8_t reportId, uint8_t* destination, uint16_t length) {
  TransferGeneration = ClaimGeneration;
  if (length == 0 || !Compatible || TransferBlockedByFirmwareUpdate() || !IsOpen()) return false;

  FeatureBuffer buffer(length);
  buffer.data()[0] = reportId;
  bool result = false;
  if (WaitTransferGap()) {
    const bool got = HidDevice->GetFeature(buffer.data(), buffer.size());
    TraceTransfer(lcHid(), TraceDirection::GetFeature, buffer.data(), buffer.size(), got);
    // The read counts only if the first byte still holds the requested id. With a null destination
    // the result just tells whether the report could be read; otherwise the destination needs room
    // for length bytes, without the id.
    if (got && buffer.data()[0] == reportId) {
      if (destination) std::memcpy(destination, buffer.data() + 1, length);
      result = true;
    }
  }
  StampTransferTime();
  TransferGeneration = ClaimGeneration;
  return result;
}

bool DeviceModel::SetFeatureReport(uint8_t reportId, const uint8_t* data, uint16_t length) {
  TransferGeneration = ClaimGeneration;
  if (length == 0 || !data || !Compatible || TransferBlockedByFirmwareUpdate() || !IsOpen()) return false;

  FeatureBuffer buffer(length);
  buffer.data()[0] = reportId;
  // Copied before the gap wait, so handlers that change the caller's data meanwhile do not alter
  // what is sent.
  std::memcpy(buffer.data() + 1, data, length);
  bool result = false;
  if (WaitTransferGap()) {
    result = HidDevice->SetFeature(buffer.data(), buffer.size());
    TraceTransfer(lcHid(), TraceDirection::SetFeature, buffer.data(), buffer.size(), result);
  }
  StampTransferTime();
  TransferGeneration = ClaimGeneration;
  return result;
}

bool DeviceModel::AcceptInputReport(PlatformHidDevice& source, uint8_t reportId, const uint8_t* data, size_t size) {
  // Compares addresses, so a report from another device is refused and the next object in the
  // table gets its turn.
  if (Pump().Terminating() || !Compatible || HidDevice.get() != &source || !IsOpen()) return false;
  if (!HandleInputReport(reportId, data, size)) return false;
  // The first data byte names the command being answered, which is what SendCommand waits for. It
  // is recorded only after the model has accepted the report, so the model's handling is finished
  // when the wait ends.
  if (data && size > 0) AnsweredCommand = data[0];
  return true;
}

bool DeviceModel::SendTickReport() {
  const uint8_t reportId = Info().tickReportId;
  if (reportId == 0) return false;
  const uint32_t tick = Pump().TickCount();
  // Lowest byte first: tick 0x01020304 is sent as 04 03 02 01.
  const uint8_t bytes[4] = {static_cast<uint8_t>(tick), static_cast<uint8_t>(tick >> 8),
                            static_cast<uint8_t>(tick >> 16), static_cast<uint8_t>(tick >> 24)};
  return SetFeatureReport(reportId, bytes, sizeof bytes);
}

}  // namespace q905
