/*
 * Checks a single device object without a device table: its starting values, claiming by version,
 * profile and page selection, usability, and what it reads from settings and file names. Tests
 * that need hardware plug an emulated keyboard into the fixture's controller and claim it through
 * PlugAndClaim; the others work on an unopened object. Settings have to be in the ini file before
 * the object is made, because the constructor reads them. The firmware update state is global, and
 * the fixture clears it around each test.
 */
#include "device/DeviceFixture.h"

#include "sys/Ini.h"

namespace q905 {
namespace {

using testing::CountingKeyboard;

// Within this unnamed namespace the fixture's name hides the program's own DeviceModel, so the
// tests declare their objects as CountingKeyboard.
class DeviceModel : public testing::DeviceFixture {};

class FakePage : public DevicePage {
 public:
  explicit FakePage(int& shows) : shows_(shows) {}
  void Show() override { ++shows_; }
  void Hide() override {}
  void SetFont(const QString&, int) override {}

 private:
  // Counts in the test's own variable, because the page itself is handed over to the device's
  // PageSkins.
  int& shows_;
};

TEST_F(DeviceModel, DefaultsOfANewObject) {
  // Moves the clock off its start, so that a LastTransferTick left at zero would not match.
  clock.Advance(1234);
  CountingKeyboard device;
  EXPECT_FALSE(device.Busy);
  EXPECT_TRUE(device.Compatible);
  EXPECT_EQ(device.AnsweredCommand, -1);
  EXPECT_EQ(device.DeviceVersion, -1);
  EXPECT_TRUE(device.ProductName.isEmpty());
  EXPECT_EQ(device.LastTransferTick, clock.TickCount());
  EXPECT_EQ(device.VendorId, 0x1209);
  EXPECT_EQ(device.ProductId, 0x0001);
  EXPECT_FALSE(device.HidDevice);
  EXPECT_FALSE(device.Enumerated);
  EXPECT_EQ(device.Selection.active, 0);
  EXPECT_EQ(device.Selection.activePage, 2);
  EXPECT_EQ(device.Selection.requestedPage, -1);
  EXPECT_FALSE(device.IsVirtual());
}

TEST_F(DeviceModel, VersionsOutsideTheRangeAreClaimedButNotCompatible) {
  struct Case {
    uint16_t version;
    bool compatible;
  };
  // Both ends of the range belong to it: 0x0100 and 0x0199 are compatible, while their outer
  // neighbours 0x00FF and 0x019A are not.
  for (const Case c : {Case{0x00FF, false}, Case{0x0100, true}, Case{0x0199, true}, Case{0x019A, false}}) {
    SCOPED_TRACE(c.version);
    EmulatedKeyboard hardware(0x1209, 0x0001, c.version);
    CountingKeyboard device;
    PlugAndClaim(device, hardware);
    EXPECT_EQ(device.DeviceVersion, c.version);
    EXPECT_EQ(device.ProductName, "V-RWQ905");
    EXPECT_EQ(device.Compatible, c.compatible);
    // Drops what claiming may have logged, so that an entry can come only from the request below.
    // With an incompatible version that request must not reach the hardware.
    hardware.ClearLog();
    uint8_t data[4] = {};
    device.GetFeatureReport(0x14, data, 4);
    EXPECT_EQ(hardware.Log().empty(), !c.compatible);
    // Empties the controller for the next round, whose device has the same ids and could otherwise
    // find this keyboard.
    controller.Unplug(hardware);
    clock.RunPending();
  }
}

TEST_F(DeviceModel, SelectProfileAndShowPageOutOfRange) {
  CountingKeyboard device;
  // The return value is the index asked for, even when it is refused. A refusal shows in
  // Selection.current and in the hook counter, which both stay as they were.
  EXPECT_EQ(device.SelectProfile(5), 5);
  EXPECT_EQ(device.Selection.current, 0);
  EXPECT_EQ(device.SelectProfile(-1), -1);
  EXPECT_EQ(device.selected, 0);
  EXPECT_EQ(device.SelectProfile(3), 3);
  EXPECT_EQ(device.Selection.current, 3);
  EXPECT_EQ(device.selected, 1);

  int shows = 0;
  device.PageSkins[1] = std::make_unique<FakePage>(shows);
  // A page that cannot be shown is still remembered as requested, while activePage keeps the page
  // in use. A negative index is not even remembered: after ShowPage(-1) the request is still 0.
  device.ShowPage(4);
  EXPECT_EQ(device.Selection.requestedPage, 4);
  EXPECT_EQ(device.Selection.activePage, 2);
  device.ShowPage(0);  // no skin for page 0
  EXPECT_EQ(device.Selection.requestedPage, 0);
  EXPECT_EQ(device.Selection.activePage, 2);
  device.ShowPage(-1);
  EXPECT_EQ(device.Selection.requestedPage, 0);
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(device.shown, 0);
  device.ShowPage(1);
  EXPECT_EQ(device.Selection.activePage, 1);
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(device.shown, 1);
}

TEST_F(DeviceModel, IsUsableWithNeedSettings) {
  CountingKeyboard device;
  EXPECT_FALSE(device.IsUsable(false));
  PlugAndClaim(device, keyboard);
  // Missing settings matter only to a caller that passes true, and the update state set below
  // lifts that condition for the device being updated.
  device.SettingsLoaded = false;
  EXPECT_TRUE(device.IsUsable(false));
  EXPECT_FALSE(device.IsUsable(true));
  GetFirmwareUpdateState().updateInProgress = true;
  GetFirmwareUpdateState().updatingDevice = &device;
  EXPECT_TRUE(device.IsUsable(true));

  // While it is updated the device counts as usable even when it is gone
  // (it restarts into its new firmware).
  controller.Unplug(keyboard);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_TRUE(device.IsUsable(true));
  GetFirmwareUpdateState() = FirmwareUpdateState{};
  EXPECT_FALSE(device.IsUsable(false));
}

TEST_F(DeviceModel, VirtualObjectsAndNegativeIds) {
  CountingKeyboard device;
  device.SetVirtual(true);
  EXPECT_TRUE(device.IsVirtual());
  EXPECT_TRUE(device.IsUsable(false));
  CountingKeyboard noIds(KeyboardUsbIds{0x1209, 0x0001});
  // One negative id is enough to make the object virtual, without a call to SetVirtual.
  noIds.ProductId = -1;
  EXPECT_TRUE(noIds.IsVirtual());
}

TEST_F(DeviceModel, ConfigurationIsReadWithItsLimits) {
  struct Case {
    const char* activeProfile;
    const char* activePage;
    int profile;
    int page;
  };
  // A profile of 7, -1 or x is read as 0, and a page of 3, -1 or empty text as 2, the values a new
  // object has without settings.
  const Case cases[] = {{"4", "1", 4, 1}, {"7", "3", 0, 2}, {"-1", "-1", 0, 2}, {"x", "", 0, 2}, {"2", "0", 2, 0}};
  for (const Case& c : cases) {
    const QString file = config.Path() + "config_Q905.ini";
    WriteIniString(file, "Setting", "ActiveProfile", c.activeProfile);
    WriteIniString(file, "Setting", "ActivePage", c.activePage);
    CountingKeyboard device;
    EXPECT_EQ(device.Selection.active, c.profile) << c.activeProfile;
    EXPECT_EQ(device.Selection.applied, c.profile);
    EXPECT_EQ(device.Selection.current, c.profile);
    EXPECT_EQ(device.Selection.activePage, c.page) << c.activePage;
  }
}

TEST_F(DeviceModel, UsbIdsAreHexadecimalSettings) {
  EXPECT_EQ(ReadKeyboardUsbIds().vendorId, 0x1209);
  EXPECT_EQ(ReadKeyboardUsbIds().productId, 0x0001);
  const QString file = config.Path() + "config_Q905.ini";
  // The digits are hexadecimal without a prefix, so 046D is read as 0x046D.
  WriteIniString(file, "Device", "VendorId", "046D");
  WriteIniString(file, "Device", "ProductId", "C33A");
  EXPECT_EQ(ReadKeyboardUsbIds().vendorId, 0x046D);
  EXPECT_EQ(ReadKeyboardUsbIds().productId, 0xC33A);
  CountingKeyboard device;
  EXPECT_EQ(device.VendorId, 0x046D);
  EXPECT_EQ(device.ProductId, 0xC33A);
  // An emulated keyboard made without ids follows the same settings, so it goes on matching the
  // device.
  EmulatedKeyboard hardware;
  EXPECT_EQ(hardware.Identity().attributes.productId, 0xC33A);
}

TEST_F(DeviceModel, KeyboardAnswersAndTexts) {
  CountingKeyboard device;
  EXPECT_EQ(device.Info().outputReportId, 8);
  EXPECT_EQ(device.Info().unlockReportId, 6);
  EXPECT_EQ(device.Info().firmwareReportId, 5);
  EXPECT_EQ(device.Info().tickReportId, 0);
  EXPECT_FALSE(device.Info().mouseFunctions);
  EXPECT_TRUE(device.Info().userKeyUsage);
  EXPECT_TRUE(device.Info().presetKeyCaption);
  EXPECT_EQ(device.Info().modeCount, 4);
  // The question marks are escaped because two of them before a dash form a trigraph in older C++
  // standards.
  EXPECT_EQ(device.Info().firmwarePattern, "DX-6170-QB2291F-\?\?\?\?\?\?-*.\?\?-\?\?\?\?-\?\?\?\?");
  PageTable table;
  EXPECT_EQ(device.GetPageTable(table), 3);
  EXPECT_EQ(table[2].tabText, 89);
  EXPECT_EQ(table[3].pageText, -1);

  // Each byte is written as its hexadecimal digits, the low one with two places: 0x0104 gives
  // 1.04, not 1.4.
  EXPECT_EQ(VersionText(0x0104), "1.04");
  EXPECT_EQ(VersionText(0x1234), "12.34");

  // Both folder and number count: Default2 is the device's own in the configuration folder but
  // foreign in /tmp, and Default6 is foreign even in the right folder.
  EXPECT_FALSE(device.IsForeignFile(config.Path() + "Default2.Q905"));
  EXPECT_TRUE(device.IsForeignFile(config.Path() + "Default6.Q905"));
  EXPECT_TRUE(device.IsForeignFile("/tmp/Default2.Q905"));
}

TEST_F(DeviceModel, FirmwareFileNames) {
  struct Case {
    const char* name;
    bool ok;
    int version;
    int checksum;
  };
  // The last two dashed fields are version and checksum in hexadecimal. An unreadable checksum
  // such as zzzz gives -1 but leaves the name accepted, whereas a wrong extension or model part
  // refuses the name as a whole.
  const Case cases[] = {
      {"DX-6170-QB2291F-220124-2.00-0104-6954.hex", true, 0x0104, 0x6954},
      {"DX-6170-QB2291F-220124-2.00-0104-6954.HEX", true, 0x0104, 0x6954},
      {"DX-6170-QB2291F-230301-3.10-0131-zzzz.hex", true, 0x0131, -1},
      {"DX-6170-QB2291F-220124-2.00-0104-6954.bin", false, -1, -1},
      {"DX-6170-QB2291X-220124-2.00-0104-6954.hex", false, -1, -1},
      {"hex", false, -1, -1},
      {"", false, -1, -1},
  };
  CountingKeyboard device;
  for (const Case& c : cases) {
    // Starting from 7 shows that both results are written for refused names too, as -1.
    int version = 7;
    int checksum = 7;
    EXPECT_EQ(device.ParseFirmwareFileName(c.name, version, checksum), c.ok) << c.name;
    EXPECT_EQ(version, c.version) << c.name;
    EXPECT_EQ(checksum, c.checksum) << c.name;
  }
}

TEST_F(DeviceModel, ApplyChangesAndPagesOpened) {
  CountingKeyboard device;
  device.Selection.current = 4;
  device.ApplyChanges(false);
  EXPECT_EQ(device.Selection.applied, 0);
  device.ApplyChanges(true);
  EXPECT_EQ(device.Selection.applied, 4);

  // Differs from the current profile 4, so that a reselection can be seen.
  device.Selection.active = 2;
  device.OnPagesOpened();  // not open, not virtual: nothing
  EXPECT_EQ(device.Selection.current, 4);
  device.SetVirtual(true);
  device.OnPagesOpened();
  EXPECT_EQ(device.Selection.current, 2);
}

}  // namespace
}  // namespace q905
