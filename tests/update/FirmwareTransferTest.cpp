// The whole firmware update against the emulated keyboard, on the virtual clock.

#include <optional>

#include "UpdateFixture.h"

namespace q905::testing {
namespace {

// Runs complete firmware updates against the emulated keyboard and judges them from both ends: the
// status texts and progress the program showed, and the flash, version and transfer log the
// keyboard kept. Claim has to come first, since it plugs the keyboard in and lets the pending
// device change open the device. Tests then set a fault, a hook or a quit and start the update.
// Time is the fixture's virtual clock, so the long restart limit passes without real waiting. The
// update state is shared by the whole program, so several tests also check that it is cleared
// afterwards.
class FirmwareTransferTest : public UpdateFixture {
 protected:
  FirmwareRunResult Update() {
    const FirmwareImage image = SyntheticImage();
    return RunFirmwareUpdate(device, image, progress);
  }
  // Compares only the range the update sends, from 0x8000 up to and including
  // kSyntheticFirmwareEnd, hence the + 1.
  bool FlashHoldsImage() {
    const std::vector<uint8_t> image = SyntheticFirmwareImage();
    return std::equal(image.begin() + 0x8000, image.begin() + kSyntheticFirmwareEnd + 1,
                      keyboard.Flash().begin() + 0x8000);
  }
  // Counts over the keyboard's whole log, so a second update in the same test would add to the
  // figure.
  int FeatureSets(uint8_t reportId) {
    return static_cast<int>(std::count_if(keyboard.Log().begin(), keyboard.Log().end(), [&](const TransferRecord& r) {
      return r.kind == TransferRecord::SetFeature && r.reportId == reportId;
    }));
  }
  RecordingProgress progress;
};

TEST_F(FirmwareTransferTest, FullUpdateWritesTheFlashAndTheKeyboardComesBackNewer) {
  Claim();
  ASSERT_EQ(device.DeviceVersion, 0x0103);
  const uint64_t before = device.HidDevice->Identity();
  const FirmwareRunResult result = Update();
  ASSERT_TRUE(result.started);
  EXPECT_EQ(result.statusText, TextId::FirmwareSuccess);
  EXPECT_EQ(progress.statuses,
            (std::vector<TextId>{TextId::FirmwareInitialising, TextId::FirmwareWriting, TextId::FirmwareVerifying,
                                 TextId::FirmwareRebooting, TextId::FirmwareSuccess}));
  EXPECT_TRUE(FlashHoldsImage());
  ASSERT_TRUE(device.IsOpen());
  EXPECT_NE(device.HidDevice->Identity(), before);
  EXPECT_EQ(device.DeviceVersion, 0x0104);
  EXPECT_TRUE(device.Compatible);
  EXPECT_FALSE(GetFirmwareUpdateState().updateInProgress);
  EXPECT_FALSE(GetFirmwareUpdateState().transferActive);

  // Unlock, enter, prepare, 180 writes, 180 verifies, restart.
  const int packets = (kSyntheticFirmwareEnd - 0x8000 + 1) / 128;
  EXPECT_EQ(FeatureSets(6), 9);
  EXPECT_EQ(FeatureSets(5), 2 + 2 * packets + 1);
  // Progress at every whole KB, then completed once per pass.
  EXPECT_EQ(progress.maximum, packets * 128);
  EXPECT_EQ(progress.positions.front(), 1024);
  EXPECT_EQ(progress.completed, 2);
}

TEST_F(FirmwareTransferTest, OrdinaryTransfersAreRefusedWhileTheFirmwareIsSent) {
  Claim();
  bool refused = false;
  // The hook runs inside the update's own transfer, the one moment when an ordinary request is
  // certain to collide with it. It removes itself after the first call. As refused starts out
  // false, the test also fails if the hook never runs.
  keyboard.SetFeatureSetHook(5, [&](const uint8_t*, size_t) {
    uint8_t byte = 0;
    refused = !device.GetFeatureReport(0x16, &byte, 1);
    keyboard.SetFeatureSetHook(5, {});
    return false;
  });
  Update();
  EXPECT_TRUE(refused);
}

TEST_F(FirmwareTransferTest, VerifyDifferenceGivesThreeAndValidationFailed) {
  Claim();
  keyboard.firmwareFaults.verifyMismatch = true;
  const FirmwareImage image = SyntheticImage();
  GetFirmwareUpdateState().transferActive = true;
  FirmwareUpdater updater(device, image, emulated.unlock, progress);
  ASSERT_EQ(updater.Enter(), 0);
  const uint8_t* data = image.bytes.data() + 0x8000;
  EXPECT_EQ(updater.Transfer(FirmwarePacket::Request(0, firmware_command::Verify, 0x8000, data, 128)), 3);

  const FirmwareRunResult result = Update();
  EXPECT_EQ(result.statusText, TextId::FirmwareVerifyFailed);
  EXPECT_EQ(std::count(progress.statuses.begin(), progress.statuses.end(), TextId::FirmwareVerifyFailed), 5);
  EXPECT_FALSE(progress.Showed(TextId::FirmwareRebooting));
}

TEST_F(FirmwareTransferTest, KeyboardThatNeverLeavesGivesRestartFailedAfterTheLimit) {
  Claim();
  keyboard.firmwareFaults.neverDisappear = true;
  const uint64_t start = clock.Elapsed();
  EXPECT_EQ(Update().statusText, TextId::FirmwareRestartFailed);
  EXPECT_GE(clock.Elapsed() - start, 60000u);
  EXPECT_LT(clock.Elapsed() - start, 70000u);
}

// The program quits (tray Exit, a Destroy) as a status text appears.
struct QuittingProgress : RecordingProgress {
  std::optional<TextId> quitAt;
  void ShowStatus(TextId text) override {
    RecordingProgress::ShowStatus(text);
    if (text == quitAt) Pump().SetTerminating(true);
  }
};

TEST_F(FirmwareTransferTest, AQuitStopsTheUpdateAtOnceAndBootsOnlyAVerifiedImage) {
  struct Case {
    TextId quitAt;
    bool restarted;  // the keyboard left firmware mode with the new image
    int writes;      // write packets it took
  };
  const int packets = (kSyntheticFirmwareEnd - 0x8000 + 1) / 128;
  for (const Case& c : {Case{TextId::FirmwareWriting, false, 0}, Case{TextId::FirmwareVerifying, false, packets},
                        Case{TextId::FirmwareRebooting, true, packets}}) {
    keyboard.State().version = 0x0103;
    keyboard.SetVersionNumber(0x0103);
    Claim();
    clock.SetTerminating(false);
    const int writesBefore = keyboard.FirmwareWrites();
    QuittingProgress quitting;
    quitting.quitAt = c.quitAt;
    const FirmwareImage image = SyntheticImage();
    const uint64_t start = clock.Elapsed();
    const FirmwareRunResult result = RunFirmwareUpdate(device, image, quitting);
    EXPECT_TRUE(result.started) << TextIndex(c.quitAt);
    EXPECT_LT(clock.Elapsed() - start, 1000u) << TextIndex(c.quitAt);
    EXPECT_EQ(keyboard.FirmwareWrites() - writesBefore, c.writes) << TextIndex(c.quitAt);
    EXPECT_EQ(keyboard.InFirmwareMode(), !c.restarted) << TextIndex(c.quitAt);
    EXPECT_EQ(keyboard.State().version, c.restarted ? 0x0104 : 0x0103) << TextIndex(c.quitAt);
    EXPECT_NE(result.statusText, TextId::FirmwareSuccess) << TextIndex(c.quitAt);
    EXPECT_FALSE(GetFirmwareUpdateState().updateInProgress) << TextIndex(c.quitAt);
    // Let the restart's departure and return run out before the next case.
    clock.SetTerminating(false);
    clock.Advance(1000);
    controller.Unplug(keyboard);
    clock.RunPending();
  }
}

TEST_F(FirmwareTransferTest, WriteFailureIsFollowedByASuccessfulAttempt) {
  Claim();
  keyboard.firmwareFaults.failAfterWrites = 50;
  EXPECT_EQ(Update().statusText, TextId::FirmwareSuccess);
  EXPECT_EQ(progress.statuses,
            (std::vector<TextId>{TextId::FirmwareInitialising, TextId::FirmwareWriting, TextId::FirmwareWriteFailed,
                                 TextId::FirmwareWriting, TextId::FirmwareVerifying, TextId::FirmwareRebooting,
                                 TextId::FirmwareSuccess}));
  EXPECT_TRUE(FlashHoldsImage());
  // Entered once only.
  EXPECT_EQ(FeatureSets(6), 9);
}

TEST_F(FirmwareTransferTest, FaultsOfEnterAndAnswersEndInInitialFailed) {
  struct Case {
    const char* name;
    void (*set)(EmulatedKeyboard&);
  };
  for (const Case& c :
       {Case{"no enter answer", [](EmulatedKeyboard& k) { k.firmwareFaults.noEnterAnswer = true; }},
        Case{"wrong answer sum", [](EmulatedKeyboard& k) { k.firmwareFaults.wrongAnswerSum = true; }}}) {
    keyboard.firmwareFaults = FirmwareFaults{};
    c.set(keyboard);
    Claim();
    RecordingProgress seen;
    const FirmwareImage image = SyntheticImage();
    EXPECT_EQ(RunFirmwareUpdate(device, image, seen).statusText, TextId::FirmwareInitFailed) << c.name;
    EXPECT_EQ(std::count(seen.statuses.begin(), seen.statuses.end(), TextId::FirmwareInitFailed), 5) << c.name;
    controller.Unplug(keyboard);
    clock.RunPending();
  }
}

TEST_F(FirmwareTransferTest, WrongUnlockSequenceDoesNotEnter) {
  Claim();
  emulated.unlock[4][3] ^= 0xFF;
  EXPECT_EQ(Update().statusText, TextId::FirmwareInitFailed);
  EXPECT_FALSE(keyboard.InFirmwareMode());
}

TEST_F(FirmwareTransferTest, UnplugDuringTheWriteEndsTheUpdate) {
  Claim();
  keyboard.faults.removeAfterTransfers = keyboard.TransferCount() + 100;
  const FirmwareRunResult result = Update();
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.statusText, TextId::FirmwareWriteFailed);
  EXPECT_FALSE(GetFirmwareUpdateState().transferActive);
  EXPECT_FALSE(device.IsOpen());
}

TEST_F(FirmwareTransferTest, BadFlashComesBackIncompatibleUntilAGoodImageIsWritten) {
  Claim();
  FirmwareImage broken = SyntheticImage();
  broken.bytes[0x9000] ^= 0x01;  // the region sum no longer matches
  EXPECT_EQ(RunFirmwareUpdate(device, broken, progress).statusText, TextId::FirmwareSuccess);
  ASSERT_TRUE(device.IsOpen());
  EXPECT_FALSE(device.Compatible);
  EXPECT_EQ(Update().statusText, TextId::FirmwareSuccess);
  EXPECT_TRUE(device.Compatible);
  EXPECT_EQ(device.DeviceVersion, 0x0104);
}

TEST_F(FirmwareTransferTest, EmulatedKeyboardGetsTheSyntheticBuiltInImage) {
  Claim();
  FirmwareOffers offers;
  const FirmwareOffer& offer = offers.Of(device);
  EXPECT_EQ(offer.builtIn.version, 0x0104);
  EXPECT_EQ(offer.builtIn.fileName, kBuiltInFirmwareName);
  EXPECT_EQ(DescribeOffer(device, offer), "Q905(Q905 F/W file, V: 1.04)");
  FirmwareImage image;
  const FirmwareFileVerdict verdict = LoadBuiltInFirmwareFor(device, offer.builtIn, image);
  EXPECT_TRUE(verdict.accepted) << verdict.reason.toStdString();
  EXPECT_EQ(image.sum, 0x6954);
}

}  // namespace
}  // namespace q905::testing
