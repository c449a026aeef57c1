#include "emulator/EmulatedDevice.h"

#include "sys/EventPump.h"

#include <algorithm>

namespace q905 {

EmulatedDevice::EmulatedDevice(EmulatedIdentity identity) : identity_(std::move(identity)) {
  if (!ReplaceReportDescriptor(identity_.reportDescriptor)) collections_.resize(1);
}

bool EmulatedDevice::ReplaceReportDescriptor(std::vector<uint8_t> descriptor) {
  std::optional<HidDescriptorInfo> info = ParseReportDescriptor(descriptor);
  if (!info) return false;
  identity_.reportDescriptor = std::move(descriptor);
  collections_ = std::move(info->collections);
  featureIds_.clear();
  for (const HidReportInfo& report : info->Reports(HidReportType::Feature)) featureIds_.push_back(report.id);
  return true;
}

EmulatedDevice::~EmulatedDevice() {
  // Otherwise the controller's handles would keep a pointer to a destroyed device.
  if (controller_) controller_->Unplug(*this);
}

bool EmulatedDevice::DeclaresFeature(uint8_t reportId) const {
  return std::find(featureIds_.begin(), featureIds_.end(), reportId) != featureIds_.end();
}

void EmulatedDevice::Record(TransferRecord::Kind kind, const uint8_t* buffer, size_t length, bool ok) {
  if (!logTransfers) return;
  TransferRecord record{kind,
                        Pump().TickCount(),
                        length > 0 ? buffer[0] : uint8_t{0},
                        length,
                        std::vector<uint8_t>(buffer, buffer + length),
                        ok};
  log_.push_back(std::move(record));
}

void EmulatedDevice::CountTransfer() {
  ++transfers_;
  // The count runs from construction, not from plug-in: a limit of 3 set after 10 transfers
  // unplugs at the next one. The switch is cleared before the removal, so a new arrival is not
  // removed again.
  if (faults.removeAfterTransfers >= 0 && transfers_ >= faults.removeAfterTransfers && controller_) {
    faults.removeAfterTransfers = -1;
    controller_->Unplug(*this);
  }
}

int EmulatedDevice::Write(const uint8_t* data, size_t length) {
  const bool ok = !faults.failWrites && length > 0;
  Record(TransferRecord::Output, data, length, ok);
  int written = -1;
  if (ok) {
    OnOutputReport(data, length);
    written =
        faults.shortWrite >= 0 ? std::min<int>(faults.shortWrite, static_cast<int>(length)) : static_cast<int>(length);
  }
  CountTransfer();
  return written;
}

bool EmulatedDevice::GetFeature(uint8_t* buffer, size_t length) {
  // The length check runs before the model, so the default handler can read byte 0.
  const bool ok = !faults.failFeatures && length > 0 && OnGetFeature(buffer, length);
  // Logged after the model, unlike a write, so the record holds the bytes that were filled in.
  Record(TransferRecord::GetFeature, buffer, length, ok);
  CountTransfer();
  return ok;
}

bool EmulatedDevice::SetFeature(const uint8_t* buffer, size_t length) {
  const bool ok = !faults.failFeatures && length > 0 && OnSetFeature(buffer, length);
  Record(TransferRecord::SetFeature, buffer, length, ok);
  CountTransfer();
  return ok;
}

bool EmulatedDevice::OnGetFeature(uint8_t* buffer, size_t length) {
  // A declared report with no model behaviour reads as zeros.
  if (!DeclaresFeature(buffer[0])) return false;
  // Byte 0 keeps the report id.
  std::fill(buffer + 1, buffer + length, uint8_t{0});
  return true;
}

bool EmulatedDevice::OnSetFeature(const uint8_t* buffer, size_t length) { return DeclaresFeature(buffer[0]); }

void EmulatedDevice::SendInput(uint8_t reportId, std::vector<uint8_t> data) {
  if (faults.dropAnswers || !controller_) return;
  // The delay is read now, so changing it later does not move answers already on their way.
  controller_->DeliverInput(*this, reportId, std::move(data), faults.answerDelayMs);
}

}  // namespace q905
