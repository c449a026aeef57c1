/*
 * Exercises commands and feature reports between a device model and an emulated keyboard, on a
 * virtual clock that lets the tests state waits to the millisecond. A command is written as an
 * output report and then waits; the keyboard's answer comes back through the controller's data
 * callback into AcceptInputReport, which records the answered code that ends the wait. The tests
 * steer this path with the keyboard's fault settings and with timers that fire during the wait.
 * They judge it by the return value, the time taken and the keyboard's transfer log.
 */
#include "device/DeviceFixture.h"

#include <numeric>

namespace q905 {
namespace {

using testing::CountingKeyboard;

class Transport : public testing::DeviceFixture {
 protected:
  void SetUp() override {
    // Offers a report to the routed models in turn until one accepts it. The list is read at each
    // report, so a test can add a second model after SetUp.
    controller.SetOnDeviceData([this](PlatformHidDevice& source, uint8_t id, const uint8_t* data, size_t size) {
      for (DeviceModel* d : routed)
        if (d->AcceptInputReport(source, id, data, size)) return;
    });
    PlugAndClaim(device, keyboard);
  }

  // Returns the records of one kind in the order of the log, including those from before the
  // test's own commands unless the log was cleared.
  std::vector<TransferRecord> Transfers(TransferRecord::Kind kind) const {
    std::vector<TransferRecord> list;
    for (const TransferRecord& r : keyboard.Log())
      if (r.kind == kind) list.push_back(r);
    return list;
  }
  // Runs the command with the clock's start and end.
  bool Send(uint8_t command, const uint8_t* payload = nullptr, size_t length = 0) {
    // The measured time covers the whole call, including any gap that has to pass before the
    // write. The fixed parameter 0x1234 has two different bytes, which makes their order visible
    // in the report.
    start = clock.Elapsed();
    const bool ok = device.SendCommand(command, 0x1234, payload, length);
    took = clock.Elapsed() - start;
    return ok;
  }

  CountingKeyboard device;
  std::vector<DeviceModel*> routed{&device};
  uint64_t start = 0;
  uint64_t took = 0;
};

TEST_F(Transport, LengthAbove251IsRefusedWithoutWriting) {
  std::vector<uint8_t> payload(252);
  std::iota(payload.begin(), payload.end(), uint8_t{1});
  // Drops what the claim in SetUp has logged, so that an empty log proves that nothing was
  // written.
  keyboard.ClearLog();
  EXPECT_FALSE(Send(0x01, payload.data(), 252));
  EXPECT_TRUE(keyboard.Log().empty());
  EXPECT_FALSE(device.Busy);

  EXPECT_TRUE(Send(0x01, payload.data(), 251));
  const auto writes = Transfers(TransferRecord::Output);
  ASSERT_EQ(writes.size(), 1u);
  ASSERT_EQ(writes[0].length, 64u);
  const std::vector<uint8_t>& report = writes[0].bytes;
  EXPECT_EQ(report[0], 8);     // report id
  EXPECT_EQ(report[1], 0x01);  // command
  EXPECT_EQ(report[2], 0x34);  // parameter, low byte first
  EXPECT_EQ(report[3], 0x12);
  EXPECT_EQ(report[4], 251);  // the length as given, though only 59 bytes fit
  // Five header bytes leave 64 - 5 = 59 for the payload. The comparison ends with the report, so
  // the remaining 192 of the 251 payload bytes are not looked at.
  EXPECT_TRUE(std::equal(report.begin() + 5, report.end(), payload.begin()));
}

TEST_F(Transport, CommandWithoutPayloadIsZeroFilled) {
  EXPECT_TRUE(Send(0x23));
  const auto writes = Transfers(TransferRecord::Output);
  // The log was not cleared here, so this also relies on the claim sending no output report of its
  // own.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_TRUE(std::all_of(writes[0].bytes.begin() + 5, writes[0].bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(Transport, AnswerWaitEndsAtFiveSeconds) {
  // The answer comes 1 ms before the limit. The call takes 5001 ms in total and still succeeds, so
  // the five seconds count from the write and not from the start of the call.
  keyboard.faults.answerDelayMs = 4999;
  EXPECT_TRUE(Send(0x02));
  EXPECT_EQ(took, 4999u + 2u);  // the gap after the claim, then the wait
  EXPECT_EQ(device.AnsweredCommand, 0x02);

  keyboard.faults.dropAnswers = true;
  EXPECT_FALSE(Send(0x07));
  EXPECT_EQ(took, 5000u);  // the last write was long ago: no gap to wait for
  // The code 0x02 of the previous command must be gone, or a stale answer could be taken for the
  // new one.
  EXPECT_EQ(device.AnsweredCommand, -1);
  EXPECT_FALSE(device.Busy);
}

TEST_F(Transport, AnswerWithAnotherCodeDoesNotEndTheWait) {
  keyboard.faults.answerCode = 0x55;
  keyboard.faults.answerDelayMs = 10;
  EXPECT_FALSE(Send(0x01));
  EXPECT_GE(took, 5000u);
  EXPECT_EQ(device.AnsweredCommand, 0x55);  // accepted, but not the awaited code
}

TEST_F(Transport, BusyAndAnsweredCommandWhileWaiting) {
  keyboard.faults.answerDelayMs = 100;
  bool busyDuringWait = false;
  // Starts at 0 so that the -1 checked below can only have been read by the timer while the
  // command was waiting.
  int answeredDuringWait = 0;
  clock.StartTimer(50, false, [&] {
    busyDuringWait = device.Busy;
    answeredDuringWait = device.AnsweredCommand;
  });
  EXPECT_TRUE(Send(0x21));
  EXPECT_TRUE(busyDuringWait);
  EXPECT_EQ(answeredDuringWait, -1);
  EXPECT_FALSE(device.Busy);
}

TEST_F(Transport, RemovalDuringTheWaitEndsItAtOnce) {
  keyboard.faults.answerDelayMs = 1000;
  clock.StartTimer(100, false, [&] { controller.Unplug(keyboard); });
  EXPECT_FALSE(Send(0x01));
  // The timer was started just before the command, so 100 ms include the gap before the write. The
  // answer would have come much later.
  EXPECT_EQ(took, 100u);
  EXPECT_FALSE(device.Busy);
}

TEST_F(Transport, RemovalRightAfterTheWriteFailsTheCommand) {
  // The limit counts transfers since the keyboard was created, so the current count plus one makes
  // the command's own write the last transfer.
  keyboard.faults.removeAfterTransfers = keyboard.TransferCount() + 1;
  EXPECT_FALSE(Send(0x01));
  EXPECT_LT(took, 10u);
}

TEST_F(Transport, NewClaimDuringTheWaitFailsTheTransfer) {
  keyboard.faults.answerDelayMs = 200;
  // The new claim is made at 100 ms, before the answer that is due after 200 ms. The command has
  // to fail right then instead of taking an answer meant for the earlier claim.
  clock.StartTimer(100, false, [&] { ++device.ClaimGeneration; });
  EXPECT_FALSE(Send(0x01));
  EXPECT_EQ(took, 100u);
  EXPECT_EQ(device.TransferGeneration, device.ClaimGeneration);
}

TEST_F(Transport, TerminationEndsEveryWait) {
  keyboard.faults.dropAnswers = true;
  clock.StartTimer(30, false, [&] { clock.SetTerminating(true); });
  EXPECT_FALSE(Send(0x01));
  EXPECT_EQ(took, 30u);
  // Set back so that the clock is not left terminating for whatever runs after this test.
  clock.SetTerminating(false);
}

TEST_F(Transport, FailedAndShortWritesFailWithoutWaiting) {
  keyboard.faults.failWrites = true;
  EXPECT_FALSE(Send(0x01));
  // A failed write still counts as a transfer for the gap, so its time is recorded.
  EXPECT_EQ(device.LastTransferTick, clock.TickCount());
  keyboard.faults.failWrites = false;

  // The report has 64 bytes. One byte less counts as a failure, and the few milliseconds allowed
  // below leave room for the gap but not for a wait for the answer.
  keyboard.faults.shortWrite = 63;
  EXPECT_FALSE(Send(0x01));
  EXPECT_LT(took, 5u);
}

TEST_F(Transport, FirmwareTransferBlocksOnlyTheUpdatingDevice) {
  EmulatedKeyboard second(0x1209, 0x0002, 0x0104);
  CountingKeyboard other(KeyboardUsbIds{0x1209, 0x0002});
  PlugAndClaim(other, second);
  // Without this the answers for the second keyboard would reach no model that accepts them, and
  // its command would run into the time limit.
  routed.push_back(&other);

  // The state is shared by all models and names the device being updated. The transfers below must
  // fail for that device before anything reaches the keyboard, which the empty log shows.
  GetFirmwareUpdateState() = FirmwareUpdateState{true, true, &device};
  keyboard.ClearLog();
  uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_FALSE(device.SendCommand(0x01, 0, nullptr, 0));
  EXPECT_FALSE(device.GetFeatureReport(0x14, data, 4));
  EXPECT_FALSE(device.SetFeatureReport(0x40, data, 4));
  EXPECT_TRUE(keyboard.Log().empty());

  EXPECT_TRUE(other.SendCommand(0x01, 0, nullptr, 0));
  EXPECT_TRUE(other.GetFeatureReport(0x14, data, 4));
  EXPECT_TRUE(other.SetFeatureReport(0x40, data, 4));

  // Once the transfer is no longer active, the device talks again.
  GetFirmwareUpdateState().transferActive = false;
  EXPECT_TRUE(device.SendCommand(0x01, 0, nullptr, 0));
}

TEST_F(Transport, FeatureBuffersAreLengthPlusOne) {
  std::vector<uint8_t> data(1028, 0xAB);
  std::vector<uint8_t> read(1028);
  keyboard.ClearLog();
  EXPECT_TRUE(device.GetFeatureReport(0x42, read.data(), 1024));
  EXPECT_TRUE(device.GetFeatureReport(0x42, read.data(), 1028));
  EXPECT_TRUE(device.SetFeatureReport(0x42, data.data(), 1024));
  EXPECT_TRUE(device.SetFeatureReport(0x42, data.data(), 1028));
  ASSERT_EQ(keyboard.Log().size(), 4u);
  // One byte more than the requested length, because the report id takes the first byte of the
  // buffer: 1024 gives 1025 and 1028 gives 1029. The last data byte therefore sits at index 1028.
  const size_t expected[] = {1025, 1029, 1025, 1029};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(keyboard.Log()[i].length, expected[i]);
    EXPECT_EQ(keyboard.Log()[i].reportId, 0x42);
  }
  // A set carries the data after the id; a get buffer goes out cleared.
  EXPECT_EQ(keyboard.Log()[3].bytes[1028], 0xAB);
  EXPECT_EQ(keyboard.Log()[1].bytes[1], 0x00);
}

TEST_F(Transport, FeatureReadCopiesOnlyAMatchingAnswer) {
  // Leaves the id in byte 0 alone and numbers the rest from 1 to 20. The caller's array must begin
  // with the 1, so the id is not copied.
  keyboard.SetFeatureGetHook(0x14, [](uint8_t* buffer, size_t length) {
    for (size_t i = 1; i < length; ++i) buffer[i] = static_cast<uint8_t>(i);
    return true;
  });
  std::array<uint8_t, 20> header{};
  EXPECT_TRUE(device.GetFeatureReport(0x14, header.data(), 20));
  EXPECT_EQ(header[0], 1);
  EXPECT_EQ(header[19], 20);

  keyboard.SetFeatureGetHook(0x14, [](uint8_t* buffer, size_t length) {
    // An answer under id 0x15 to a request for 0x14 is refused although the transfer itself
    // succeeds, and the 0xEE must not reach the caller's array.
    buffer[0] = 0x15;
    buffer[1] = 0xEE;
    return true;
  });
  header.fill(0);
  EXPECT_FALSE(device.GetFeatureReport(0x14, header.data(), 20));
  EXPECT_EQ(header[0], 0);

  EXPECT_FALSE(device.GetFeatureReport(0x14, header.data(), 0));
  EXPECT_FALSE(device.SetFeatureReport(0x14, nullptr, 4));
  // Switched on last, so that the two refusals above come from the zero length and the null
  // pointer and not from this fault.
  keyboard.faults.failFeatures = true;
  EXPECT_FALSE(device.SetFeatureReport(0x40, header.data(), 4));
}

TEST_F(Transport, ConsecutiveTransfersAreAtLeastTwoMillisecondsApart) {
  uint8_t data[4] = {};
  keyboard.ClearLog();
  EXPECT_TRUE(device.SendCommand(0x01, 0, nullptr, 0));
  EXPECT_TRUE(device.GetFeatureReport(0x16, data, 1));
  EXPECT_TRUE(device.SetFeatureReport(0x40, data, 4));
  EXPECT_TRUE(device.GetFeatureReport(0x16, data, 1));
  EXPECT_TRUE(device.SendCommand(0x07, 0, nullptr, 0));

  uint32_t previous = 0;
  bool first = true;
  for (const TransferRecord& r : keyboard.Log()) {
    // Answers are skipped because the gap applies to transfers the host starts, and an answer may
    // arrive at any moment within it.
    if (r.kind == TransferRecord::Input) continue;
    if (!first) {
      EXPECT_GE(r.tick - previous, 2u);
    }
    previous = r.tick;
    first = false;
  }
}

// A keyboard whose transfers block for a while, as real ones do: the clock
// moves during the call. A command is answered counting from when the
// keyboard got it, not from when the write returned. It notes when each
// transfer starts and ends, in microseconds.
class BusyKeyboard : public EmulatedKeyboard {
 public:
  BusyKeyboard(VirtualClock& clock, uint64_t transferUs) : clock_(clock), transferUs_(transferUs) {}
  struct Span {
    uint64_t start;
    uint64_t end;
  };
  std::vector<Span> spans;

 protected:
  void OnOutputReport(const uint8_t* data, size_t length) override {
    // Taken before the base class handles the report, which schedules the answer at that moment.
    // Holding afterwards makes the answer's delay overlap with the blocking write.
    const uint64_t start = clock_.MicroTicks();
    EmulatedKeyboard::OnOutputReport(data, length);
    Hold(start);
  }
  bool OnGetFeature(uint8_t* buffer, size_t length) override {
    Hold(clock_.MicroTicks());
    return EmulatedKeyboard::OnGetFeature(buffer, length);
  }
  bool OnSetFeature(const uint8_t* buffer, size_t length) override {
    Hold(clock_.MicroTicks());
    return EmulatedKeyboard::OnSetFeature(buffer, length);
  }

 private:
  // Moves the clock on by the transfer time and records the span. With a transfer time of 0 the
  // start and the end are equal.
  void Hold(uint64_t start) {
    clock_.Spend(transferUs_);
    spans.push_back({start, clock_.MicroTicks()});
  }
  VirtualClock& clock_;
  uint64_t transferUs_;
};

using TransferGap = testing::DeviceFixture;

// The gap counts from the end of the last transfer (for a command, its write:
// the answer arrives within the gap) and lasts exactly 2 ms, also when that
// end falls inside a millisecond and the answer in another.
TEST_F(TransferGap, IsExactlyTwoMillisecondsFromTheEndOfTheLastTransfer) {
  // The durations cover no time at all, an end inside a millisecond, an end on a full one and a
  // transfer longer than the gap. With 600 us, a transfer starting at 0 ends at 600 and the next
  // one must start at 2600.
  for (const uint64_t transferUs : {0u, 600u, 1000u, 2500u}) {
    SCOPED_TRACE(transferUs);
    BusyKeyboard busy(clock, transferUs);
    // The answer must come before the 2 ms have passed. A later one would hold back the next
    // transfer and make the measured gap longer than the required one.
    busy.faults.answerDelayMs = 1;
    CountingKeyboard device;
    controller.SetOnDeviceData([&](PlatformHidDevice& source, uint8_t id, const uint8_t* data, size_t size) {
      device.AcceptInputReport(source, id, data, size);
    });
    PlugAndClaim(device, busy);
    // Drops the transfers made by the claim; the spans counted below are those of the six calls.
    busy.spans.clear();

    uint8_t data[4] = {};
    EXPECT_TRUE(device.SendCommand(0x01, 0, nullptr, 0));
    EXPECT_TRUE(device.GetFeatureReport(0x16, data, 1));
    EXPECT_TRUE(device.SetFeatureReport(0x40, data, 4));
    EXPECT_TRUE(device.GetFeatureReport(0x16, data, 1));
    EXPECT_TRUE(device.SendCommand(0x07, 0, nullptr, 0));
    EXPECT_TRUE(device.SendCommand(0x01, 0, nullptr, 0));

    ASSERT_EQ(busy.spans.size(), 6u);
    for (size_t i = 1; i < busy.spans.size(); ++i)
      EXPECT_EQ(busy.spans[i].start - busy.spans[i - 1].end, kTransferGapUs) << "before transfer " << i;
    // The keyboard, the model and the callback's reference to the model end with this round of the
    // loop. The keyboard is unplugged, pending events are run and the callback is removed while
    // they all still exist.
    controller.Unplug(busy);
    clock.RunPending();
    controller.SetOnDeviceData({});
  }
}

// After one accepted report, each refused call changes one condition: the report id, the length,
// the source device and finally the Compatible flag. The data come without the report id, so the
// first byte 0x11 is the answered code.
TEST_F(Transport, InputReportsAreAcceptedOnlyFromTheOwnCompatibleDevice) {
  const std::vector<uint8_t> data(63, 0x11);
  EXPECT_TRUE(device.AcceptInputReport(*device.HidDevice, 8, data.data(), 63));
  EXPECT_EQ(device.AnsweredCommand, 0x11);
  EXPECT_FALSE(device.AcceptInputReport(*device.HidDevice, 7, data.data(), 63));
  EXPECT_FALSE(device.AcceptInputReport(*device.HidDevice, 8, data.data(), 32));

  EmulatedKeyboard stranger(0x1209, 0x0001, 0x0104);
  controller.Plug(stranger);
  EXPECT_FALSE(device.AcceptInputReport(*controller.Devices().back(), 8, data.data(), 63));

  device.Compatible = false;
  EXPECT_FALSE(device.AcceptInputReport(*device.HidDevice, 8, data.data(), 63));
}

// Sets up its own clock and event pump because no keyboard is plugged in or claimed here. The
// clock must still read 0 at the end: without a device there is neither a gap nor a wait for an
// answer.
TEST(TransportWithoutDevice, EveryTransferFailsQuietly) {
  q905::test::ConfigFolder config;
  VirtualClock clock;
  ScopedInstall<EventPump> pump(clock);
  CountingKeyboard device;
  device.SetVirtual(true);
  uint8_t data[4] = {};
  EXPECT_FALSE(device.SendCommand(0x01, 0, nullptr, 0));
  EXPECT_FALSE(device.GetFeatureReport(0x14, data, 4));
  EXPECT_FALSE(device.SetFeatureReport(0x40, data, 4));
  EXPECT_FALSE(device.Busy);
  EXPECT_EQ(clock.Elapsed(), 0u);
}

}  // namespace
}  // namespace q905
