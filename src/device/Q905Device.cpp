/*
 * Holds what is particular to the Q905: the USB ids and the HID collection that make a device the
 * keyboard, the model's constants, and its files in the config folder. Constructing a Q905Device
 * reads the ids and the last profile and page from the ini file, with defaults in place of values
 * out of range; MatchHidDevice then compares devices with those ids. A live device and a parsed
 * descriptor go through the same KeyboardCollectionMismatch test, so both are judged by one set of
 * rules.
 */
#include "device/Q905Device.h"

#include "sys/Ini.h"
#include "sys/Paths.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

namespace q905 {

// The file name is appended without a separator, so GetConfigPath has to end in one.
QString ModelConfigFile() { return GetConfigPath() + QStringLiteral("config_Q905.ini"); }

// The defaults of KeyboardUsbIds serve as fallbacks. Each value is checked on its own, so a vendor
// of 65536 is ignored while a valid product is still used.
KeyboardUsbIds ReadKeyboardUsbIds() {
  KeyboardUsbIds ids;
  const QString file = ModelConfigFile();
  const int vendor = ReadIniInteger(file, QStringLiteral("Device"), QStringLiteral("VendorId"), ids.vendorId, true);
  const int product = ReadIniInteger(file, QStringLiteral("Device"), QStringLiteral("ProductId"), ids.productId, true);
  // USB ids are 16 bits; anything else in the file is not an id.
  if (vendor >= 0 && vendor <= 0xFFFF) ids.vendorId = static_cast<uint16_t>(vendor);
  if (product >= 0 && product <= 0xFFFF) ids.productId = static_cast<uint16_t>(product);
  // A missing entry reads as -1, which fails the range test and leaves the default interface
  // number in place.
  const int interface = ReadIniInteger(file, QStringLiteral("Device"), QStringLiteral("Interface"), -1);
  if (interface >= 0 && interface <= 0xFF) ids.interfaceNumber = interface;
  return ids;
}

// The results can be used as indices: a stored profile of 5 becomes 0, and a page outside 0 to 2
// becomes 2, the same as when the entry is missing.
ModelConfig ReadModelConfig() {
  const QString file = ModelConfigFile();
  ModelConfig config;
  config.activeProfile = ReadIniInteger(file, QStringLiteral("Setting"), QStringLiteral("ActiveProfile"), 0);
  if (config.activeProfile < 0 || config.activeProfile >= ProfileCount) config.activeProfile = 0;
  config.activePage = ReadIniInteger(file, QStringLiteral("Setting"), QStringLiteral("ActivePage"), 2);
  // The keyboard has the three shared pages.
  if (config.activePage < 0 || config.activePage >= KeyboardPageCount) config.activePage = 2;
  return config;
}

// Profiles count from 0 but file names from 1: profile 0 is Default1.Q905. An index out of range
// gives the config folder itself, not an empty string.
QString ProfileFilePath(int profile) {
  if (profile < 0 || profile >= ProfileCount) return GetConfigPath();
  return GetConfigPath() + QStringLiteral("Default%1.Q905").arg(profile + 1);
}

Q905Device::Q905Device() : Q905Device(ReadKeyboardUsbIds()) {}

// Built on the first call and then shared by reference for the rest of the run.
const DeviceModelInfo& Q905ModelInfo() {
  static const DeviceModelInfo info = [] {
    DeviceModelInfo q905;
    q905.name = QStringLiteral("Q905");
    q905.modelId = QStringLiteral("DX-6170-QB2291F");
    q905.imageFile = QStringLiteral("Q905/Device_Image.bmp");
    q905.profileExtension = QStringLiteral(".Q905");
    q905.profileDescription = QStringLiteral("Q905 Profile");
    q905.firmwareDescription = QStringLiteral("Q905 F/W file");
    q905.firmwarePattern = QStringLiteral("DX-6170-QB2291F-\?\?\?\?\?\?-*.\?\?-\?\?\?\?-\?\?\?\?");
    q905.minVersion = 0x0100;
    q905.maxVersion = 0x0199;
    q905.modeCount = ModeCount;
    q905.lightSyncMask = 1;
    q905.firmwareTransferKind = 3;
    q905.outputReportId = kKeyboardReportId;
    q905.unlockReportId = 6;
    q905.firmwareReportId = 5;
    q905.mouseFunctions = false;
    q905.userKeyUsage = true;
    q905.presetKeyCaption = true;
    q905.firmwareUpdate = true;
    return q905;
  }();
  return info;
}

Q905Device::Q905Device(const KeyboardUsbIds& ids, DeviceModelInfo info)
    : DeviceModel(ids.vendorId, ids.productId, std::move(info)) {
  const ModelConfig config = ReadModelConfig();
  Selection.active = config.activeProfile;
  Selection.activePage = config.activePage;
  // All three start at the stored profile, which ReadModelConfig has already limited to 0 to
  // ProfileCount - 1.
  Selection.applied = Selection.active;
  Selection.current = Selection.active;
}

// Runs before the members and the DeviceModel base are destroyed, so the pages are freed while the
// device is still whole.
Q905Device::~Q905Device() { FreePages(); }

void Q905Device::OnDeviceClaimed() { SettingsLoaded = true; }

// Accepts a report by its id and exact data size alone; the contents are not looked at.
bool Q905Device::HandleInputReport(uint8_t reportId, const uint8_t* data, size_t size) {
  return reportId == kKeyboardReportId && size == kKeyboardInputDataSize && data != nullptr;
}

// Returns an empty string for a match, otherwise the first difference found: usage, then report
// lengths, then ids. The id lists are those of value fields, so a report made up only of one-bit
// fields or arrays counts as absent even if its id is declared.
QString KeyboardCollectionMismatch(const HidCaps& caps, const std::vector<uint8_t>& inputIds,
                                   const std::vector<uint8_t>& outputIds) {
  if (caps.usagePage != kKeyboardUsagePage || caps.usage != kKeyboardUsage)
    return QStringLiteral("usage %1:%2 is not the keyboard's %3:%4")
        .arg(caps.usagePage, 4, 16, QLatin1Char('0'))
        .arg(caps.usage, 4, 16, QLatin1Char('0'))
        .arg(kKeyboardUsagePage, 4, 16, QLatin1Char('0'))
        .arg(kKeyboardUsage, 4, 16, QLatin1Char('0'));
  if (caps.inputReportByteLength != kKeyboardReportLength || caps.outputReportByteLength != kKeyboardReportLength)
    return QStringLiteral("input and output reports of %1 and %2 bytes, not %3")
        .arg(caps.inputReportByteLength)
        .arg(caps.outputReportByteLength)
        .arg(kKeyboardReportLength);
  const auto declares = [](const std::vector<uint8_t>& ids) {
    return std::find(ids.begin(), ids.end(), kKeyboardReportId) != ids.end();
  };
  if (!declares(inputIds) || !declares(outputIds))
    return QStringLiteral("no input and output report %1").arg(kKeyboardReportId);
  return {};
}

QString KeyboardCollectionMismatch(const HidCollectionInfo& collection) {
  return KeyboardCollectionMismatch(CapsFromCollection(collection), collection.ValueReportIds(HidReportType::Input),
                                    collection.ValueReportIds(HidReportType::Output));
}

// The USB ids alone are not enough, since the collections of one interface are separate devices
// with the same ids; the capabilities pick out the right one.
bool Q905Device::MatchHidDevice(PlatformHidDevice& device) {
  if (!device.IsPluggedIn()) return false;
  const HidAttributes attributes = device.Attributes();
  if (attributes.vendorId != VendorId || attributes.productId != ProductId) return false;
  return KeyboardCollectionMismatch(device.Caps(), device.ValueCapsReportIds(HidReportType::Input),
                                    device.ValueCapsReportIds(HidReportType::Output))
      .isEmpty();
}

// Compares the text exactly, so a path has to be spelled as ProfileFilePath builds it to count as
// the keyboard's own.
bool Q905Device::IsForeignFile(const QString& path) {
  for (int profile = 0; profile < ProfileCount; ++profile)
    if (path == ProfileFilePath(profile)) return false;
  return true;
}

// A file that does not exist does not stop the rest, as the results of the removals are not used.
void Q905Device::DeleteConfigFiles() {
  QFile::remove(ModelConfigFile());
  for (int profile = 0; profile < ProfileCount; ++profile) QFile::remove(ProfileFilePath(profile));
}

// Takes a bare file name, since the format has to match from the first character.
// "DX-6170-QB2291F-ABC-x.01-0105-1A2B.hex" gives version 0x0105 and checksum 0x1A2B. Both outputs
// are -1 until they are read.
bool Q905Device::ParseFirmwareFileName(const QString& fileName, int& version, int& checksum) {
  version = -1;
  checksum = -1;
  if (!fileName.endsWith(QStringLiteral(".hex"), Qt::CaseInsensitive)) return false;
  // The name without "hex" keeps its final '.', which the format's last
  // literal needs: model id, three skipped fields, version and image sum.
  const QByteArray name = fileName.left(fileName.size() - 3).toLatin1();
  unsigned parsedVersion = 0;
  unsigned parsedSum = 0;
  const int converted =
      std::sscanf(name.constData(), "DX-6170-QB2291F-%*[^-]-%*[^.].%*[^-]-%04x-%04x.", &parsedVersion, &parsedSum);
  // Skipped fields are not counted, so 1 means the version alone and 2 the checksum as well. A
  // name without a readable checksum is still accepted, with checksum left at -1.
  if (converted >= 1) version = static_cast<int>(parsedVersion);
  if (converted >= 2) checksum = static_cast<int>(parsedSum);
  return converted >= 1;
}

}  // namespace q905
