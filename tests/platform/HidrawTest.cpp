#include "device/Q905Device.h"
#include "device/ConsumerFirstDevice.h"
#include "emulator/DescriptorBuilder.h"
#include "emulator/EmulatedKeyboard.h"
#include "platform/HidrawController.h"
#include "platform/HidrawNode.h"
#include "support/ConfigFolder.h"
#include "sys/EventPump.h"
#include "sys/VirtualClock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace q905 {
namespace {

TEST(HidrawHelpers, HidIdAndBcd) {
  auto ids = hidraw::ParseHidId("0003:00001209:00000001");
  ASSERT_TRUE(ids.has_value());
  EXPECT_EQ(ids->vendorId, 0x1209);
  EXPECT_EQ(ids->productId, 0x0001);
  EXPECT_EQ(hidraw::ParseHidId("0005:0000046D:0000B33A")->productId, 0xB33A);
  for (const char* bad : {"", "0003:1209", "0003:000G1209:00000001", "0003:00011209:00000001"})
    EXPECT_FALSE(hidraw::ParseHidId(bad).has_value()) << bad;
  EXPECT_EQ(hidraw::ParseBcd("0104"), 0x0104);
  EXPECT_EQ(hidraw::ParseBcd("0199\n"), 0x0199);
  EXPECT_EQ(hidraw::ParseBcd(""), 0);
  EXPECT_EQ(hidraw::ParseBcd("xyz"), 0);
}

// Without the keyboard (and, in a container, without any hidraw node) the
// enumeration finds nothing to offer and still reports the change once.
TEST(HidrawController, EnumeratesWithoutTheKeyboard) {
  HidrawController controller;
  EXPECT_TRUE(controller.IsAvailable());
  const KeyboardUsbIds ids = ReadKeyboardUsbIds();
  controller.SetNodeFilter(
      [ids](const HidAttributes& a) { return a.vendorId == ids.vendorId && a.productId == ids.productId; });
  int changes = 0;
  controller.SetOnDeviceChange([&] { ++changes; });
  controller.DeviceChange();
  EXPECT_EQ(changes, 1);
  for (const HidDeviceRef& device : controller.Devices()) EXPECT_NE(device->Caps().usagePage, 0xFF19);
}

// Hosts test nodes so they can be checked out as the program does.
class HostController : public HidController {
 public:
  using HidController::AddDevice;
};

// Runs until the condition holds or a second has passed on the installed
// virtual clock. What the test wrote to a node's socket is readable at once,
// so each step hands the ready sockets to the nodes (Qt's event loop), then
// runs the controller's posted work; nothing waits on the real clock.
template <typename Condition>
bool PumpUntil(Condition condition) {
  const uint32_t start = Pump().TickCount();
  while (!condition() && Pump().TickCount() - start < 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Pump().PumpMessages(50);
  }
  return condition();
}

// A node over a socket pair: the test writes the device's side.
class HidrawNodeTest : public ::testing::Test {
 protected:
  void Open(const std::vector<uint8_t>& descriptor, bool checkOut = true) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
    peer = fds[1];
    HidrawIdentity identity;
    identity.devnode = "/dev/hidraw-test";
    identity.attributes = HidAttributes{0x1209, 0x0001, 0x0104};
    identity.descriptor = *ParseReportDescriptor(descriptor);
    auto devices = HidrawNode::Open(
        fds[0], identity,
        [this](HidrawDevice&, uint8_t id, const uint8_t* data, size_t size) {
          reports.push_back({id, std::vector<uint8_t>(data, data + size)});
        },
        [this](HidrawNode&) { ++gone; });
    ASSERT_EQ(devices.size(), 1u);
    device = devices.front();
    host.AddDevice(device);
    if (checkOut) CheckOut();
  }
  void CheckOut() {
    ASSERT_TRUE(host.CheckOutByCallback(slot, [](PlatformHidDevice&) { return true; }));
  }
  void SendReport(uint8_t code) {
    std::vector<uint8_t> report(64, 0);
    report[0] = 8;
    report[1] = code;
    ASSERT_EQ(::write(peer, report.data(), report.size()), 64);
  }
  void TearDown() override {
    host.CheckIn(slot);
    device.reset();
    if (peer >= 0) ::close(peer);
  }

  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  int peer = -1;
  HostController host;
  HidDeviceRef slot;
  std::shared_ptr<HidrawDevice> device;
  std::vector<std::pair<uint8_t, std::vector<uint8_t>>> reports;
  int gone = 0;
};

TEST_F(HidrawNodeTest, NumberedInputReportsArriveThroughTheEventLoop) {
  Open(EmulatedKeyboard::ReportDescriptor());
  EXPECT_EQ(device->Caps().inputReportByteLength, 64);
  std::vector<uint8_t> report(64, 0);
  report[0] = 8;
  report[1] = 0x72;
  ASSERT_EQ(::write(peer, report.data(), report.size()), 64);
  ASSERT_EQ(::write(peer, report.data(), report.size()), 64);
  ASSERT_TRUE(PumpUntil([&] { return reports.size() == 2; }));
  EXPECT_EQ(reports[0].first, 8);
  ASSERT_EQ(reports[0].second.size(), 63u);
  EXPECT_EQ(reports[0].second[0], 0x72);
}

TEST_F(HidrawNodeTest, InputIsReadOnlyWhileCheckedOut) {
  Open(EmulatedKeyboard::ReportDescriptor(), false);
  SendReport(0x72);
  PumpUntil([] { return false; });
  EXPECT_TRUE(reports.empty());

  CheckOut();  // what was queued before belongs to nobody
  SendReport(0x01);
  ASSERT_TRUE(PumpUntil([&] { return !reports.empty(); }));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].second[0], 0x01);

  host.CheckIn(slot);
  SendReport(0x11);
  PumpUntil([] { return false; });
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(HidrawNodeTest, UnnumberedReportsKeepTheirFirstByte) {
  DescriptorBuilder d;
  d.UsagePage(0xFF00).Usage(1).Collection(1).ReportSize(8).ReportCount(8).Input().Output().EndCollection();
  Open(d.Bytes());
  const uint8_t report[8] = {0x11, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(::write(peer, report, 8), 8);
  ASSERT_TRUE(PumpUntil([&] { return reports.size() == 1; }));
  EXPECT_EQ(reports[0].first, 0);
  EXPECT_EQ(reports[0].second.size(), 8u);
  EXPECT_EQ(reports[0].second[0], 0x11);
}

TEST_F(HidrawNodeTest, WritesGoOutWholeAndAVanishedNodeFailsEverything) {
  Open(EmulatedKeyboard::ReportDescriptor());
  std::vector<uint8_t> report(64, 0);
  report[0] = 8;
  report[1] = 0x01;
  EXPECT_EQ(device->WriteOutputReport(report.data(), 64), 64);
  uint8_t received[128] = {};
  EXPECT_EQ(::read(peer, received, sizeof received), 64);
  EXPECT_EQ(received[1], 0x01);

  uint8_t feature[5] = {0x40};
  EXPECT_FALSE(device->GetFeature(feature, 5));  // a socket has no feature reports

  ::close(peer);
  peer = -1;
  ASSERT_TRUE(PumpUntil([&] { return gone == 1; }));
  EXPECT_EQ(device->WriteOutputReport(report.data(), 64), -1);
  EXPECT_FALSE(device->SetFeature(feature, 5));
}

// The controller with sockets in place of device files: each open gives the
// test the device's end of a new socket pair.
class HidrawControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller.SetNodeOpener([this](const QString&, QString& why) -> std::optional<HidrawController::OpenedNode> {
      ++opens;
      if (!openable) {
        why = QStringLiteral("Permission denied");
        return std::nullopt;
      }
      int fds[2];
      if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) return std::nullopt;
      peer = fds[1];
      return HidrawController::OpenedNode{fds[0], *ParseReportDescriptor(descriptor)};
    });
    controller.SetRefusalReporter(
        [this](const QString& devnode, const QString& why) { refusals << devnode + ": " + why; });
    controller.SetOnDeviceChange([this] { ++changes; });
    controller.SetOnDeviceData([this](PlatformHidDevice& device, uint8_t id, const uint8_t* data, size_t size) {
      received.push_back({&device, id, size > 0 ? data[0] : uint8_t{0}});
    });
  }
  void TearDown() override {
    if (peer >= 0) ::close(peer);
  }
  static HidrawNodeInfo Node() {
    HidrawNodeInfo node;
    node.devnode = QStringLiteral("/dev/hidraw7");
    node.syspath = QStringLiteral("/sys/class/hidraw/hidraw7");
    node.attributes = HidAttributes{0x1209, 0x0001, 0x0104};
    node.productName = QStringLiteral("V-RWQ905");
    return node;
  }
  void Send(std::vector<uint8_t> report) {
    ASSERT_EQ(::write(peer, report.data(), report.size()), static_cast<ssize_t>(report.size()));
  }
  void SendKeyboard(uint8_t code) {
    std::vector<uint8_t> report(64, 0);
    report[0] = 8;
    report[1] = code;
    Send(report);
  }

  struct Received {
    PlatformHidDevice* device;
    uint8_t id;
    uint8_t first;
  };
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  q905::test::ConfigFolder config;
  HidrawController controller;
  std::vector<uint8_t> descriptor = EmulatedKeyboard::ReportDescriptor();
  bool openable = true;
  int opens = 0;
  int changes = 0;
  int peer = -1;
  QStringList refusals;
  std::vector<Received> received;
};

// A node refused at its arrival (no access yet) is opened at the "change"
// that follows, as after a udev rule granted access.
TEST_F(HidrawControllerTest, ARefusedNodeIsTriedAgainAtChange) {
  openable = false;
  controller.HandleNodeEvent(QStringLiteral("add"), Node());
  EXPECT_TRUE(controller.Devices().empty());
  controller.HandleNodeEvent(QStringLiteral("change"), Node());
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(refusals, QStringList{"/dev/hidraw7: Permission denied"});  // said once

  openable = true;
  controller.HandleNodeEvent(QStringLiteral("change"), Node());
  ASSERT_EQ(controller.Devices().size(), 1u);
  EXPECT_TRUE(PumpUntil([&] { return changes == 1; }));
  // An offered node is not opened again.
  controller.HandleNodeEvent(QStringLiteral("change"), Node());
  controller.HandleNodeEvent(QStringLiteral("add"), Node());
  EXPECT_EQ(opens, 3);

  HidDeviceRef device = controller.Devices().front();
  controller.HandleNodeEvent(QStringLiteral("remove"), Node());
  EXPECT_TRUE(controller.Devices().empty());
  EXPECT_FALSE(device->IsPluggedIn());
  EXPECT_TRUE(PumpUntil([&] { return changes == 2; }));

  // A node refused again after coming back is reported again.
  openable = false;
  controller.HandleNodeEvent(QStringLiteral("add"), Node());
  EXPECT_EQ(refusals.size(), 2);
}

// Each top-level collection of the node is a device of its own; the
// keyboard's is claimed behind a consumer collection, and each collection
// gets the input reports of its own ids while it is checked out.
TEST_F(HidrawControllerTest, EachCollectionOfANodeIsADevice) {
  descriptor = testing::ConsumerThenKeyboardDescriptor();
  controller.HandleNodeEvent(QStringLiteral("add"), Node());
  ASSERT_EQ(controller.Devices().size(), 2u);
  HidDeviceRef consumer = controller.Devices()[0];
  HidDeviceRef vendor = controller.Devices()[1];
  EXPECT_EQ(consumer->Caps().usagePage, 0x000C);
  EXPECT_EQ(consumer->Caps().inputReportByteLength, 3);
  EXPECT_EQ(vendor->Caps().usagePage, 0xFF19);
  EXPECT_EQ(vendor->Caps().inputReportByteLength, 64);
  EXPECT_EQ(vendor->Caps().outputReportByteLength, 64);
  EXPECT_EQ(vendor->ProductName(), "V-RWQ905");

  Q905Device keyboard(KeyboardUsbIds{0x1209, 0x0001});
  HidDeviceRef claimed;
  ASSERT_TRUE(controller.CheckOutByCallback(claimed, [&](PlatformHidDevice& d) { return keyboard.MatchHidDevice(d); }));
  EXPECT_EQ(claimed, vendor);

  Send({2, 0xE9, 0x00});
  SendKeyboard(0x72);
  ASSERT_TRUE(PumpUntil([&] { return !received.empty(); }));
  ASSERT_EQ(received.size(), 1u);  // the consumer's report came first and was not passed on
  EXPECT_EQ(received[0].device, vendor.get());
  EXPECT_EQ(received[0].first, 0x72);

  // The consumer collection is checked out on its own.
  HidDeviceRef other;
  ASSERT_TRUE(controller.CheckOutByCallback(other, [](PlatformHidDevice&) { return true; }));
  EXPECT_EQ(other, consumer);
  Send({2, 0xE9, 0x00});
  ASSERT_TRUE(PumpUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(received[1].device, consumer.get());
  EXPECT_EQ(received[1].id, 2);

  // Giving the keyboard's back leaves the consumer's reading.
  controller.CheckIn(claimed);
  SendKeyboard(0x01);
  Send({2, 0xEA, 0x00});
  ASSERT_TRUE(PumpUntil([&] { return received.size() == 3; }));
  EXPECT_EQ(received[2].device, consumer.get());
  EXPECT_EQ(received[2].first, 0xEA);

  // Writes of any collection go out through the node.
  std::vector<uint8_t> command(64, 0);
  command[0] = 8;
  command[1] = 0x21;
  EXPECT_EQ(vendor->WriteOutputReport(command.data(), command.size()), 64);
  uint8_t written[128] = {};
  EXPECT_EQ(::read(peer, written, sizeof written), 64);
  EXPECT_EQ(written[1], 0x21);

  // The node's end removes every collection.
  ::close(peer);
  peer = -1;
  ASSERT_TRUE(PumpUntil([&] { return controller.Devices().empty(); }));
  EXPECT_FALSE(consumer->IsPluggedIn());
  EXPECT_FALSE(vendor->IsPluggedIn());
  controller.CheckIn(other);
}

}  // namespace
}  // namespace q905
