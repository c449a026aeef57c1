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
  Q905Device target;
  RecordingProgress progress;
};

TEST_F(FirmwareSafetyTest, SyntheticImageIsRefusedHoweverItArrives) {
  InstallUnlockFile();
  // As the built-in, as a chosen HEX file and as raw data: the tag stays.
  FirmwareImage fromFile;
  ASSERT_TRUE(
      LoadFirmwareFileFor(target, fromFile, WriteHexFile(kBuiltInFirmwareName, SyntheticFirmwareImage())).accepted);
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
  // A malformed file is refused, and the refusal says why.
  ASSERT_TRUE(q905::test::ConfigFolder::Write(firmwareDir.path() + "/unlock", "06 01 02\n"));
  const FirmwareRunResult malformed = RunFirmwareUpdate(target, UntaggedImage(), progress);
  EXPECT_FALSE(malformed.started);
  EXPECT_EQ(malformed.refusal.toStdString(), "the installed unlock file is refused (line 1: not 8 bytes)");
  ASSERT_TRUE(q905::test::ConfigFolder::Write(firmwareDir.path() + "/unlock", QByteArray(5000, '#')));
  EXPECT_TRUE(RunFirmwareUpdate(target, UntaggedImage(), progress).refusal.contains("larger than 4096 bytes"));
  EXPECT_EQ(hid->sent, 0);
}

TEST_F(FirmwareSafetyTest, InstalledUnlockSequenceLetsAPackagersImageThrough) {
  InstallUnlockFile();
  const FirmwareRunResult result = RunFirmwareUpdate(target, UntaggedImage(), progress);
  ASSERT_TRUE(result.started);
  EXPECT_TRUE(progress.Showed(TextId::FirmwareRebooting));
  EXPECT_GT(hid->sent, 9);
}

TEST_F(FirmwareSafetyTest, NoBuiltInImageWithoutTheInstalledFile) {
  EXPECT_TRUE(FindBuiltInImage(target).fileName.isEmpty());
  // The synthetic image never counts as a real keyboard's built-in image, and
  // an installed file is taken only when it passes the checks.
  ASSERT_TRUE(q905::test::ConfigFolder::Write(firmwareDir.path() + "/" + kBuiltInFirmwareName, ":00000001FF\n"));
  EXPECT_EQ(FindBuiltInImage(target).version, -1);
}

// Every line is a whole report 6 of eight bytes, or the file is refused
// with the line that is wrong.
TEST(UnlockSequenceTest, NineReportSixLinesOfEightBytesOrARefusalWithItsReason) {
  QByteArray text;
  for (int row = 0; row < 9; ++row)
    text += "06" + QByteArray::number(row, 16).rightJustified(2, '0') + "0203040506 07\r\n";
  const std::optional<UnlockSequence> sequence = ParseUnlockSequence("# made by hand\n\n" + text, 6);
  ASSERT_TRUE(sequence);
  EXPECT_EQ((*sequence)[8][1], 8);
  EXPECT_EQ((*sequence)[8][7], 7);

  const QByteArray eight = text.left(text.lastIndexOf("\r\n06") + 2);  // the first eight lines
  const struct {
    QByteArray text;
    const char* reason;
  } refused[] = {
      {text + "0600000000000000\n", "line 10: more than 9 reports"},
      {eight, "8 reports instead of 9"},
      {eight + "4000000000000000\n", "line 9: not a report 6"},  // a memory request, not an unlock report
      {eight + "06000000000000\n", "line 9: not 8 bytes"},
      {eight + "060000000000000000\n", "line 9: not 8 bytes"},
      {eight + "06+1000000000000\n", "line 9: not hexadecimal"},
      {eight + "06 0x 00 00 00 00 00 00\n", "line 9: not hexadecimal"},
      {"zz", "line 1: not 8 bytes"},
  };
  for (const auto& c : refused) {
    QString why;
    EXPECT_FALSE(ParseUnlockSequence(c.text, 6, &why)) << c.reason;
    EXPECT_EQ(why.toStdString(), c.reason);
  }
}

}  // namespace
}  // namespace q905::testing
