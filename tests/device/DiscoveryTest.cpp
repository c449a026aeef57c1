/*
 * Follows keyboards from plugging in to removal: which HID collection a device claims, what it
 * resets on loss, and which shell calls the table's events cause. Some tests call RefreshClaim on
 * a lone device and read its result, 1 for a claim, -1 for a loss and 0 for no change. The others
 * wire a table to the controller, so that a plug or unplug posts an event which is handled once
 * Events() runs the clock's pending work. The recording shell keeps the calls in order, and tests
 * clear that list before the step they examine.
 */
#include "device/ConsumerFirstDevice.h"
#include "device/DeviceFixture.h"

#include "emulator/DescriptorBuilder.h"
#include "session/DeviceReactions.h"

namespace q905 {
namespace {

using testing::CountingKeyboard;

class Discovery : public testing::DeviceFixture {
 protected:
  // A table with one counting keyboard, wired to the controller.
  CountingKeyboard& MakeTable(bool demo = false) {
    // The table builds its devices from these makers, which is why the cast at the end of this
    // method is valid.
    std::vector<DeviceTable::Maker> makers = {[] { return std::make_unique<CountingKeyboard>(); }};
    EXPECT_TRUE(CreateClassDevices(table, makers, demo));
    ConnectDeviceEvents(controller, table, shell);
    return static_cast<CountingKeyboard&>(*table.Get(0));
  }
  // A table with a keyboard of the default ids and one of product id 2.
  void MakeTwoKeyboardTable() {
    std::vector<DeviceTable::Maker> makers = {
        [] { return std::make_unique<CountingKeyboard>(); },
        [] {
          // Gives the second object a product id of its own, so that each of the two keyboards
          // matches one table entry.
          return std::make_unique<CountingKeyboard>(KeyboardUsbIds{0x1209, 0x0002});
        }};
    EXPECT_TRUE(CreateClassDevices(table, makers, false));
    ConnectDeviceEvents(controller, table, shell);
  }
  // Lets the posted device-change events run.
  void Events() { clock.RunPending(); }

  // As a member of the derived fixture the table is destroyed before the controller, shell and
  // clock of the base, so its devices do not outlive them.
  DeviceTable table;
};

struct Interface {
  const char* what;
  uint16_t vendor, product, usagePage, usage;
  uint8_t reportId;
  // Counted without the report id: 63 bytes make a 64-byte report, and 31 make the 32-byte one
  // named in the cases.
  uint16_t inputBytes, outputBytes;
  bool claimed;
};

TEST_F(Discovery, MatchingRuleNeedsAllFiveConditions) {
  // The first row is the match, and each later row changes one value of it, so a wrong claim names
  // the condition that failed.
  const Interface cases[] = {
      {"the keyboard", 0x1209, 0x0001, 0xFF19, 0xFF19, 8, 63, 63, true},
      {"other vendor", 0x1208, 0x0001, 0xFF19, 0xFF19, 8, 63, 63, false},
      {"other product", 0x1209, 0x0002, 0xFF19, 0xFF19, 8, 63, 63, false},
      {"other usage page", 0x1209, 0x0001, 0xFF00, 0xFF19, 8, 63, 63, false},
      {"other usage", 0x1209, 0x0001, 0xFF19, 0x0001, 8, 63, 63, false},
      {"32-byte input report", 0x1209, 0x0001, 0xFF19, 0xFF19, 8, 31, 63, false},
      {"32-byte output report", 0x1209, 0x0001, 0xFF19, 0xFF19, 8, 63, 31, false},
      {"report id 7", 0x1209, 0x0001, 0xFF19, 0xFF19, 7, 63, 63, false},
  };
  for (const Interface& c : cases) {
    SCOPED_TRACE(c.what);
    EmulatedIdentity identity;
    identity.attributes = HidAttributes{c.vendor, c.product, 0x0104};
    identity.reportDescriptor =
        VendorInterfaceDescriptor(c.usagePage, c.usage, c.reportId, c.inputBytes, c.outputBytes, {{0x42, 1028}});
    EmulatedDevice hardware(identity);
    controller.Plug(hardware);
    Events();
    CountingKeyboard device;
    EXPECT_EQ(device.RefreshClaim(), c.claimed ? 1 : 0);
    EXPECT_EQ(device.IsOpen(), c.claimed);
    EXPECT_EQ(device.claimed, c.claimed ? 1 : 0);
    controller.Unplug(hardware);
    Events();
  }
}

// The matching rule sees each top-level collection on its own, so the
// keyboard's collection is claimed behind another one on the same interface.
TEST_F(Discovery, TheKeyboardCollectionIsClaimedWhereverItStands) {
  testing::ConsumerFirstDevice media;
  CountingKeyboard& device = MakeTable();
  controller.Plug(media);
  Events();
  ASSERT_TRUE(device.IsOpen());
  // One plugged interface appears as two devices, one for each top-level collection in descriptor
  // order, so the keyboard's is at index 1.
  ASSERT_EQ(controller.Devices().size(), 2u);
  EXPECT_EQ(device.HidDevice, controller.Devices()[1]);
  EXPECT_FALSE(controller.Devices()[0]->IsCheckedOut());  // free for another claim

  // Its commands are answered through its own collection.
  EXPECT_TRUE(device.SendCommand(0x21, 0, nullptr, 0));

  // Both collections go with the interface.
  controller.Unplug(media);
  Events();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(device.lost, 1);
  EXPECT_TRUE(controller.Devices().empty());
}

TEST_F(Discovery, UnplugYieldsMinusOneOnceAndReplugClaimsAgain) {
  CountingKeyboard device;
  EXPECT_EQ(device.RefreshClaim(), 0);
  PlugAndClaim(device, keyboard);
  const int generation = device.ClaimGeneration;
  // Kept to show that the same keyboard plugged in again counts as a new device: it gets another
  // identity, and the claim generation goes up by one.
  const uint64_t identity = device.HidDevice->Identity();
  EXPECT_EQ(device.RefreshClaim(), 0);

  controller.Unplug(keyboard);
  // The loss is found by RefreshClaim itself, without an event being run. It is reported once;
  // after that there is nothing left to lose, and the result is 0.
  EXPECT_EQ(device.RefreshClaim(), -1);
  EXPECT_EQ(device.lost, 1);
  EXPECT_FALSE(device.HidDevice);
  EXPECT_EQ(device.RefreshClaim(), 0);
  EXPECT_EQ(device.RefreshClaim(), 0);

  controller.Plug(keyboard);
  EXPECT_EQ(device.RefreshClaim(), 1);
  EXPECT_EQ(device.ClaimGeneration, generation + 1);
  EXPECT_NE(device.HidDevice->Identity(), identity);
  EXPECT_EQ(device.claimed, 2);
}

TEST_F(Discovery, LossResetsTheClaimState) {
  CountingKeyboard device;
  PlugAndClaim(device, keyboard);
  EXPECT_TRUE(device.SettingsLoaded);
  // Moves time past the claim, so that LastTransferTick matches the clock below only if the loss
  // has set it anew.
  clock.Advance(50);

  controller.Unplug(keyboard);
  EXPECT_EQ(device.RefreshClaim(), -1);
  EXPECT_EQ(device.DeviceVersion, -1);
  EXPECT_TRUE(device.ProductName.isEmpty());
  EXPECT_FALSE(device.SettingsLoaded);
  EXPECT_FALSE(device.Busy);
  EXPECT_EQ(device.LastTransferTick, clock.TickCount());
  // The handle is given back: another object may claim the next arrival.
  EXPECT_TRUE(controller.Devices().empty());
}

TEST_F(Discovery, CheckOutIsExclusive) {
  CountingKeyboard first;
  CountingKeyboard second;
  PlugAndClaim(first, keyboard);
  // Both objects have the same ids, so the keyboard matches the second one too, but it is already
  // checked out and the result is 0 rather than an error.
  EXPECT_EQ(second.RefreshClaim(), 0);
  EXPECT_FALSE(second.IsOpen());
}

TEST_F(Discovery, DemoWithoutKeyboardReclaimsAtEveryEvent) {
  CountingKeyboard& device = MakeTable(true);
  EXPECT_TRUE(device.IsVirtual());
  // Set wrong on purpose, to show that a claim without hardware restores it.
  device.Compatible = false;
  for (int event = 1; event <= 3; ++event) {
    EXPECT_EQ(device.RefreshClaim(), 1);
    EXPECT_EQ(device.claimed, event);
    EXPECT_TRUE(device.Compatible);
    EXPECT_FALSE(device.IsOpen());
    // The generation counts claims of real hardware, so it stays 0 through the three rounds and
    // becomes 1 with the keyboard below.
    EXPECT_EQ(device.ClaimGeneration, 0);
  }
  // A real keyboard is still claimed when it comes.
  controller.Plug(keyboard);
  EXPECT_EQ(device.RefreshClaim(), 1);
  EXPECT_TRUE(device.IsOpen());
  EXPECT_EQ(device.ClaimGeneration, 1);
}

TEST_F(Discovery, TableCreationChecksTheCount) {
  EXPECT_FALSE(CreateClassDevices(table, {}, false));
  std::vector<DeviceTable::Maker> many(33, [] { return std::make_unique<CountingKeyboard>(); });
  EXPECT_FALSE(CreateClassDevices(table, many, false));
  EXPECT_EQ(table.Count(), 0);
  // A maker that yields no object fails the creation as well, but without a message: the list
  // below holds just the two about the count.
  EXPECT_FALSE(CreateClassDevices(table, {[] { return std::unique_ptr<DeviceModel>(); }}, false));
  EXPECT_EQ(shell.calls, (QStringList{"message deviceMaxCount <= 0", "message deviceMaxCount > DEVICE_MAX_COUNT!!"}));

  CountingKeyboard& device = MakeTable();
  EXPECT_EQ(table.Count(), 1);
  EXPECT_FALSE(device.IsVirtual());
  EXPECT_EQ(table.Get(0), &device);
  // Creating again replaces the earlier object.
  CountingKeyboard& again = MakeTable();
  // The first reference is dangling from here on, so the comparison uses the new one.
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table.Get(0), &again);
}

TEST_F(Discovery, ArrivalAndRemovalReactions) {
  CountingKeyboard& device = MakeTable();
  controller.Plug(keyboard);
  Events();
  EXPECT_TRUE(device.IsOpen());
  // The order is part of the check. An entry such as select 0 1 reads as index 0, selected with
  // success.
  EXPECT_EQ(shell.calls,
            (QStringList{"tray 1", "select 0 1", "show main", "tick -1", "game 1 1", "recount", "lightsync 1"}));

  // An event with nothing new only sends the tick reports.
  shell.calls.clear();
  // Called directly, the controller's change event is handled at once and needs no Events() after
  // it.
  controller.DeviceChange();
  EXPECT_EQ(shell.calls, (QStringList{"tick -1", "game 1 1"}));

  shell.calls.clear();
  controller.Unplug(keyboard);
  Events();
  EXPECT_FALSE(device.IsOpen());
  // With no usable device left, the main window is closed and no selection is tried.
  EXPECT_EQ(shell.calls, (QStringList{"game 0 1", "tray 0", "close main", "recount", "lightsync 0"}));
}

TEST_F(Discovery, ArrivalWhileAnotherDeviceIsOpenReopensPages) {
  EmulatedKeyboard second(0x1209, 0x0002, 0x0104);
  MakeTwoKeyboardTable();
  controller.Plug(keyboard);
  Events();
  auto& other = static_cast<CountingKeyboard&>(*table.Get(1));
  // Set apart from the current profile, so that the reselection on arrival can be seen.
  other.Selection.active = 3;
  shell.calls.clear();

  controller.Plug(second);
  Events();
  EXPECT_TRUE(other.IsOpen());
  EXPECT_EQ(other.Selection.current, 3);  // OnPagesOpened reselected its active profile
  EXPECT_EQ(table.CurrentIndex(), 0);
  // Since a device is already open, the newcomer is neither selected nor brings up the main
  // window; the captions are refreshed instead.
  EXPECT_EQ(shell.calls, (QStringList{"tray 1", "captions", "tick -1", "game 1 1", "recount", "lightsync 1"}));

  // Losing the current device selects the next usable one.
  shell.calls.clear();
  controller.Unplug(keyboard);
  Events();
  EXPECT_EQ(table.CurrentIndex(), 1);
  // The lost index 0 is tried first and refused, then index 1 succeeds. Only these two entries are
  // compared, as the calls after them are not the point here.
  EXPECT_EQ(shell.calls.mid(0, 2), (QStringList{"select 0 0", "select 1 1"}));
}

TEST_F(Discovery, RemovalEndsAWaitingCommandBeforeTheEventIsHandled) {
  CountingKeyboard& device = MakeTable();
  controller.Plug(keyboard);
  Events();
  shell.calls.clear();
  // Without an answer the command goes on waiting, so the timer can pull the keyboard out at 100
  // ms in the middle of it.
  keyboard.faults.dropAnswers = true;
  clock.StartTimer(100, false, [&] { controller.Unplug(keyboard); });
  EXPECT_FALSE(device.SendCommand(0x01, 0, nullptr, 0));
  // The wait ends with a failure, but the removal event is merely posted. Neither the device's
  // hook nor the shell hears of it until Events() runs, so the sender does not meet a half-handled
  // loss.
  EXPECT_EQ(device.lost, 0);
  EXPECT_TRUE(shell.calls.isEmpty());
  Events();
  EXPECT_EQ(device.lost, 1);
  EXPECT_TRUE(shell.calls.contains("close main"));
}

TEST_F(Discovery, EventsAreIgnoredUntilStartedAndWhileTerminating) {
  CountingKeyboard& device = MakeTable();
  shell.started = false;
  controller.Plug(keyboard);
  Events();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_TRUE(shell.calls.isEmpty());

  shell.started = true;
  clock.SetTerminating(true);
  controller.DeviceChange();
  // The keyboard has been plugged in all along. Once both obstacles are gone, one more change
  // event finds it without a new arrival.
  EXPECT_FALSE(device.IsOpen());
  clock.SetTerminating(false);

  controller.DeviceChange();  // start-up's first enumeration
  EXPECT_TRUE(device.IsOpen());
}

TEST_F(Discovery, InputReportsReachTheOwningDeviceOnly) {
  EmulatedKeyboard second(0x1209, 0x0002, 0x0104);
  MakeTwoKeyboardTable();
  controller.Plug(keyboard);
  controller.Plug(second);
  Events();
  DeviceModel& first = *table.Get(0);
  DeviceModel& other = *table.Get(1);
  ASSERT_TRUE(first.IsOpen() && other.IsOpen());

  // Sent by the keyboard unasked. Both devices listen through the same controller, so the report
  // has to be matched to its owner; the other keeps its initial -1.
  second.SendOwnReport(0x72);
  clock.RunPending();
  EXPECT_EQ(other.AnsweredCommand, 0x72);
  EXPECT_EQ(first.AnsweredCommand, -1);

  // A command's answer travels through the controller and the table.
  EXPECT_TRUE(first.SendCommand(0x01, 0, nullptr, 0));
  // The answer to 0x01 went to the first device, so the second still holds the 0x72 from before.
  EXPECT_EQ(other.AnsweredCommand, 0x72);
}

}  // namespace
}  // namespace q905
