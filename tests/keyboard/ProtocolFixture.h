#pragma once
// The keyboard device against the emulated keyboard on the virtual clock:
// a private configuration folder, the keyboard service over the emulated
// keyboard (not plugged in yet), in-memory repeat settings and windows that
// record what the protocol asks of them.

#include "support/ConfigFolder.h"
#include "device/FirmwareUpdateState.h"
#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/KeyboardUi.h"
#include "session/KeyboardService.h"
#include "support/EmulatedService.h"
#include "sys/Paths.h"
#include "sys/RepeatSettings.h"
#include "sys/VirtualClock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace q905::test {

// The colour and opacity of the last paint call for a key or status light.
struct PaintedItem {
  uint8_t red, green, blue;
  int opacity;
};

class RecordingView : public KeyboardView {
 public:
  void PaintKey(int keyName, uint8_t r, uint8_t g, uint8_t b, int opacity) override {
    // Painting the same key again overwrites its entry, so the map shows the final picture and not
    // the sequence of calls.
    keys[keyName] = {r, g, b, opacity};
  }
  void PaintStatusLed(int index, uint8_t r, uint8_t g, uint8_t b, int opacity) override {
    leds[index] = {r, g, b, opacity};
  }
  void Redraw() override { ++redraws; }
  void ClearKeyMarks() override { ++markClears; }

  std::map<int, PaintedItem> keys;
  std::map<int, PaintedItem> leds;
  int redraws = 0;
  int markClears = 0;
};

class RecordingUi : public KeyboardUi {
 public:
  void EnterBusy() override { ++busyDepth; }
  void LeaveBusy() override { --busyDepth; }
  void PostKeyAction(uint8_t action, DeviceModel&) override { actions.push_back(action); }
  void RefreshPages() override { ++pageRefreshes; }
  void RefreshModeSelector() override { ++modeSelectorRefreshes; }
  void RefreshSettingDisplays() override { ++settingRefreshes; }
  KeyboardView* View() override { return withView ? &view : nullptr; }
  bool IsMainWindowVisible() override { return visible; }
  bool IsMainWindowNormal() override { return visible; }
  bool IsMainWindowForeground() override { return visible; }
  bool IsPopupMenuOpen() override { return popupOpen; }

  int busyDepth = 0;
  std::vector<uint8_t> actions;
  int pageRefreshes = 0;
  int modeSelectorRefreshes = 0;
  int settingRefreshes = 0;
  bool withView = false;
  // Answers the visible, normal and foreground questions alike.
  bool visible = false;
  bool popupOpen = false;
  RecordingView view;
};

class ProtocolTest : public ::testing::Test {
 protected:
  ProtocolTest() {
    GetFirmwareUpdateState() = FirmwareUpdateState{};
    Installed<KeyboardUi>::Install(ui);
    Installed<RepeatSettings>::Install(repeat);
    EXPECT_TRUE(service.CreateDevices());
    device = service.Keyboard();
    service.ConnectEvents();
  }
  ~ProtocolTest() override {
    service.ReleaseDevices();
    Installed<RepeatSettings>::Reset();
    Installed<KeyboardUi>::Reset();
    GetFirmwareUpdateState() = FirmwareUpdateState{};
  }

  // Plugs the keyboard in; the claim runs on the next pass of the pump.
  void PlugAndClaim() {
    controller.Plug(keyboard);
    clock.RunPending();
    // A failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_TRUE(device->IsOpen());
    ASSERT_TRUE(device->SettingsLoaded);
  }

  // The emulated keyboard's memory part as the program's image part.
  template <typename T>
  bool KeyboardHolds(const T& part, int address) const {
    // Compares raw bytes, so T must be laid out exactly as in the keyboard's memory, and address
    // plus its size must stay inside that memory.
    return std::memcmp(keyboard.State().memory.data() + address, &part, sizeof(T)) == 0;
  }
  // The header lies at 0, the user key table at 256 and the action blocks from 768 on.
  bool KeyboardHoldsImage(const KeyboardImage& image) const {
    return KeyboardHolds(image.header, 0) && KeyboardHolds(image.userKeys, 256) && KeyboardHolds(image.blocks, 768);
  }

  // Memory writes since the log was cleared: (address, length) of each.
  std::vector<std::pair<int, int>> MemoryWrites() const {
    // Address and length follow the report id, low byte first: bytes 00 03 00 01 after it give
    // address 768 and length 256.
    std::vector<std::pair<int, int>> writes;
    for (const TransferRecord& r : keyboard.Log())
      if (r.kind == TransferRecord::SetFeature && (r.reportId == 0x42 || r.reportId == 0x44))
        writes.emplace_back(r.bytes[1] | (r.bytes[2] << 8), r.bytes[3] | (r.bytes[4] << 8));
    return writes;
  }
  std::vector<uint8_t> CommandsSince(size_t first) const {
    const auto& all = keyboard.Commands();
    // The start is capped at the number of commands, so a count that is too large gives an empty
    // list instead of an iterator past the end.
    return std::vector<uint8_t>(all.begin() + long(std::min(first, all.size())), all.end());
  }

  test::ConfigFolder config;
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  MemoryRepeatSettings repeat;
  RecordingUi ui;
  KeyboardService service{EmulatedService()};
  EmulatedController& controller = *service.EmulatorController();
  EmulatedKeyboard& keyboard = *service.Emulator();
  KeyboardModel& model = service.Model();
  MacroStore& macros = service.Macros();
  DeviceTable& table = service.Devices();
  KeyboardDevice* device = nullptr;
};

}  // namespace q905::test
