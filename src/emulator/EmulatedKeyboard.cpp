#include "emulator/EmulatedKeyboard.h"

#include "device/Q905Device.h"
#include "device/HidRecording.h"
#include "emulator/DescriptorBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace q905 {
namespace {

constexpr uint16_t kDefaultVersion = 0x0103;

// The keyboard's feature reports with their data lengths: firmware packet,
// unlock, key map information, key map, key map extra, LED frame, profile
// header, status, memory read request and the two memory blocks.
const std::vector<FeatureReportLayout> kFeatures = {
    {0x05, 134}, {0x06, 7}, {0x10, 7}, {0x11, 256},  {0x12, 256}, {0x13, 773},
    {0x14, 20},  {0x16, 1}, {0x40, 4}, {0x42, 1028}, {0x44, 260},
};

EmulatedIdentity KeyboardIdentity(uint16_t vendorId, uint16_t productId, uint16_t version) {
  EmulatedIdentity identity;
  identity.attributes = HidAttributes{vendorId, productId, version};
  identity.productName = QString::fromLatin1(EmulatedKeyboard::kProductName);
  identity.reportDescriptor = EmulatedKeyboard::ReportDescriptor();
  return identity;
}

}  // namespace

std::vector<uint8_t> EmulatedKeyboard::ReportDescriptor() {
  return VendorInterfaceDescriptor(kKeyboardUsagePage, kKeyboardUsage, kKeyboardReportId, kKeyboardReportLength - 1,
                                   kKeyboardReportLength - 1, kFeatures);
}

EmulatedKeyboard::EmulatedKeyboard()
    : EmulatedKeyboard(ReadKeyboardUsbIds().vendorId, ReadKeyboardUsbIds().productId, kDefaultVersion) {}

EmulatedKeyboard::EmulatedKeyboard(uint16_t vendorId, uint16_t productId, uint16_t version)
    : EmulatedDevice(KeyboardIdentity(vendorId, productId, version)) {
  state_.version = version;
  ResetFlash();
}

bool EmulatedKeyboard::LoadState(const QString& path, QString* why) {
  KeyboardState loaded = state_;
  if (!loaded.Load(path, why)) return false;
  if (!loaded.descriptorFile.isEmpty()) {
    const QString file = QDir(QFileInfo(path).absolutePath()).absoluteFilePath(loaded.descriptorFile);
    QString reason;
    std::optional<HidRecordedDevice> recorded = ReadHidRecording(file, &reason);
    if (!recorded || !ReplaceReportDescriptor(std::move(recorded->descriptor))) {
      reason = recorded ? QStringLiteral("it is malformed") : reason;
      std::fprintf(stderr, "q905: the descriptor of %s cannot be used: %s\n", QFile::encodeName(path).constData(),
                   reason.toLocal8Bit().constData());
      if (why) *why = QStringLiteral("its descriptor cannot be used: %1").arg(reason);
      return false;
    }
  }
  state_ = std::move(loaded);
  SetVersionNumber(state_.version);
  ResetFlash();
  return true;
}

void EmulatedKeyboard::SendOwnReport(uint8_t code, const std::vector<uint8_t>& rest) {
  std::vector<uint8_t> report(kKeyboardInputDataSize, 0);
  report[0] = code;
  // Data beyond the fixed report size is cut off, and a short report is padded with zeros.
  for (size_t i = 0; i < rest.size() && i + 1 < report.size(); ++i) report[i + 1] = rest[i];
  SendInput(kKeyboardReportId, std::move(report));
}

bool EmulatedKeyboard::OnGetFeature(uint8_t* buffer, size_t length) {
  auto hook = getHooks_.find(buffer[0]);
  // An entry holding an empty function counts as no hook, so setting an empty one brings the
  // built-in answer back.
  if (hook != getHooks_.end() && hook->second) return hook->second(buffer, length);
  if (buffer[0] == 0x05) return GiveFirmwareAnswer(buffer, length);
  return AnswerGetFeature(buffer, length);
}

bool EmulatedKeyboard::OnSetFeature(const uint8_t* buffer, size_t length) {
  auto hook = setHooks_.find(buffer[0]);
  if (hook != setHooks_.end() && hook->second) return hook->second(buffer, length);
  if (buffer[0] == 0x05) return TakeFirmwarePacket(buffer, length);
  if (buffer[0] == 0x06) return TakeUnlockReport(buffer, length);
  return AnswerSetFeature(buffer, length);
}

}  // namespace q905
