/*
 * Wires an emulated keyboard to a KeyboardDevice, so that a benchmark runs the device code without
 * hardware. The constructor installs the folder and the controller before it makes the device,
 * then connects the events. Claim plugs the keyboard in and pumps events until the settings are
 * loaded. The folder override and the installed controller are shared by the whole process and
 * cleared by the destructor, so two rigs must not overlap.
 */
#pragma once
// What the keyboard benchmarks run on: a keyboard object over an emulated
// keyboard, in a configuration folder of its own, on the Qt event pump.

#include "device/DeviceDiscovery.h"
#include "device/DeviceTable.h"
#include "emulator/EmulatedController.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/KeyboardModel.h"
#include "macro/MacroStore.h"
#include "sys/EventPump.h"
#include "sys/Installed.h"
#include "sys/Paths.h"

#include <QTemporaryDir>

#include <memory>

namespace q905::bench {

template <typename Keyboard>
struct KeyboardRig {
  QTemporaryDir config;
  EmulatedController controller;
  Keyboard keyboard;
  KeyboardModel model;
  MacroStore macros;
  DeviceTable table;
  KeyboardDevice* device = nullptr;

  template <typename... KeyboardArgs>
  explicit KeyboardRig(KeyboardArgs... keyboardArgs) : keyboard(keyboardArgs...) {
    SetConfigFolderOverride(config.path() + "/");
    Installed<HidController>::Install(controller);
    auto made = std::make_unique<KeyboardDevice>(KeyboardUsbIds{0x1209, 0x0001}, model, macros);
    // Taken before the move, after which the table owns the device.
    device = made.get();
    table.Append(std::move(made));
    ConnectDeviceEvents(controller, table);
  }
  ~KeyboardRig() {
    DisconnectDeviceEvents(controller);
    // The device goes while its controller is still installed.
    table.Clear();
    Installed<HidController>::Reset();
    SetConfigFolderOverride({});
  }
  KeyboardRig(const KeyboardRig&) = delete;
  KeyboardRig& operator=(const KeyboardRig&) = delete;

  void Claim() {
    controller.Plug(keyboard);
    while (!device->SettingsLoaded) Pump().PumpMessages(10);
  }
};

}  // namespace q905::bench
