/*
 * Owns the device objects and creates them at start-up. CreateClassDevices calls the makers in
 * order, so an object's index equals its maker's position, and it leaves an empty table on
 * failure. Lookups by index or address give null or -1 when nothing fits.
 */
#include "device/DeviceTable.h"

#include "device/DeviceShell.h"

namespace q905 {

void DeviceTable::Clear() {
  // Last created, first destroyed.
  while (!devices_.empty()) devices_.pop_back();
  currentIndex_ = 0;
}

bool DeviceTable::Append(std::unique_ptr<DeviceModel> device) {
  if (!device || Count() >= DEVICE_MAX_COUNT) return false;
  devices_.push_back(std::move(device));
  return true;
}

DeviceModel* DeviceTable::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return devices_[static_cast<size_t>(index)].get();
}

int DeviceTable::IndexOf(const DeviceModel* device) const {
  for (int i = 0; i < Count(); ++i)
    if (devices_[static_cast<size_t>(i)].get() == device) return i;
  return -1;
}

void DeviceTable::SendTickReports(int deviceIndex) {
  // Any index outside the table, not just -1, falls through to all devices.
  if (deviceIndex >= 0 && deviceIndex < Count()) {
    devices_[static_cast<size_t>(deviceIndex)]->SendTickReport();
    return;
  }
  // A transfer pumps messages, so walk by index in case the table changes.
  for (int i = 0; i < Count(); ++i) devices_[static_cast<size_t>(i)]->SendTickReport();
}

int DeviceTable::GetLightSyncDevices() const {
  int mask = 0;
  // Virtual devices count as well, since IsUsable(false) accepts them. Masks 0x1 and 0x4 combine
  // to 0x5.
  for (const auto& device : devices_)
    if (device->IsUsable(false) && device->Info().lightSync) mask |= device->Info().lightSyncMask;
  return mask;
}

bool CreateClassDevices(DeviceTable& table, const std::vector<DeviceTable::Maker>& makers, bool demo) {
  table.Clear();
  const int count = static_cast<int>(makers.size());
  if (count > DEVICE_MAX_COUNT) {
    GetDeviceShell().ShowPlainMessage(QStringLiteral("deviceMaxCount > DEVICE_MAX_COUNT!!"));
    return false;
  }
  if (count <= 0) {
    GetDeviceShell().ShowPlainMessage(QStringLiteral("deviceMaxCount <= 0"));
    return false;
  }
  for (const DeviceTable::Maker& make : makers) {
    // An empty maker is tested first because calling an empty std::function throws. Append refuses
    // a null object, and clearing the table then removes the objects made so far.
    if (!make || !table.Append(make())) {
      table.Clear();
      return false;
    }
  }
  if (demo)
    for (int i = 0; i < table.Count(); ++i) table.Get(i)->SetVirtual(true);
  return true;
}

}  // namespace q905
