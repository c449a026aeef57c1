#pragma once
// The HID controller: the platform's list of HID devices, their arrival and
// removal, exclusive check-out, and the input reports they send. Both events
// are delivered on the main thread through the event pump. Back ends (hidraw,
// the emulator) derive from HidController and PlatformHidDevice.

#include "sys/Installed.h"
#include "device/HidDescriptor.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace q905 {

struct HidAttributes {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t versionNumber = 0;
};

// Report lengths count the report id byte, as HID capabilities do.
struct HidCaps {
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  uint16_t inputReportByteLength = 0;
  uint16_t outputReportByteLength = 0;
  uint16_t featureReportByteLength = 0;
};

// Capabilities of one top-level collection, as a platform computes them
// from a report descriptor.
HidCaps CapsFromCollection(const HidCollectionInfo& collection);

class HidController;

// One top-level collection of a HID interface, as a HID host presents it:
// its capabilities and report ids are those of the collection alone. The
// collections of one interface are separate devices (each is checked out on
// its own) that share the interface's transfers: writes and feature reports
// of any of them reach the same interface, and each input report is raised
// for the collection that declares its report id.
class PlatformHidDevice {
 public:
  virtual ~PlatformHidDevice() = default;
  PlatformHidDevice(const PlatformHidDevice&) = delete;
  PlatformHidDevice& operator=(const PlatformHidDevice&) = delete;

  // Cleared by the controller as soon as it learns of the removal, before
  // the device-change event is delivered.
  bool IsPluggedIn() const { return pluggedIn_; }
  bool IsCheckedOut() const { return checkedOut_; }
  // Differs for every arrival, also when the same device comes back.
  uint64_t Identity() const { return identity_; }

  virtual HidAttributes Attributes() const = 0;
  virtual HidCaps Caps() const = 0;
  // The report ids that the device's value capabilities of the type declare.
  virtual std::vector<uint8_t> ValueCapsReportIds(HidReportType type) const = 0;
  virtual QString ProductName() const = 0;
  // Only the emulator's devices answer true; firmware checks rely on it.
  virtual bool IsEmulated() const { return false; }

  // Writes one output report (report id in byte 0); the bytes written, or -1.
  virtual int WriteOutputReport(const uint8_t* data, size_t length) = 0;
  // Feature reports with the report id in byte 0, in both directions.
  virtual bool GetFeature(uint8_t* buffer, size_t length) = 0;
  virtual bool SetFeature(const uint8_t* buffer, size_t length) = 0;

 protected:
  PlatformHidDevice() = default;
  // Called when the device is checked out or given back; a back end reads
  // input reports only while the device is checked out.
  virtual void CheckOutChanged(bool checkedOut) {}

 private:
  friend class HidController;
  bool pluggedIn_ = false;
  bool checkedOut_ = false;
  uint64_t identity_ = 0;
};

using HidDeviceRef = std::shared_ptr<PlatformHidDevice>;

// "VVVV:PPPP version NNNN usage PPPP:UUUU "product"", for the debug trace.
QString DescribeHidDevice(const PlatformHidDevice& device);

class HidController {
 public:
  using DeviceChangeHandler = std::function<void()>;
  using DeviceDataHandler =
      std::function<void(PlatformHidDevice& device, uint8_t reportId, const uint8_t* data, size_t size)>;

  virtual ~HidController();
  HidController(const HidController&) = delete;
  HidController& operator=(const HidController&) = delete;

  void SetOnDeviceChange(DeviceChangeHandler handler) { onDeviceChange_ = std::move(handler); }
  void SetOnDeviceData(DeviceDataHandler handler) { onDeviceData_ = std::move(handler); }

  // Brings the device list up to date and raises the device-change event;
  // called once when start-up is complete.
  virtual void DeviceChange();

  // Offers every free, plugged-in device to the callback; the first it
  // accepts is checked out into the slot. False when none was accepted.
  bool CheckOutByCallback(HidDeviceRef& slot, const std::function<bool(PlatformHidDevice&)>& accept);
  // Gives the device in the slot back and clears the slot.
  void CheckIn(HidDeviceRef& slot);

  // Plugged-in devices, in arrival order.
  const std::vector<HidDeviceRef>& Devices() const { return devices_; }

 protected:
  HidController() = default;

  // Back-end bookkeeping. A removed device stays alive for whoever holds it
  // checked out, marked as unplugged.
  void AddDevice(HidDeviceRef device);
  // Marks the device unplugged and drops it from the list; returns the
  // list's reference so the caller can keep the object alive while it works.
  HidDeviceRef RemoveDevice(PlatformHidDevice& device);
  // Refreshes the back end's own list; the default has nothing to scan.
  virtual void Enumerate() {}

  void RaiseDeviceChange();
  // Raises the device-change event on the next pass of the event pump, so a
  // wait that notices the removal ends before the event is handled.
  void PostDeviceChange();
  void RaiseDeviceData(PlatformHidDevice& device, uint8_t reportId, const uint8_t* data, size_t size);

 private:
  std::vector<HidDeviceRef> devices_;
  DeviceChangeHandler onDeviceChange_;
  DeviceDataHandler onDeviceData_;
  uint64_t nextIdentity_ = 1;
  // Posted work checks it, so nothing runs on a destroyed controller.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The controller the device objects claim from (Installed<HidController>,
// installed by the composition root), or none.
HidController* GetHidController();

}  // namespace q905
