/*
 * Builds a keyboard service around an emulated keyboard and exposes the service's parts for a
 * benchmark to drive. Construction creates the devices and connects their events but plugs nothing
 * in; Claim does that and pumps until the settings are loaded. Destruction releases the devices
 * while the folder override still stands.
 */
#pragma once
// What the keyboard benchmarks run on: the keyboard service over an
// emulated keyboard of the benchmark's kind, in a configuration folder of
// its own, on the Qt event pump.

#include "emulator/EmulatedController.h"
#include "keyboard/KeyboardDevice.h"
#include "session/KeyboardService.h"
#include "sys/EventPump.h"
#include "sys/Paths.h"

#include <QTemporaryDir>

#include <memory>

namespace q905::bench {

template <typename Keyboard>
struct KeyboardRig {
  // Declared first, so the folder is removed only after the service is destroyed.
  QTemporaryDir config;
  KeyboardService service;
  // These references come from service, which must therefore stay declared above them.
  Keyboard& keyboard;
  EmulatedController& controller;
  KeyboardModel& model;
  MacroStore& macros;
  DeviceTable& table;
  KeyboardDevice* device = nullptr;

  // The downcast of Emulator() holds because Options gave the service a Keyboard.
  template <typename... KeyboardArgs>
  explicit KeyboardRig(KeyboardArgs... keyboardArgs)
      : service(Options(std::make_unique<Keyboard>(keyboardArgs...))),
        keyboard(static_cast<Keyboard&>(*service.Emulator())),
        controller(*service.EmulatorController()),
        model(service.Model()),
        macros(service.Macros()),
        table(service.Devices()) {
    SetConfigFolderOverride(config.path() + "/");
    service.CreateDevices();
    device = service.Keyboard();
    service.ConnectEvents();
  }
  ~KeyboardRig() {
    service.ReleaseDevices();
    SetConfigFolderOverride({});
  }
  KeyboardRig(const KeyboardRig&) = delete;
  KeyboardRig& operator=(const KeyboardRig&) = delete;

  void Claim() {
    controller.Plug(keyboard);
    while (!device->SettingsLoaded) Pump().PumpMessages(10);
  }

 private:
  // Static because it runs before service exists.
  static KeyboardServiceOptions Options(std::unique_ptr<Keyboard> keyboard) {
    KeyboardServiceOptions options;
    options.emulate = true;
    options.emulatedKeyboard = std::move(keyboard);
    options.ids = KeyboardUsbIds{0x1209, 0x0001};
    return options;
  }
};

}  // namespace q905::bench
