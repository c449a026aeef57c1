#include "emulator/EmulatedController.h"

#include "emulator/EmulatedDevice.h"
#include "sys/EventPump.h"

#include <algorithm>

namespace q905 {

// The platform side of one arrival of an emulated device. It forwards to the
// device while plugged in; after the removal it fails every transfer, as a
// vanished device node does.
class EmulatedController::Handle : public PlatformHidDevice {
 public:
  Handle(EmulatedDevice& device, const HidCollectionInfo& collection)
      : device_(&device),
        attributes_(device.Identity().attributes),
        caps_(CapsFromCollection(collection)),
        productName_(device.Identity().productName),
        collection_(collection) {}

  void Detach() { device_ = nullptr; }
  EmulatedDevice* Device() const { return device_; }
  bool DeclaresInput(uint8_t reportId) const { return collection_.DeclaresReport(HidReportType::Input, reportId); }

  HidAttributes Attributes() const override { return attributes_; }
  HidCaps Caps() const override { return caps_; }
  std::vector<uint8_t> ValueCapsReportIds(HidReportType type) const override {
    return collection_.ValueReportIds(type);
  }
  QString ProductName() const override { return productName_; }
  bool IsEmulated() const override { return true; }

  int WriteOutputReport(const uint8_t* data, size_t length) override {
    // A detached handle and a null buffer both give -1, the same value a failed device write
    // returns.
    return device_ && data ? device_->Write(data, length) : -1;
  }
  bool GetFeature(uint8_t* buffer, size_t length) override {
    return device_ && buffer && device_->GetFeature(buffer, length);
  }
  bool SetFeature(const uint8_t* buffer, size_t length) override {
    return device_ && buffer && device_->SetFeature(buffer, length);
  }

 private:
  EmulatedDevice* device_;
  // The identity as read at arrival, like a platform's cached attributes.
  HidAttributes attributes_;
  HidCaps caps_;
  QString productName_;
  HidCollectionInfo collection_;
};

EmulatedController::EmulatedController() = default;

// The timers stop first because their callbacks capture this controller. Each Unplug then erases
// its slot, which ends the loop, and clears the device's pointer to the controller.
EmulatedController::~EmulatedController() {
  for (int id : timers_) Pump().StopTimer(id);
  while (!slots_.empty()) Unplug(*slots_.back().device);
}

void EmulatedController::Plug(EmulatedDevice& device) {
  // This also leaves alone a device that is plugged into another controller.
  if (device.controller_) return;
  device.controller_ = this;
  Slot slot{&device, {}};
  for (const HidCollectionInfo& collection : device.Collections()) {
    slot.handles.push_back(std::make_shared<Handle>(device, collection));
    AddDevice(slot.handles.back());
  }
  slots_.push_back(std::move(slot));
  // Posted once, after every collection was added, so a listener finds the complete device.
  PostDeviceChange();
}

void EmulatedController::Unplug(EmulatedDevice& device) {
  auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& slot) { return slot.device == &device; });
  if (it == slots_.end()) return;
  // Erasing the slot invalidates the iterator and drops its handles, so they are moved out first
  // and stay alive through the loop below.
  const std::vector<std::shared_ptr<Handle>> handles = std::move(it->handles);
  slots_.erase(it);
  device.controller_ = nullptr;
  for (const std::shared_ptr<Handle>& handle : handles) {
    // Detaching comes first, so transfers already fail while the removal is being carried out.
    handle->Detach();
    RemoveDevice(*handle);
  }
  PostDeviceChange();
}

void EmulatedController::DeliverInput(EmulatedDevice& device, uint8_t reportId, std::vector<uint8_t> data,
                                      uint32_t delayMs) {
  auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.device == &device; });
  if (slot == slots_.end()) return;
  const auto& handles = slot->handles;
  // The first handle that declares the id gets the report. With two collections and id 5 declared
  // in the second, the second handle receives it.
  auto owner = std::find_if(handles.begin(), handles.end(),
                            [reportId](const std::shared_ptr<Handle>& h) { return h->DeclaresInput(reportId); });
  // A single collection takes whatever the device sends, as on a real node.
  if (owner == handles.end() && handles.size() == 1) owner = handles.begin();
  // With several collections and none declaring the id, the report is dropped.
  if (owner == handles.end()) return;
  // The report belongs to this arrival: after a removal, or a removal and a
  // new arrival, it is never delivered.
  std::weak_ptr<Handle> target = *owner;
  // The callback needs its own timer id, which is known only once StartTimer returns. The shared
  // integer is filled in afterwards; a captured plain copy would stay 0.
  auto id = std::make_shared<int>(0);
  *id = Pump().StartTimer(delayMs, false, [this, target, id, reportId, data = std::move(data)] {
    // This comes before the early return, so that ids of dropped reports do not pile up in the
    // list.
    std::erase(timers_, *id);
    std::shared_ptr<Handle> handle = target.lock();
    // An unplugged handle may still be held elsewhere, so a successful lock alone does not prove
    // that the device is present.
    if (!handle || !handle->IsPluggedIn() || !handle->Device()) return;
    std::vector<uint8_t> report;
    report.reserve(data.size() + 1);
    // The log wants the id in byte 0, while RaiseDeviceData takes it separately: id 5 with 3 data
    // bytes is logged as 4 bytes and raised as 3.
    report.push_back(reportId);
    report.insert(report.end(), data.begin(), data.end());
    // Recorded before the event, so the log shows the report ahead of any transfer a listener
    // makes in response. Input is logged but does not add to the transfer count.
    handle->Device()->Record(TransferRecord::Input, report.data(), report.size(), true);
    RaiseDeviceData(*handle, reportId, data.data(), data.size());
  });
  timers_.push_back(*id);
}

}  // namespace q905
