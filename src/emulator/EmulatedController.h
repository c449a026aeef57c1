#pragma once
// A HID controller that hosts emulated devices. Plugging and unplugging
// raise the device-change event on the next pass of the event pump, as a
// platform would; an unplugged device's handle reports itself unplugged at once.
// A device gets one handle per top-level collection of its descriptor; all
// of them reach the same device, and its input reports go to the handle
// whose collection declares the report id.

#include "device/HidController.h"
#include "emulator/EmulatedDevice.h"

#include <memory>
#include <vector>

namespace q905 {

class EmulatedController : public HidController, public EmulatedPort {
 public:
  EmulatedController();
  ~EmulatedController() override;

  // The device must outlive its time in the controller. Plugging a plugged
  // device does nothing.
  void Plug(EmulatedDevice& device) override;
  void Unplug(EmulatedDevice& device) override;
  void DeliverInput(EmulatedDevice& device, uint8_t reportId, std::vector<uint8_t> data, uint32_t delayMs) override;

 private:
  class Handle;
  struct Slot {
    EmulatedDevice* device;
    std::vector<std::shared_ptr<Handle>> handles;  // one per collection
  };

  std::vector<Slot> slots_;
  std::vector<int> timers_;
};

}  // namespace q905
