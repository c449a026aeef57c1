// q905ctl firmware check and update against the emulated keyboard.

#include "cli/CtlFixture.h"
#include "emulator/SyntheticFirmware.h"
#include "update/HexText.h"

#include <QFile>

namespace q905::cli {
namespace {

// Feeds synthetic firmware images to the check and update commands and follows the version the
// emulated keyboard reports. The file name is part of what is judged, so the tests vary name and
// content separately. Updates run from version 1.03 to 1.04, and the version is read by later,
// separate processes, which shows whether the keyboard kept the change.
constexpr const char* kName = "DX-6170-QB2291F-220124-2.00-0104-6954";

class CtlFirmware : public Q905ctl {
 protected:
  // Returns the full path for use on the command line. The file is closed when the function
  // returns, which flushes the text before q905ctl reads it.
  QString WriteImage(const QString& name, std::vector<uint8_t> raw = SyntheticFirmwareImage()) {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(q905::testing::ToHex(raw));
    return file.fileName();
  }
};

TEST_F(CtlFirmware, CheckGivesTheVerdict) {
  const CtlRun good = Ctl({"firmware", "check", WriteImage(QString(kName) + ".HEX")});
  EXPECT_EQ(good.status, 0) << good.err.toStdString();
  EXPECT_EQ(good.out, "version 1.04, sum 6954, accepted\n");

  // Same content, other ending: ".HEX" and ".hex" pass, the mixed ".Hex" does not.
  const CtlRun wrongCase = Ctl({"firmware", "check", WriteImage(QString(kName) + ".Hex")});
  EXPECT_EQ(wrongCase.status, 1);
  EXPECT_TRUE(wrongCase.out.contains("rejected")) << wrongCase.out.toStdString();

  std::vector<uint8_t> damaged = SyntheticFirmwareImage();
  // One more in the region, one less below it: the 64 KB sum stays, the region sum does not.
  auto up = std::find_if(damaged.begin() + 0x9000, damaged.end(), [](uint8_t b) { return b < 0xFF; });
  // Each search picks a byte that can change without wrapping: below 0xFF to go up, above 0 to go
  // down. A step from 0xFF to 0 would move the sum by 255, not 1, and the two changes would no
  // longer cancel.
  auto down = std::find_if(damaged.begin() + 0x1000, damaged.begin() + 0x8000, [](uint8_t b) { return b > 0; });
  ++*up;
  --*down;
  const CtlRun layout = Ctl({"firmware", "check", WriteImage(QString(kName) + ".hex", damaged)});
  EXPECT_EQ(layout.status, 1);
  EXPECT_EQ(layout.out,
            "version 1.04, sum 6954, rejected: the image's layout, model id or version text does not match\n");

  EXPECT_EQ(Ctl({"firmware", "check"}).status, 2);
  EXPECT_EQ(Ctl({"firmware", "flash", "x.hex"}).status, 2);
}

TEST_F(CtlFirmware, UpdateRunsTheTransferAndTheKeyboardReportsTheNewVersion) {
  const QString image = WriteImage(QString(kName) + ".hex");
  // Without a terminal only --yes confirms.
  EXPECT_EQ(Ctl({"firmware", "update", image}).status, 2);
  EXPECT_EQ(Ctl({"devices"}).out, "Q905 (V-RWQ905): firmware 1.03, compatible\n");

  const CtlRun update = Ctl({"firmware", "update", "--yes", image});
  EXPECT_EQ(update.status, 0) << update.err.toStdString();
  EXPECT_TRUE(update.out.contains("Data Verification")) << update.out.toStdString();
  EXPECT_TRUE(update.out.endsWith("Firmware update is successful.\n")) << update.out.toStdString();
  EXPECT_EQ(Ctl({"devices"}).out, "Q905 (V-RWQ905): firmware 1.04, compatible\n");
  EXPECT_TRUE(Ctl({"status"}).out.startsWith("device: Q905 (V-RWQ905), firmware 1.04\n"));
}

TEST_F(CtlFirmware, RejectedFileSendsNothing) {
  // The image is the accepted one; only the last field of the name differs, 6955 against the sum
  // 6954. The refusal must come before the first transfer step is printed.
  const CtlRun update = Ctl({"firmware", "update", "--yes", WriteImage("DX-6170-QB2291F-220124-2.00-0104-6955.hex")});
  EXPECT_EQ(update.status, 1);
  EXPECT_FALSE(update.out.contains("Device initial")) << update.out.toStdString();
  EXPECT_EQ(Ctl({"devices"}).out, "Q905 (V-RWQ905): firmware 1.03, compatible\n");
}

}  // namespace
}  // namespace q905::cli
