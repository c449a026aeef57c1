#pragma once
// Shared set-up of the device tests: a virtual clock as the event pump, an
// empty configuration folder, an emulated controller installed as the HID
// controller and a recording device shell.

#include "support/ConfigFolder.h"
#include "device/Q905Device.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceShell.h"
#include "session/DeviceReactions.h"
#include "device/DeviceTable.h"
#include "device/FirmwareUpdateState.h"
#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "sys/Paths.h"
#include "sys/VirtualClock.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905::testing {

// The device reactions and the device shell in one, recording their calls.
class RecordingShell : public DeviceReactions, public DeviceShell {
 public:
  QStringList calls;
  bool started = true;

  bool IsStarted() override { return started; }
  void ShowPlainMessage(const QString& text) override { calls << "message " + text; }
  void SetTrayConnected(bool connected) override { calls << QString("tray %1").arg(connected); }
  bool SelectDevice(DeviceTable& table, int index, bool force) override {
    const bool ok = DeviceReactions::SelectDevice(table, index, force);
    calls << QString("select %1 %2").arg(index).arg(ok);
    return ok;
  }
  void RefreshDeviceCaptions() override { calls << "captions"; }
  void ShowMainWindowAtFirstDevice() override { calls << "show main"; }
  void CloseMainWindow() override { calls << "close main"; }
  void SetGameSwitching(bool on, bool remember) override { calls << QString("game %1 %2").arg(on).arg(remember); }
  void RecountFirmwareOffers() override { calls << "recount"; }
  void RefreshLightSyncDevices(int mask) override { calls << QString("lightsync %1").arg(mask); }
  void SendTickCount(DeviceTable& table, int index) override {
    calls << QString("tick %1").arg(index);
    DeviceReactions::SendTickCount(table, index);
  }
};

// The keyboard model with counters on the hooks the tests watch.
class CountingKeyboard : public Q905Device {
 public:
  using Q905Device::Q905Device;
  int claimed = 0;
  int lost = 0;
  int selected = 0;
  int shown = 0;
  void OnDeviceClaimed() override {
    ++claimed;
    Q905Device::OnDeviceClaimed();
  }
  void OnDeviceLost() override { ++lost; }
  void OnProfileSelected(int index) override { ++selected; }
  void OnPageShown(int index) override { ++shown; }
};

class DeviceFixture : public ::testing::Test {
 protected:
  DeviceFixture() {
    // The members are already built when this body runs, and the destructor body uninstalls them
    // while they still exist.
    Installed<HidController>::Install(controller);
    Installed<DeviceShell>::Install(shell);
    GetFirmwareUpdateState() = FirmwareUpdateState{};
  }
  ~DeviceFixture() override {
    GetFirmwareUpdateState() = FirmwareUpdateState{};
    Installed<DeviceShell>::Reset();
    Installed<HidController>::Reset();
  }

  // Plugs the keyboard in and lets the device claim it.
  void PlugAndClaim(DeviceModel& device, EmulatedDevice& hardware) {
    controller.Plug(hardware);
    clock.RunPending();
    ASSERT_EQ(device.RefreshClaim(), 1);
    ASSERT_TRUE(device.IsOpen());
  }

  // Declared first because the keyboard below takes its USB ids from the settings in this folder
  // when it is built.
  q905::test::ConfigFolder config;
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  RecordingShell shell;
  EmulatedController controller;
  EmulatedKeyboard keyboard;
};

}  // namespace q905::testing
