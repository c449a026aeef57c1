#pragma once
// A HID controller that hosts emulated devices. Plugging and unplugging
// raise the device-change event on the next pass of the event pump, as a
// platform would; an unplugged device's handle reports itself unplugged at once.
// A device gets one handle per top-level collection of its descriptor; all
// of them reach the same device, and its input reports go to the handle
// whose collection declares the report id.

#include "device/HidController.h"

#include <memory>
#include <vector>

namespace q905 {

class EmulatedDevice;

class EmulatedController : public HidController {
 public:
  EmulatedController();
  ~EmulatedController() override;

  // The device must outlive its time in the controller. Plugging a plugged
  // device does nothing.
  void Plug(EmulatedDevice& device);
  void Unplug(EmulatedDevice& device);

  // Delivers an input report from the device after the delay, on the pump.
  void DeliverInput(EmulatedDevice& device, uint8_t reportId, std::vector<uint8_t> data, uint32_t delayMs);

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
