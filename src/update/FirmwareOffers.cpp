/*
 * Keeps one firmware offer per device and renews it when the device has changed. Of compares the
 * claim generation, open and virtual state stored with the entry, and on a difference has
 * FindBuiltInImage ask the installed source again.
 */
#include "update/FirmwareOffers.h"

#include "device/DeviceModel.h"
#include "device/DeviceShell.h"

namespace q905 {

BuiltInImage FindBuiltInImage(DeviceModel& device) {
  BuiltInFirmwareSource* source = Installed<BuiltInFirmwareSource>::Get();
  const std::optional<BuiltInFirmwareInfo> info = source ? source->Find(device) : std::nullopt;
  if (!info) return {};
  // The source may give a whole path; only the part after the last '/' is parsed and shown.
  const QString name = info->fileName.section(QLatin1Char('/'), -1);
  int version = -1;
  int checksum = -1;
  device.ParseFirmwareFileName(name, version, checksum);
  if (version < device.Info().minVersion || version > device.Info().maxVersion) {
    GetDeviceShell().ShowPlainMessage(QStringLiteral("%1, \"%2\" define Error!").arg(device.Info().name, name));
    return {};
  }
  return BuiltInImage{info->fileName, version, info->data, info->size};
}

FirmwareOffer& FirmwareOffers::Of(DeviceModel& device) {
  const bool open = device.IsOpen();
  const bool isVirtual = device.IsVirtual();
  const auto found = entries_.find(&device);
  if (found != entries_.end() && found->second.claimGeneration == device.ClaimGeneration &&
      found->second.open == open && found->second.isVirtual == isVirtual)
    return found->second.offer;
  Entry& entry = entries_[&device];
  // Only the image is given, so offered falls back to false and declined to true. The entry is
  // overwritten in place, so a reference returned earlier sees the new offer.
  entry = Entry{device.ClaimGeneration, open, isVirtual, FirmwareOffer{FindBuiltInImage(device)}};
  return entry.offer;
}

QString DescribeOffer(const DeviceModel& device, const FirmwareOffer& offer) {
  return device.Info().name +
         QStringLiteral("(%1, V: %2)")
             .arg(device.Info().firmwareDescription, VersionText(static_cast<uint16_t>(offer.builtIn.version)));
}

}  // namespace q905
