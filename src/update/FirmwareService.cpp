/*
 * Loads a firmware file or built-in image, judges it for a device and runs the transfer. Both
 * loaders fill the caller's image and pass the outcome to Judge, which stops at the first failed
 * check. RunFirmwareUpdate does not repeat those checks and asks only for the transfer permission.
 * InstalledFirmwareSource::Find goes through the file loader too, so an installed image has been
 * judged before it is reported.
 */
#include "update/FirmwareService.h"

#include "device/DeviceModel.h"
#include "device/FirmwareUpdateState.h"
#include "update/FirmwareProvision.h"

#include <QFileInfo>

namespace q905 {
namespace {

// Pads to four digits: 2623 gives "0A3F".
QString Hex4(uint16_t value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper(); }

// After a failed load the image may be untouched or partly filled, so imageSum tells nothing in
// that verdict.
FirmwareFileVerdict Judge(DeviceModel& device, const FirmwareImage& image, const QString& path, bool loaded) {
  FirmwareFileVerdict verdict;
  verdict.imageSum = image.sum;
  if (!loaded) {
    verdict.reason = QStringLiteral("not an Intel HEX file named *.hex or *.HEX, or a line of it is damaged");
    return verdict;
  }
  const QString name = QFileInfo(path).fileName();
  if (!device.ParseFirmwareFileName(name, verdict.version, verdict.expectedSum)) {
    verdict.reason = QStringLiteral("the file name gives no firmware version of this keyboard");
    return verdict;
  }
  if (verdict.expectedSum != image.sum) {
    verdict.reason = QStringLiteral("the image sum %1 differs from the file name's %2")
                         .arg(Hex4(image.sum), Hex4(static_cast<uint16_t>(verdict.expectedSum)));
    return verdict;
  }
  // A device whose firmwareTransferKind is not 3 is refused here with the same text as a layout
  // mismatch.
  if (device.Info().firmwareTransferKind != 3 || !CheckFirmwareImage(image, device.Info().modelId, verdict.version)) {
    verdict.reason = QStringLiteral("the image's layout, model id or version text does not match");
    return verdict;
  }
  verdict.accepted = true;
  return verdict;
}

}  // namespace

FirmwareFileVerdict LoadFirmwareFileFor(DeviceModel& device, FirmwareImage& image, const QString& path) {
  const bool loaded = LoadFirmwareImage(image, path, nullptr, nullptr, 0);
  return Judge(device, image, path, loaded);
}

FirmwareFileVerdict LoadBuiltInFirmwareFor(DeviceModel& device, const BuiltInImage& builtIn, FirmwareImage& image) {
  if (builtIn.fileName.isEmpty()) {
    FirmwareFileVerdict verdict;
    verdict.reason = QStringLiteral("no built-in firmware image is installed");
    return verdict;
  }
  // With raw data no file is opened; the name then serves only for its extension here and its
  // version and sum in Judge.
  const bool loaded =
      LoadFirmwareImage(image, builtIn.fileName, nullptr, builtIn.data, builtIn.data ? builtIn.size : 0);
  return Judge(device, image, builtIn.fileName, loaded);
}

FirmwareRunResult RunFirmwareUpdate(DeviceModel& device, const FirmwareImage& image, FirmwareProgress& progress) {
  FirmwareRunResult result;
  const TransferPermission permission = PermitFirmwareTransfer(device, image);
  if (!permission.allowed) {
    result.refusal = permission.refusal;
    return result;
  }
  FirmwareUpdateState& state = GetFirmwareUpdateState();
  // A copy of the whole state, so putting it back also undoes changes made during the run, such as
  // the restart clearing transferActive.
  const FirmwareUpdateState before = state;
  state.updateInProgress = true;
  state.transferActive = true;
  state.updatingDevice = &device;
  FirmwareUpdater updater(device, image, permission.unlock, progress);
  result.started = true;
  result.statusText = updater.Run();
  state = before;
  return result;
}

std::optional<BuiltInFirmwareInfo> InstalledFirmwareSource::Find(DeviceModel& device) {
  if (device.HidDevice && device.HidDevice->IsEmulated()) {
    const EmulatedFirmware* emulated = Installed<EmulatedFirmware>::Get();
    if (!emulated || emulated->image.empty()) return std::nullopt;
    // The data pointer refers to the installed object's own vector and holds only while that
    // object and its image stay unchanged.
    return BuiltInFirmwareInfo{QString::fromLatin1(kBuiltInFirmwareName), emulated->image.data(),
                               static_cast<uint32_t>(emulated->image.size())};
  }
  const QString path = InstalledFirmwareFolder() + QString::fromLatin1(kBuiltInFirmwareName);
  // The scratch image serves only this check. The result names the path without data, so
  // LoadBuiltInFirmwareFor reads the file again.
  if (!QFileInfo(path).isFile() || !LoadFirmwareFileFor(device, scratch_, path).accepted) return std::nullopt;
  return BuiltInFirmwareInfo{path, nullptr, 0};
}

}  // namespace q905
