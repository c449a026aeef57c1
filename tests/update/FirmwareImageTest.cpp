// The HEX reader, the name parse, the image sum and the layout checks.

#include "update/FirmwareLayout.h"
#include "UpdateFixture.h"

namespace q905::testing {
namespace {

// Exercises the path a firmware file takes before anything is sent: its name is parsed, its text
// or raw bytes are placed in a FirmwareImage, and the image's layout is checked against a model
// name and version. The first tests take these steps one at a time, and the last runs them
// together through LoadFirmwareFileFor, which also compares the name with the contents. A packet's
// header and sum are checked on their own. No test here plugs the keyboard in, because the steps
// need only bytes, names and the unopened device object.
class FirmwareImageTest : public UpdateFixture {};

TEST_F(FirmwareImageTest, BuiltInNameGivesVersionAndSum) {
  int version = 0;
  int sum = 0;
  ASSERT_TRUE(device.ParseFirmwareFileName(kBuiltInFirmwareName, version, sum));
  EXPECT_EQ(version, 0x0104);
  EXPECT_EQ(sum, 0x6954);
  // Both fields are read as hexadecimal, so "0104" gives 0x0104. The name parser takes the
  // mixed-case ".Hex" that LoadFirmwareImage refuses in the next test, so a name that parses is no
  // promise that its file loads.
  ASSERT_TRUE(device.ParseFirmwareFileName("DX-6170-QB2291F-220124-2.00-0104-6954.Hex", version, sum));
  EXPECT_EQ(version, 0x0104);
  EXPECT_FALSE(device.ParseFirmwareFileName("firmware.hex", version, sum));
}

TEST_F(FirmwareImageTest, ExtensionMustBeLowerOrUpperHex) {
  const std::vector<uint8_t> raw = {1, 2, 3};
  struct Case {
    const char* name;
    bool loads;
  };
  for (const Case& c : {Case{"DX-6170-QB2291F-220124-2.00-0104-6954.hex", true},
                        Case{"DX-6170-QB2291F-220124-2.00-0104-6954.HEX", true},
                        Case{"DX-6170-QB2291F-220124-2.00-0104-6954.Hex", false}, Case{"image.bin", false}}) {
    FirmwareImage image;
    EXPECT_EQ(LoadFirmwareImage(image, WriteHexFile(c.name, raw), nullptr, nullptr, 0), c.loads) << c.name;
  }
}

TEST_F(FirmwareImageTest, ReaderFillsWithFFAndSumsAllBytes) {
  FirmwareImage image;
  // Carriage returns dropped, a last line without line feed counted, other record types skipped.
  const QString path = files.path() + "/a.hex";
  ASSERT_TRUE(
      q905::test::ConfigFolder::Write(path, ":0300100001020AE0\r\n:020000040000FA\n:02FFFE00ABCD89\n:00000001FF"));
  ASSERT_TRUE(LoadFirmwareImage(image, path, nullptr, nullptr, 0));
  EXPECT_EQ(image.bytes[0x10], 1);
  EXPECT_EQ(image.bytes[0x12], 0x0A);
  EXPECT_EQ(image.bytes[0x13], 0xFF);
  EXPECT_EQ(image.bytes[0xFFFF], 0xCD);
  uint32_t expected = 0;
  for (uint8_t b : image.bytes) expected += b;
  EXPECT_EQ(image.sum, static_cast<uint16_t>(expected));
}

TEST_F(FirmwareImageTest, DamagedLinesRejectTheFile) {
  const QStringList bad[] = {
      {":0300100001020AE1"},                 // byte sum 1 modulo 256
      {"0300100001020AE0"},                  // no colon
      {":0300100001020AEG"},                 // not a hexadecimal digit
      {":0300100001020AE"},                  // half a byte
      {":03FFFE00010203FA"},                 // data past 0xFFFF
      {":" + QString(256, '0')},             // longer than the line buffer
      {":0300100001020A00E0"},               // a byte after the data, the sum still right
      {":00000001FF", ":0300100001020AE0"},  // a record after the end of file
      {":00000001FF", ":00000001FF"},
  };
  for (const QStringList& lines : bad) {
    FirmwareImage image;
    EXPECT_FALSE(LoadFirmwareImage(image, "x.hex", &lines, nullptr, 0)) << lines.first().left(40).toStdString();
  }
}

TEST_F(FirmwareImageTest, RawImageIsPlacedAtZero) {
  FirmwareImage image;
  const std::vector<uint8_t> raw = SyntheticFirmwareImage();
  ASSERT_TRUE(LoadFirmwareImage(image, kBuiltInFirmwareName, nullptr, raw.data(), raw.size()));
  EXPECT_EQ(image.sum, kSyntheticFirmwareSum);
  EXPECT_EQ(image.bytes[kSyntheticFirmwareSize], 0xFF);
  EXPECT_TRUE(CheckFirmwareImage(image, "DX-6170-QB2291F", 0x0104));
  EXPECT_FALSE(CheckFirmwareImage(image, "DX-6170-QB2291F", 0x0103));
  EXPECT_FALSE(CheckFirmwareImage(image, "DX-6170-QB2291G", 0x0104));
  // Neither length is the one raw really has, so the verdict has to come from the length argument:
  // both 0 and 0x10000 are refused.
  EXPECT_FALSE(LoadFirmwareImage(image, kBuiltInFirmwareName, nullptr, raw.data(), 0));
  EXPECT_FALSE(LoadFirmwareImage(image, kBuiltInFirmwareName, nullptr, raw.data(), 0x10000));
}

TEST_F(FirmwareImageTest, LayoutChecksEndAddressRegionSumAndSignature) {
  const FirmwareImage good = SyntheticImage();
  ASSERT_TRUE(CheckFirmwareImage(good, "DX-6170-QB2291F", 0x0104));
  // Moves the end address, low byte first, then stores a fresh region sum in the four bytes at
  // 0x8000. With a matching sum, the end address alone decides the verdict. For 0xF3FF, byte
  // 0x8004 becomes FF and 0x8005 becomes F3; that end passes, while 0xF400 does not.
  const auto withEnd = [&](uint32_t end) {
    FirmwareImage image = good;
    image.bytes[0x8004] = static_cast<uint8_t>(end);
    image.bytes[0x8005] = static_cast<uint8_t>(end >> 8);
    const uint32_t sum = FirmwareRegionSum(image, std::min<uint32_t>(end, 0xFFFF));
    for (int i = 0; i < 4; ++i) image.bytes[0x8000 + i] = static_cast<uint8_t>(sum >> (8 * i));
    return CheckFirmwareImage(image, "DX-6170-QB2291F", 0x0104);
  };
  EXPECT_FALSE(withEnd(0x8000));
  EXPECT_FALSE(withEnd(0xF400));
  EXPECT_TRUE(withEnd(0xF3FF));
  EXPECT_TRUE(withEnd(0x8100));

  FirmwareImage damaged = good;
  // One bit changes and the stored region sum stays as it was, so the two no longer agree.
  damaged.bytes[0x9000] ^= 0x10;
  EXPECT_FALSE(CheckFirmwareImage(damaged, "DX-6170-QB2291F", 0x0104));
  damaged = good;
  damaged.bytes[0x8026] = 0;
  EXPECT_FALSE(CheckFirmwareImage(damaged, "DX-6170-QB2291F", 0x0104));
}

TEST_F(FirmwareImageTest, PacketCarriesItsSum) {
  const uint8_t data[3] = {9, 8, 7};
  const FirmwarePacket packet = FirmwarePacket::Request(5, firmware_command::Write, 0x8080, data, 3);
  EXPECT_EQ(packet.bytes[0], 5);
  EXPECT_EQ(packet.bytes[3], 0x80);
  EXPECT_EQ(packet.bytes[4], 0x80);
  EXPECT_EQ(packet.Length(), 3);
  // The header counts towards the sum along with the data: the total is 418, or 0x1A2, of which
  // the byte 0xA2 is kept.
  EXPECT_EQ(packet.StoredSum(), static_cast<uint8_t>(5 + 0x82 + 0x80 + 0x80 + 3 + 9 + 8 + 7));
  EXPECT_EQ(FirmwarePacket::Request(5, firmware_command::Restart, 0, nullptr, 0).Status(), 50);
}

TEST_F(FirmwareImageTest, FileVerdictsForTheKeyboard) {
  FirmwareImage image;
  EXPECT_TRUE(
      LoadFirmwareFileFor(device, image, WriteHexFile(kBuiltInFirmwareName, SyntheticFirmwareImage())).accepted);
  // The name's sum differs from the image's.
  const FirmwareFileVerdict wrongSum = LoadFirmwareFileFor(
      device, image, WriteHexFile("DX-6170-QB2291F-220124-2.00-0104-6955.hex", SyntheticFirmwareImage()));
  EXPECT_FALSE(wrongSum.accepted);
  EXPECT_EQ(wrongSum.imageSum, 0x6954);
  // The name's version differs from the version text.
  std::vector<uint8_t> older = SyntheticFirmwareImage(0x0103);
  EXPECT_FALSE(
      LoadFirmwareFileFor(device, image, WriteHexFile("DX-6170-QB2291F-220124-2.00-0104-6954.hex", older)).accepted);
}

}  // namespace
}  // namespace q905::testing
