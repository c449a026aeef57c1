#include "device/HidController.h"

#include "sys/EventPump.h"

#include <algorithm>

namespace q905 {
namespace {
HidController* installedController = nullptr;
}

HidCaps CapsFromCollection(const HidCollectionInfo& collection) {
  HidCaps caps;
  caps.usagePage = collection.usagePage;
  caps.usage = collection.usage;
  caps.inputReportByteLength = collection.ReportByteLength(HidReportType::Input);
  caps.outputReportByteLength = collection.ReportByteLength(HidReportType::Output);
  caps.featureReportByteLength = collection.ReportByteLength(HidReportType::Feature);
  return caps;
}

HidController::~HidController() {
  *alive_ = false;
  for (const HidDeviceRef& device : devices_) device->pluggedIn_ = false;
  if (installedController == this) installedController = nullptr;
}

void HidController::DeviceChange() {
  Enumerate();
  RaiseDeviceChange();
}

bool HidController::CheckOutByCallback(HidDeviceRef& slot, const std::function<bool(PlatformHidDevice&)>& accept) {
  // The callback may pump messages in a later model; iterate over a copy so
  // arrivals and removals meanwhile cannot invalidate the loop.
  const std::vector<HidDeviceRef> offered = devices_;
  for (const HidDeviceRef& device : offered) {
    if (device->checkedOut_ || !device->pluggedIn_) continue;
    if (accept && accept(*device)) {
      device->checkedOut_ = true;
      slot = device;
      device->CheckOutChanged(true);
      return true;
    }
  }
  return false;
}

void HidController::CheckIn(HidDeviceRef& slot) {
  if (slot) {
    slot->checkedOut_ = false;
    slot->CheckOutChanged(false);
  }
  slot.reset();
}

void HidController::AddDevice(HidDeviceRef device) {
  if (!device) return;
  device->pluggedIn_ = true;
  device->checkedOut_ = false;
  device->identity_ = nextIdentity_++;
  devices_.push_back(std::move(device));
}

HidDeviceRef HidController::RemoveDevice(PlatformHidDevice& device) {
  device.pluggedIn_ = false;
  HidDeviceRef removed;
  auto it = std::find_if(devices_.begin(), devices_.end(), [&](const HidDeviceRef& d) { return d.get() == &device; });
  if (it != devices_.end()) {
    removed = std::move(*it);
    devices_.erase(it);
  }
  return removed;
}

void HidController::RaiseDeviceChange() {
  if (onDeviceChange_) onDeviceChange_();
}

void HidController::PostDeviceChange() {
  std::weak_ptr<bool> alive = alive_;
  Pump().Post([this, alive] {
    if (auto flag = alive.lock(); flag && *flag) RaiseDeviceChange();
  });
}

void HidController::RaiseDeviceData(PlatformHidDevice& device, uint8_t reportId, const uint8_t* data, size_t size) {
  if (onDeviceData_) onDeviceData_(device, reportId, data, size);
}

HidController* GetHidController() { return installedController; }
void InstallHidController(HidController* controller) { installedController = controller; }

}  // namespace q905
