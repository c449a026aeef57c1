#pragma once
// Shared set-up of the update tests: the virtual clock, an emulated
// controller with the emulated keyboard claimed by a keyboard model, the
// emulator's firmware provisions installed, and HEX files made from images.

#include "support/ConfigFolder.h"
#include "device/Q905Device.h"
#include "device/FirmwareUpdateState.h"
#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "emulator/SyntheticFirmware.h"
#include "sys/VirtualClock.h"
#include "update/BuiltInFirmware.h"
#include "update/FirmwareOffers.h"
#include "update/FirmwareService.h"
#include "update/HexText.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905::testing {

// Records the progress and every status text shown.
struct RecordingProgress : FirmwareProgress {
  std::vector<TextId> statuses;
  std::vector<int> positions;
  int maximum = -1;
  int completed = 0;
  void SetProgress(int min, int max, int pos) override { maximum = max; }
  void SetProgressPosition(int position) override { positions.push_back(position); }
  void CompleteProgress() override { ++completed; }
  void ShowStatus(TextId text) override { statuses.push_back(text); }
  bool Showed(TextId text) const { return std::find(statuses.begin(), statuses.end(), text) != statuses.end(); }
};

class UpdateFixture : public ::testing::Test {
 protected:
  UpdateFixture() {
    GetFirmwareUpdateState() = FirmwareUpdateState{};
    SetFirmwareFolderOverride(firmwareDir.path());
    emulated.unlock = EmulatedUnlockSequence();
    emulated.image = SyntheticFirmwareImage();
    keyboard.faults.answerDelayMs = 1;
    // The device re-claims at device changes, as the program's discovery does.
    controller.SetOnDeviceChange([this] { device.RefreshClaim(); });
  }
  ~UpdateFixture() override {
    SetFirmwareFolderOverride(QString());
    GetFirmwareUpdateState() = FirmwareUpdateState{};
  }

  void Claim() {
    controller.Plug(keyboard);
    clock.RunPending();
    ASSERT_TRUE(device.IsOpen());
  }
  // Writes the bytes as a HEX file of that name in a private folder.
  QString WriteHexFile(const QString& name, const std::vector<uint8_t>& raw) {
    const QString path = files.path() + "/" + name;
    EXPECT_TRUE(q905::test::ConfigFolder::Write(path, ToHex(raw)));
    return path;
  }
  // The synthetic image as loaded from its HEX file.
  FirmwareImage SyntheticImage() {
    FirmwareImage image;
    EXPECT_TRUE(
        LoadFirmwareImage(image, WriteHexFile(kBuiltInFirmwareName, SyntheticFirmwareImage()), nullptr, nullptr, 0));
    return image;
  }

  q905::test::ConfigFolder config;
  QTemporaryDir firmwareDir;
  QTemporaryDir files;
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  EmulatedController controller;
  ScopedInstall<HidController> controllerInstall{controller};
  EmulatedFirmware emulated;
  ScopedInstall<EmulatedFirmware> emulatedInstall{emulated};
  InstalledFirmwareSource source;
  ScopedInstall<BuiltInFirmwareSource> sourceInstall{source};
  EmulatedKeyboard keyboard;
  Q905Device device;
};

}  // namespace q905::testing
