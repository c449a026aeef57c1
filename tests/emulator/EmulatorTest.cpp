/*
 * Exercises the emulated HID controller and its devices through the same handles a host program
 * uses: plugging, output and feature transfers, answers, injected faults and the transfer log.
 * Transfers return their result at once, while change events and input reports wait until the test
 * clock runs its pending work or advances. The tests therefore act first, often check that nothing
 * has arrived yet, and then move the clock. The fixture's callbacks gather what arrives, and the
 * faults are set on the keyboard object before the transfer they should affect.
 */
#include "device/ConsumerFirstDevice.h"
#include "device/DeviceFixture.h"

namespace q905 {
namespace {

// Plugs nothing in by itself, so a test can choose its device and see the arrival event from the
// start.
class Emulator : public testing::DeviceFixture {
 protected:
  void SetUp() override {
    controller.SetOnDeviceChange([this] { ++changes; });
    controller.SetOnDeviceData([this](PlatformHidDevice& device, uint8_t id, const uint8_t* data, size_t size) {
      // Copies the report bytes, so they can be checked after the callback has returned, and
      // stamps them with the clock's tick for the delay checks. The device pointer serves only for
      // comparing identities.
      received.push_back({&device, id, std::vector<uint8_t>(data, data + size), clock.TickCount()});
    });
  }
  // Needs at least one handle in the list, so a device has to be plugged in before the call. With
  // several collections it gives the last one.
  PlatformHidDevice& Handle() { return *controller.Devices().back(); }
  // Builds the report without sending it. Passing data() of the returned temporary straight to a
  // write is fine, because the vector lives until the end of that full expression.
  std::vector<uint8_t> Command(uint8_t code) {
    std::vector<uint8_t> report(64, 0);
    report[0] = 8;
    report[1] = code;
    return report;
  }

  struct Received {
    PlatformHidDevice* device;
    uint8_t id;
    std::vector<uint8_t> data;
    uint32_t tick;
  };
  // Counts change events without telling arrivals from removals, so plugging in and pulling out
  // again adds two.
  int changes = 0;
  std::vector<Received> received;
};

TEST_F(Emulator, PlugAndUnplugRaiseTheEventOnTheNextPass) {
  controller.Plug(keyboard);
  EXPECT_EQ(changes, 0);
  ASSERT_EQ(controller.Devices().size(), 1u);
  // Holding the reference keeps the handle usable after the device has left the controller's list,
  // so its state can still be asked below.
  HidDeviceRef handle = controller.Devices().front();
  EXPECT_TRUE(handle->IsPluggedIn());
  clock.RunPending();
  EXPECT_EQ(changes, 1);

  controller.Unplug(keyboard);
  EXPECT_FALSE(handle->IsPluggedIn());  // at once, before the event
  EXPECT_EQ(changes, 1);
  clock.RunPending();
  EXPECT_EQ(changes, 2);

  // The old handle stays dead; a new arrival has a new identity.
  controller.Plug(keyboard);
  EXPECT_NE(controller.Devices().front()->Identity(), handle->Identity());
  // The same keyboard is plugged in again at this point, yet a write through the handle of the
  // earlier arrival fails.
  EXPECT_EQ(handle->WriteOutputReport(Command(1).data(), 64), -1);
  EXPECT_FALSE(handle->IsPluggedIn());
}

TEST_F(Emulator, KeyboardIdentity) {
  controller.Plug(keyboard);
  const HidAttributes attributes = Handle().Attributes();
  EXPECT_EQ(attributes.vendorId, 0x1209);
  EXPECT_EQ(attributes.productId, 0x0001);
  EXPECT_EQ(attributes.versionNumber, 0x0103);
  const HidCaps caps = Handle().Caps();
  EXPECT_EQ(caps.usagePage, 0xFF19);
  // The report lengths count the id byte: an input report of 64 bytes reaches the callback as 63
  // bytes of data, with the id as a separate argument.
  EXPECT_EQ(caps.inputReportByteLength, 64);
  EXPECT_EQ(caps.outputReportByteLength, 64);
  EXPECT_EQ(caps.featureReportByteLength, 1029);
  EXPECT_EQ(Handle().ProductName(), "V-RWQ905");
}

TEST_F(Emulator, EveryCommandIsAnsweredWithItsCode) {
  controller.Plug(keyboard);
  EXPECT_EQ(Handle().WriteOutputReport(Command(0x21).data(), 64), 64);
  EXPECT_TRUE(received.empty());  // answers come through the pump
  clock.RunPending();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].device, &Handle());
  EXPECT_EQ(received[0].id, 8);
  ASSERT_EQ(received[0].data.size(), 63u);
  EXPECT_EQ(received[0].data[0], 0x21);
  EXPECT_EQ(keyboard.Commands(), std::vector<uint8_t>{0x21});
}

// Tries three answer faults in turn: late, with a wrong code, and dropped. The faults are reset
// between them, otherwise the 300 ms delay would still hold back the second answer.
TEST_F(Emulator, AnswerFaults) {
  controller.Plug(keyboard);
  keyboard.faults.answerDelayMs = 300;
  const uint32_t sent = clock.TickCount();
  Handle().WriteOutputReport(Command(0x01).data(), 64);
  clock.Advance(299);
  EXPECT_TRUE(received.empty());
  clock.Advance(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].tick - sent, 300u);
  // The log records the answer when it is delivered, not when the command was written, and its
  // length of 64 includes the report id.
  const TransferRecord& input = keyboard.Log().back();
  EXPECT_EQ(input.kind, TransferRecord::Input);
  EXPECT_EQ(input.tick - sent, 300u);
  EXPECT_EQ(input.length, 64u);

  keyboard.faults = EmulatedFaults{};
  keyboard.faults.answerCode = 0x99;
  Handle().WriteOutputReport(Command(0x02).data(), 64);
  clock.RunPending();
  EXPECT_EQ(received.back().data[0], 0x99);

  keyboard.faults = EmulatedFaults{};
  keyboard.faults.dropAnswers = true;
  Handle().WriteOutputReport(Command(0x07).data(), 64);
  // Ten seconds is far beyond the earlier delay, so a late answer would have come by now. The
  // count stays at the two answers of the steps before.
  clock.Advance(10000);
  EXPECT_EQ(received.size(), 2u);
}

// The answer is due after 100 ms, but the keyboard is pulled out and plugged in again before that.
// Although the same device is connected when the time comes, the pending answer must not reach the
// new handle.
TEST_F(Emulator, AnswersOfAnEarlierArrivalAreNeverDelivered) {
  controller.Plug(keyboard);
  keyboard.faults.answerDelayMs = 100;
  Handle().WriteOutputReport(Command(0x01).data(), 64);
  controller.Unplug(keyboard);
  controller.Plug(keyboard);
  clock.Advance(200);
  EXPECT_TRUE(received.empty());
}

TEST_F(Emulator, TransferFaultsAndRemoval) {
  controller.Plug(keyboard);
  std::vector<uint8_t> feature(21, 0);
  feature[0] = 0x14;
  keyboard.faults.failWrites = true;
  EXPECT_EQ(Handle().WriteOutputReport(Command(1).data(), 64), -1);
  keyboard.faults.failWrites = false;
  keyboard.faults.failFeatures = true;
  EXPECT_FALSE(Handle().GetFeature(feature.data(), feature.size()));
  EXPECT_FALSE(Handle().SetFeature(feature.data(), feature.size()));
  keyboard.faults.failFeatures = false;
  EXPECT_TRUE(Handle().GetFeature(feature.data(), feature.size()));

  feature[0] = 0x77;  // not a report of the keyboard
  EXPECT_FALSE(Handle().GetFeature(feature.data(), feature.size()));

  // Failed transfers count too: one write, a get and a set that fail, one get that succeeds, and
  // the get of the unknown report make five. The limit of 7 set next thus leaves two more
  // transfers.
  EXPECT_EQ(keyboard.TransferCount(), 5);
  keyboard.faults.removeAfterTransfers = 7;
  HidDeviceRef handle = controller.Devices().front();
  feature[0] = 0x14;
  EXPECT_TRUE(handle->GetFeature(feature.data(), feature.size()));
  EXPECT_TRUE(handle->IsPluggedIn());
  EXPECT_TRUE(handle->GetFeature(feature.data(), feature.size()));  // the seventh still succeeds
  EXPECT_FALSE(handle->IsPluggedIn());
  EXPECT_FALSE(keyboard.IsPlugged());

  const auto& log = keyboard.Log();
  ASSERT_EQ(log.size(), 7u);
  EXPECT_FALSE(log[0].ok);
  EXPECT_EQ(log[3].kind, TransferRecord::GetFeature);
  EXPECT_TRUE(log[3].ok);
  EXPECT_EQ(log[4].reportId, 0x77);
}

// The limit stays set after the removal, here at 0 + 1 = 1. The six transfers after the second
// plug-in show that it does not pull the device out again.
TEST_F(Emulator, RemovalAfterTransfersFiresOnce) {
  controller.Plug(keyboard);
  std::vector<uint8_t> feature(21, 0);
  feature[0] = 0x14;
  keyboard.faults.removeAfterTransfers = keyboard.TransferCount() + 1;
  EXPECT_TRUE(Handle().GetFeature(feature.data(), feature.size()));
  EXPECT_FALSE(keyboard.IsPlugged());

  controller.Plug(keyboard);
  HidDeviceRef handle = controller.Devices().back();
  for (int transfer = 0; transfer < 3; ++transfer) {
    EXPECT_TRUE(handle->GetFeature(feature.data(), feature.size()));
    EXPECT_EQ(handle->WriteOutputReport(Command(0x01).data(), 64), 64);
  }
  EXPECT_TRUE(keyboard.IsPlugged());
  EXPECT_TRUE(handle->IsPluggedIn());
}

// Each top-level collection is a handle of its own; the handles share the
// device, and input reports go to the collection that declares their id.
TEST_F(Emulator, EachCollectionIsAHandleOfItsOwn) {
  testing::ConsumerFirstDevice media;
  controller.Plug(media);
  ASSERT_EQ(controller.Devices().size(), 2u);
  PlatformHidDevice& consumer = *controller.Devices()[0];
  PlatformHidDevice& vendor = *controller.Devices()[1];
  EXPECT_EQ(consumer.Caps().usagePage, 0x000C);
  EXPECT_EQ(consumer.Caps().inputReportByteLength, 3);
  EXPECT_EQ(consumer.Caps().outputReportByteLength, 0);
  EXPECT_EQ(consumer.Caps().featureReportByteLength, 0);
  EXPECT_EQ(vendor.Caps().usagePage, 0xFF19);
  EXPECT_EQ(vendor.Caps().inputReportByteLength, 64);
  EXPECT_EQ(vendor.Caps().featureReportByteLength, 1029);
  EXPECT_EQ(vendor.ValueCapsReportIds(HidReportType::Input), std::vector<uint8_t>{8});
  EXPECT_TRUE(consumer.ValueCapsReportIds(HidReportType::Input).empty());  // an array of usages

  // Three reports are sent but two arrive: id 2 goes to the consumer collection and the answer
  // with id 8 to the vendor one, while the undeclared report belongs to neither and is dropped.
  media.SendConsumerReport(0x00E9);
  media.SendUndeclaredReport();
  EXPECT_EQ(vendor.WriteOutputReport(Command(0x21).data(), 64), 64);
  clock.RunPending();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].device, &consumer);
  EXPECT_EQ(received[0].id, 2);
  EXPECT_EQ(received[1].device, &vendor);
  EXPECT_EQ(received[1].id, 8);
  EXPECT_EQ(received[1].data[0], 0x21);

  // Transfers of either collection reach the one device.
  uint8_t block[1029] = {0x42};
  EXPECT_TRUE(consumer.GetFeature(block, sizeof block));
  // The count belongs to the device and not to a handle: the vendor's write and the consumer's
  // read make two. Input reports sent by the device are not counted.
  EXPECT_EQ(media.TransferCount(), 2);

  controller.Unplug(media);
  EXPECT_TRUE(controller.Devices().empty());
}

TEST_F(Emulator, TransferLogCanBeTurnedOffForLongRuns) {
  controller.Plug(keyboard);
  keyboard.logTransfers = false;
  std::vector<uint8_t> frame(438, 0);
  frame[0] = 0x13;
  for (int read = 0; read < 100; ++read) ASSERT_TRUE(Handle().GetFeature(frame.data(), frame.size()));
  Handle().WriteOutputReport(Command(0x01).data(), 64);
  clock.RunPending();
  EXPECT_TRUE(keyboard.Log().empty());
  EXPECT_EQ(received.size(), 1u);  // the answer still arrives
  // The 100 reads and the write make 101, and the delivered answer adds nothing. The limit of 102
  // below is therefore reached by the very next read.
  EXPECT_EQ(keyboard.TransferCount(), 101);

  // Removal after N transfers counts without the log.
  keyboard.faults.removeAfterTransfers = 102;
  EXPECT_TRUE(Handle().GetFeature(frame.data(), frame.size()));
  EXPECT_FALSE(keyboard.IsPlugged());
}

// A hook is registered for one report id and gets the caller's buffer with the id still at index
// 0, so the payload starts at index 1. The get hook writes its result into that buffer.
TEST_F(Emulator, FeatureHooksSeeTheWholeBuffer) {
  controller.Plug(keyboard);
  size_t seenLength = 0;
  uint8_t seenFirst = 0;
  keyboard.SetFeatureSetHook(0x40, [&](const uint8_t* buffer, size_t length) {
    seenLength = length;
    seenFirst = buffer[1];
    return true;
  });
  keyboard.SetFeatureGetHook(0x16, [](uint8_t* buffer, size_t) {
    buffer[1] = 0x01;
    return true;
  });
  const uint8_t request[5] = {0x40, 0xAA, 0, 4, 0};
  EXPECT_TRUE(Handle().SetFeature(request, 5));
  EXPECT_EQ(seenLength, 5u);
  EXPECT_EQ(seenFirst, 0xAA);
  uint8_t status[2] = {0x16, 0};
  EXPECT_TRUE(Handle().GetFeature(status, 2));
  EXPECT_EQ(status[1], 1);
}

TEST_F(Emulator, DestroyedDeviceLeavesTheController) {
  {
    EmulatedKeyboard temporary(0x1209, 0x0005, 0x0104);
    controller.Plug(temporary);
    EXPECT_EQ(controller.Devices().size(), 1u);
  }
  EXPECT_TRUE(controller.Devices().empty());
  clock.RunPending();
  // The destructor took the device out while the arrival event was still pending. Both events are
  // raised, not merged into one, though the device is already gone when they run.
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace q905
