// What may reach a keyboard that is not the emulator: nothing with the
// synthetic tag, and nothing without an installed unlock sequence.

#include "device/FirmwareMarker.h"
#include "UpdateFixture.h"

namespace q905::testing {
namespace {

// A HID device that is not emulated, as hidraw presents one: it forwards
// to a keyboard model held outside any controller and logs every transfer.
class ForeignHid : public PlatformHidDevice {
 public:
  explicit ForeignHid(EmulatedKeyboard& model) : model_(model) {}
  HidAttributes Attributes() const override { return model_.Identity().attributes; }
  HidCaps Caps() const override { return CapsFromCollection(model_.Collections().front()); }
  std::vector<uint8_t> ValueCapsReportIds(HidReportType type) const override {
    return model_.Collections().front().ValueReportIds(type);
  }
  QString ProductName() const override { return "V-RWQ905"; }
  int WriteOutputReport(const uint8_t* data, size_t length) override {
    ++sent;
    return static_cast<int>(length);
  }
  bool GetFeature(uint8_t* buffer, size_t length) override { return model_.GetFeature(buffer, length); }
  bool SetFeature(const uint8_t* buffer, size_t length) override {
    ++sent;
    return model_.SetFeature(buffer, length);
  }
  int sent = 0;

 private:
  EmulatedKeyboard& model_;
};

class ForeignController : public HidController {
 public:
  void Add(HidDeviceRef device) { AddDevice(std::move(device)); }
};

class FirmwareSafetyTest : public UpdateFixture {
 protected:
  FirmwareSafetyTest() {
    foreignInstall.emplace(foreign);
    hid = std::make_shared<ForeignHid>(model);
    foreign.Add(hid);
    EXPECT_EQ(target.RefreshClaim(), 1);
    EXPECT_TRUE(target.IsOpen());
    EXPECT_FALSE(target.HidDevice->IsEmulated());
  }
  ~FirmwareSafetyTest() override { target.HidDevice.reset(); }

  void InstallUnlockFile() {
    QByteArray text = "# test sequence\n";
    for (const auto& report : EmulatedUnlockSequence()) {
      for (uint8_t byte : report) text += QByteArray::number(byte, 16).rightJustified(2, '0') + ' ';
      text += '\n';
    }
    ASSERT_TRUE(q905::test::ConfigFolder::Write(firmwareDir.path() + "/unlock", text));
  }
  // The synthetic image with its tag wiped, standing for a packager's image.
  FirmwareImage UntaggedImage() {
    FirmwareImage image = SyntheticImage();
    std::fill_n(image.bytes.begin() + kSyntheticFirmwareTagAddress, kSyntheticFirmwareTag.size(), uint8_t{0xFF});
    return image;
  }

  EmulatedKeyboard model;
  ForeignController foreign;
  std::optional<ScopedInstall<HidController>> foreignInstall;
  std::shared_ptr<ForeignHid> hid;
  TClassDevice6170 target;
  RecordingProgress progress;
};

TEST_F(FirmwareSafetyTest, SyntheticImageIsRefusedHoweverItArrives) {
  InstallUnlockFile();
  // As the built-in, as a chosen HEX file and as raw data: the tag stays.
  FirmwareImage fromFile;
  ASSERT_TRUE(LoadFirmwareFileFor(target, fromFile, WriteHexFile(kBuiltInFirmwareName, SyntheticFirmwareImage())).accepted);
  FirmwareImage fromRaw;
  const std::vector<uint8_t> raw = SyntheticFirmwareImage();
  ASSERT_TRUE(LoadFirmwareImage(fromRaw, kBuiltInFirmwareName, nullptr, raw.data(), raw.size()));
  for (const FirmwareImage* image : {&fromFile, &fromRaw}) {
    const FirmwareRunResult result = RunFirmwareUpdate(target, *image, progress);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.refusal, kSyntheticImageRefused);
  }
  EXPECT_EQ(hid->sent, 0);
  EXPECT_TRUE(progress.statuses.empty());
  EXPECT_FALSE(GetFirmwareUpdateState().updateInProgress);
}

TEST_F(FirmwareSafetyTest, NothingIsSentWithoutAnInstalledUnlockSequence) {
  const FirmwareRunResult result = RunFirmwareUpdate(target, UntaggedImage(), progress);
  EXPECT_FALSE(result.started);
  EXPECT_EQ(result.refusal, kUnlockNotInstalled);
  // A malformed file counts as none.
  ASSERT_TRUE(q905::test::ConfigFolder::Write(firmwareDir.path() + "/unlock", "06 01 02\n"));
  EXPECT_FALSE(RunFirmwareUpdate(target, UntaggedImage(), progress).started);
  EXPECT_EQ(hid->sent, 0);
}

TEST_F(FirmwareSafetyTest, InstalledUnlockSequenceLetsAPackagersImageThrough) {
  InstallUnlockFile();
  const FirmwareRunResult result = RunFirmwareUpdate(target, UntaggedImage(), progress);
  ASSERT_TRUE(result.started);
  EXPECT_TRUE(progress.Showed(firmware_text::Rebooting));
  EXPECT_GT(hid->sent, 9);
}

TEST_F(FirmwareSafetyTest, NoBuiltInImageWithoutTheInstalledFile) {
  EXPECT_EQ(target.FirmwareVersion, -1);
  EXPECT_TRUE(target.FirmwareFileName.isEmpty());
  // The synthetic image never counts as a real keyboard's built-in image, and
  // an installed file is taken only when it passes the checks.
  ASSERT_TRUE(q905::test::ConfigFolder::Write(firmwareDir.path() + "/" + kBuiltInFirmwareName, ":00000001FF\n"));
  target.LoadBuiltInFirmwareInfo();
  EXPECT_EQ(target.FirmwareVersion, -1);
}

TEST(UnlockSequenceTest, ParsesNineLinesOfEightBytes) {
  QByteArray text;
  for (int row = 0; row < 9; ++row) text += "06" + QByteArray::number(row, 16).rightJustified(2, '0') + "0203040506 07\r\n";
  const std::optional<UnlockSequence> sequence = ParseUnlockSequence(text);
  ASSERT_TRUE(sequence);
  EXPECT_EQ((*sequence)[8][1], 8);
  EXPECT_EQ((*sequence)[8][7], 7);
  EXPECT_FALSE(ParseUnlockSequence(text + "0600000000000000\n"));
  EXPECT_FALSE(ParseUnlockSequence(text.left(text.size() - 20)));
  EXPECT_FALSE(ParseUnlockSequence("zz"));
}

}  // namespace
}  // namespace q905::testing
