/*
 * Keeps the list of platform HID devices and lends each to one holder at a time. AddDevice and
 * RemoveDevice maintain the list and the plugged-in flag, while CheckOutByCallback and CheckIn
 * maintain the checked-out flag. Device changes and input reports each leave through one handler,
 * and are dropped when it is not set. Devices are shared references, so one that was removed lives
 * on while a holder still keeps it.
 */
#include "device/HidController.h"

#include "sys/EventPump.h"
#include "sys/Installed.h"
#include "sys/SystemHelpers.h"
#include "sys/Trace.h"

#include <algorithm>
#include <cstring>

namespace q905 {

HidCaps CapsFromCollection(const HidCollectionInfo& collection) {
  HidCaps caps;
  caps.usagePage = collection.usagePage;
  caps.usage = collection.usage;
  caps.inputReportByteLength = collection.ReportByteLength(HidReportType::Input);
  caps.outputReportByteLength = collection.ReportByteLength(HidReportType::Output);
  caps.featureReportByteLength = collection.ReportByteLength(HidReportType::Feature);
  return caps;
}

QString DescribeHidDevice(const PlatformHidDevice& device) {
  const HidAttributes attributes = device.Attributes();
  const HidCaps caps = device.Caps();
  // The name is filled in last, so a percent sign and digit in it cannot be taken for a later
  // placeholder.
  return QStringLiteral("%1:%2 version %3 usage %4:%5 \"%6\"")
      .arg(attributes.vendorId, 4, 16, QLatin1Char('0'))
      .arg(attributes.productId, 4, 16, QLatin1Char('0'))
      .arg(attributes.versionNumber, 4, 16, QLatin1Char('0'))
      .arg(caps.usagePage, 4, 16, QLatin1Char('0'))
      .arg(caps.usage, 4, 16, QLatin1Char('0'))
      .arg(device.ProductName());
}

HidController::~HidController() {
  *alive_ = false;
  // Holders may keep their references, and the cleared flag makes their objects stop counting as
  // open.
  for (const HidDeviceRef& device : devices_) device->pluggedIn_ = false;
  if (Installed<HidController>::Get() == this) Installed<HidController>::Reset();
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
    // The copy can hold devices removed or taken since it was made; the flags are current, so
    // those are passed over.
    if (device->checkedOut_ || !device->pluggedIn_) continue;
    if (accept && accept(*device)) {
      device->checkedOut_ = true;
      // Overwrites the slot without checking in what it held, so callers must pass an empty one,
      // as RefreshClaim does.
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
  // Every arrival gets a new number, even when the same object is added again.
  device->identity_ = nextIdentity_++;
  if (lcHid().isDebugEnabled()) TraceEvent(lcHid(), QStringLiteral("arrival: %1").arg(DescribeHidDevice(*device)));
  devices_.push_back(std::move(device));
}

HidDeviceRef HidController::RemoveDevice(PlatformHidDevice& device) {
  if (lcHid().isDebugEnabled() && device.pluggedIn_)
    TraceEvent(lcHid(), QStringLiteral("removal: %1").arg(DescribeHidDevice(device)));
  // checkedOut_ stays as it is: held but unplugged is the state by which RefreshClaim recognises a
  // loss.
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
  // The closure may outlive the controller, so it checks this flag before using this.
  std::weak_ptr<bool> alive = alive_;
  Pump().Post([this, alive] {
    if (auto flag = alive.lock(); flag && *flag) RaiseDeviceChange();
  });
}

void HidController::RaiseDeviceData(PlatformHidDevice& device, uint8_t reportId, const uint8_t* data, size_t size) {
  if (TransfersTraced(lcHid())) {
    // The whole report, its id first, as it would be read from the node.
    std::vector<uint8_t> report(size + 1, 0);
    report[0] = reportId;
    if (data && size) std::memcpy(report.data() + 1, data, size);
    TraceTransfer(lcHid(), TraceDirection::In, report.data(), report.size(), true);
  }
  if (onDeviceData_) onDeviceData_(device, reportId, data, size);
}

HidController* GetHidController() { return Installed<HidController>::Get(); }

}  // namespace q905
