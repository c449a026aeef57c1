// Every operation against the emulated keyboard under each of its fault
// switches, on the virtual clock: the operation returns within a bound worked
// out from its waits, leaves every file of the configuration folder readable,
// and reports success only when the keyboard really holds the result.

#include "keyboard/ProtocolFixture.h"
#include "update/UpdateFixture.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyAssignment.h"

#include <QFile>

#include <functional>

namespace q905::test {
namespace {

// The most one operation may wait. A command waits for its answer at most
// the answer timeout after its transfer gap; a memory chunk is its block
// report and up to the poll count of status reads, each read after the gap
// and, when the read itself fails, a 1 ms wait; any other feature report
// waits only for the gap.
struct Cost {
  int commands = 0;
  int readChunks = 0;
  int writeChunks = 0;
  int otherFeatures = 0;

  uint64_t BoundMs() const {
    constexpr uint64_t gap = kTransferGapMs;
    constexpr uint64_t poll = kTransferGapMs + 1;
    return uint64_t(commands) * (kCommandAnswerTimeoutMs + gap) +
           uint64_t(readChunks) * (1 + keyboard_report::ReadPolls + 1) * poll +
           uint64_t(writeChunks) * (1 + keyboard_report::WritePolls) * poll + uint64_t(otherFeatures) * gap;
  }
};

constexpr int kBlockChunks = ModeCount * MacroKeyCount;  // one 256-byte chunk per action block
// A write: 0x01, 0x02, 0x07, 0x01; header, user keys and the blocks that
// differ, the header once more after a change at the keyboard; the LED frame.
constexpr Cost WriteCost(int blocks) { return {4, 0, 1 + 1 + blocks + 1, 1}; }
// The claim: 0x01 twice, the key map (four reports), 0x23, then the read
// (0x01, the header report or its chunk, user keys, six block chunks), and
// the whole write when the keyboard's contents cannot be adopted.
constexpr Cost kClaimCost{4 + 4, 1 + 1 + (kBlockChunks * 256) / keyboard_report::MemoryChunk,
                          WriteCost(kBlockChunks).writeChunks, 4 + 1 + 1};
constexpr Cost kOneKeyCost = WriteCost(1);
constexpr Cost kFullProfileCost = WriteCost(kBlockChunks);
constexpr Cost kMacroCost = WriteCost(1);

struct Fault {
  const char* name;
  std::function<void(EmulatedKeyboard&)> set;
  bool mustFail;  // the keyboard cannot take the change under it
  // Set before the keyboard is plugged: a state the keyboard comes with,
  // which the program can only learn by reading it at the claim.
  bool atPlug = false;
};

// Removal counts from the keyboard's transfers so far, so it lands inside the operation.
auto RemovedAfter(int transfers) {
  return [transfers](EmulatedKeyboard& k) { k.faults.removeAfterTransfers = k.TransferCount() + transfers; };
}

std::vector<Fault> KeyboardFaultTable() {
  return {
      {"late answers", [](EmulatedKeyboard& k) { k.faults.answerDelayMs = 300; }, false},
      {"answers past the timeout", [](EmulatedKeyboard& k) { k.faults.answerDelayMs = 6000; }, true},
      {"lost answers", [](EmulatedKeyboard& k) { k.faults.dropAnswers = true; }, true},
      {"answers with another code", [](EmulatedKeyboard& k) { k.faults.answerCode = 0x55; }, true},
      {"failing writes", [](EmulatedKeyboard& k) { k.faults.failWrites = true; }, true},
      {"short writes", [](EmulatedKeyboard& k) { k.faults.shortWrite = 10; }, true},
      {"failing features", [](EmulatedKeyboard& k) { k.faults.failFeatures = true; }, true},
      {"removed after 1 transfer", RemovedAfter(1), true},
      {"removed after 3 transfers", RemovedAfter(3), true},
      {"removed after 5 transfers", RemovedAfter(5), true},
      // Inside the claim and the full profile, after the shorter writes.
      {"removed after 30 transfers", RemovedAfter(30), false},
      {"status never ready", [](EmulatedKeyboard& k) { k.keyboardFaults.statusNeverReady = true; }, true},
      {"status busy for 40 polls", [](EmulatedKeyboard& k) { k.keyboardFaults.statusBusyPolls = 40; }, false},
      {"header change during the write", [](EmulatedKeyboard& k) { k.keyboardFaults.headerChangeDuringWrite = true; },
       false},
      {"corrupt checksums", [](EmulatedKeyboard& k) { k.CorruptChecksums(); }, false, true},
  };
}

class FaultTable : public ProtocolTest {
 protected:
  void SetUp() override {
    macros.LoadMacroStore(true);
    PlugAndClaim();
  }

  // Every file in the configuration folder that the program writes reads back.
  void ExpectFilesIntact(const std::string& where) const {
    for (int p = 0; p < ProfileCount; ++p) {
      const QString path = ProfileFilePath(p);
      if (QFile::exists(path)) EXPECT_TRUE(ParseProfile(config.Read(path))) << where << ": profile " << p;
    }
    const QString store = MacroStore::FilePath();
    if (QFile::exists(store)) EXPECT_TRUE(MacroStore::ParseStore(config.Read(store))) << where << ": macro.vek";
  }

  // Runs the operation under the fault, then checks bound, files and report.
  // The operation returns what it reports to the user.
  void Check(const Fault& fault, const char* operation, const Cost& cost, const std::function<bool()>& run) {
    const std::string where = std::string(operation) + " under " + fault.name;
    if (checkChange) {
      model.RebuildImages();
      ASSERT_FALSE(KeyboardHoldsImage(model.Profile(device->Selection.current).Image())) << where << ": no change";
    }
    if (!fault.atPlug) fault.set(keyboard);
    const uint64_t start = clock.Elapsed();
    const bool reported = run();
    const uint64_t took = clock.Elapsed() - start;
    EXPECT_LE(took, cost.BoundMs()) << where;
    ExpectFilesIntact(where);
    const bool holds = keyboard.IsPlugged() && device->IsOpen() &&
                       KeyboardHoldsImage(model.Profile(device->Selection.current).Image());
    if (reported) EXPECT_TRUE(holds) << where << ": reported success, the keyboard does not hold the profile";
    if (fault.mustFail) EXPECT_FALSE(reported) << where;
  }

  int KeyPosition(int macroKey) const { return device->MacroKeyPosition(macroKey); }
  // The apply rows each change what the keyboard holds; the claim changes nothing.
  bool checkChange = true;

  // A fresh claim before each row, with the row's plug-time fault if it has one.
  void Replug(const Fault& fault) {
    controller.Unplug(keyboard);
    clock.RunPending();
    keyboard.faults = EmulatedFaults{};
    keyboard.keyboardFaults = KeyboardFaults{};
    if (fault.atPlug) fault.set(keyboard);
    PlugAndClaim();
  }
  // Of two templates, the one the keyboard does not hold for the key, so
  // every row changes what it applies.
  ActionImage OtherThanKeyboard(int mode, int key) {
    const ActionImage mute = *AssignmentTemplate("Mute");
    return model.Mirror().blocks[mode][key].image == mute ? *AssignmentTemplate("Play/Pause") : mute;
  }
  void AssignOtherThanKeyboard(int key) {
    ASSERT_TRUE(AssignKeyAction(model, key, *AssignmentTemplate("Mute"), KeyPosition(key)));
    model.RebuildImages();
    if (KeyboardHoldsImage(model.Profile(device->Selection.current).Image()))
      ASSERT_TRUE(AssignKeyAction(model, key, *AssignmentTemplate("Play/Pause"), KeyPosition(key)));
  }
};

TEST_F(FaultTable, ClaimUnderEachFault) {
  checkChange = false;
  for (const Fault& fault : KeyboardFaultTable()) {
    controller.Unplug(keyboard);
    clock.RunPending();
    keyboard.faults = EmulatedFaults{};
    keyboard.keyboardFaults = KeyboardFaults{};
    keyboard.State() = KeyboardState::Factory();
    if (fault.atPlug) fault.set(keyboard);
    // The claim runs when the keyboard is plugged; removal counts from there.
    Check(fault, "claim", kClaimCost, [&] {
      controller.Plug(keyboard);
      clock.RunPending();
      return device->IsOpen() && device->SettingsRead();
    });
  }
}

TEST_F(FaultTable, ApplyOneKeyUnderEachFault) {
  int key = 0;
  for (const Fault& fault : KeyboardFaultTable()) {
    Replug(fault);
    key = (key + 1) % MacroKeyCount;
    AssignOtherThanKeyboard(key);
    Check(fault, "one key", kOneKeyCost, [&] { return device->WriteKeyboard(true); });
  }
}

TEST_F(FaultTable, ApplyAFullProfileUnderEachFault) {
  for (const Fault& fault : KeyboardFaultTable()) {
    Replug(fault);
    // Another profile, different from the keyboard in its header and in every action block.
    const int target = device->Selection.active == 2 ? 3 : 2;
    ProfileRecord& other = model.Profile(target);
    other.header.settings[header_byte::Brightness] =
        uint8_t((model.Mirror().header.settings[header_byte::Brightness] + 1) % 4);
    other.header.UpdateChecksum();
    for (int m = 0; m < ModeCount; ++m)
      for (int k = 0; k < MacroKeyCount; ++k) other.keys[m][k].image = OtherThanKeyboard(m, k);
    other.UpdateChecksum();
    model.SaveProfiles(target);
    device->SuppressProfileSync = true;
    device->SelectProfile(target);
    device->SuppressProfileSync = false;
    Check(fault, "full profile", kFullProfileCost, [&] { return device->WriteKeyboard(true); });
  }
}

TEST_F(FaultTable, ApplyAMacroAssignmentUnderEachFault) {
  uint16_t delay = 10;
  for (const Fault& fault : KeyboardFaultTable()) {
    Replug(fault);
    // A new stored macro each row (its delay differs), saved as the macro window's OK saves it.
    const int slot = macros.AppendMacro(QString());
    ASSERT_GE(slot, 0);
    macros.LoadSelectedMacro(slot);
    ASSERT_TRUE(macros.BuildMacroImage({0x0004, uint16_t(0xC000 | delay++), 0x4004}, QStringLiteral("1"), true));
    ASSERT_TRUE(AssignKeyRecord(model, 3, macros.Slot(slot), KeyPosition(3)));
    Check(fault, "macro assignment", kMacroCost, [&] { return device->WriteKeyboard(true); });
  }
}

}  // namespace
}  // namespace q905::test

namespace q905::testing {
namespace {

// A firmware packet: up to the send attempts, each failure followed by a
// 1 ms wait, then up to the answer polls, the same.
constexpr uint64_t kPacketBoundMs = uint64_t(kFirmwareSendAttempts + kFirmwareAnswerPolls) * 1;
constexpr uint64_t FirmwareBoundMs(int packets) {
  // Each attempt: enter, prepare, a write and a verify pass; then the restart
  // (five tries, 10 ms before each) and the waits for leaving and returning.
  const uint64_t attempt = uint64_t(2 + 2 * packets) * kPacketBoundMs;
  return kFirmwareUpdateAttempts * attempt + 5 * (10 + kPacketBoundMs) + 2 * uint64_t(kRestartWaitMs);
}

struct FirmwareFault {
  const char* name;
  std::function<void(EmulatedKeyboard&)> set;
  bool mustFail;
};

class FirmwareFaultTable : public UpdateFixture {
 protected:
  bool FlashHoldsImage() const {
    const std::vector<uint8_t> image = SyntheticFirmwareImage();
    return std::equal(image.begin() + 0x8000, image.begin() + kSyntheticFirmwareEnd + 1,
                      keyboard.Flash().begin() + 0x8000);
  }
};

TEST_F(FirmwareFaultTable, UpdateUnderEachFault) {
  const std::vector<FirmwareFault> faults = {
      {"no enter answer", [](EmulatedKeyboard& k) { k.firmwareFaults.noEnterAnswer = true; }, true},
      {"verify mismatch", [](EmulatedKeyboard& k) { k.firmwareFaults.verifyMismatch = true; }, true},
      {"never leaves after the restart", [](EmulatedKeyboard& k) { k.firmwareFaults.neverDisappear = true; }, true},
      {"one write fails", [](EmulatedKeyboard& k) { k.firmwareFaults.failAfterWrites = 20; }, false},
      {"wrong answer sums", [](EmulatedKeyboard& k) { k.firmwareFaults.wrongAnswerSum = true; }, true},
      {"failing features", [](EmulatedKeyboard& k) { k.faults.failFeatures = true; }, true},
      {"removed after 5 transfers", [](EmulatedKeyboard& k) { k.faults.removeAfterTransfers = k.TransferCount() + 5; },
       true},
      {"removed in the write pass",
       [](EmulatedKeyboard& k) { k.faults.removeAfterTransfers = k.TransferCount() + 150; }, true},
      {"removed in the verify pass",
       [](EmulatedKeyboard& k) { k.faults.removeAfterTransfers = k.TransferCount() + 600; }, true},
  };
  const int packets = (kSyntheticFirmwareEnd - 0x8000 + 1) / int(kFirmwarePacketData);
  const FirmwareImage image = SyntheticImage();
  for (const FirmwareFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    if (keyboard.IsPlugged()) controller.Unplug(keyboard);
    clock.RunPending();
    keyboard.faults = EmulatedFaults{};
    keyboard.faults.answerDelayMs = 1;
    keyboard.firmwareFaults = FirmwareFaults{};
    keyboard.SetVersionNumber(0x0103);
    Claim();
    fault.set(keyboard);
    RecordingProgress progress;
    const uint64_t start = clock.Elapsed();
    const FirmwareRunResult result = RunFirmwareUpdate(device, image, progress);
    EXPECT_LE(clock.Elapsed() - start, FirmwareBoundMs(packets));
    EXPECT_TRUE(result.started);
    ASSERT_FALSE(progress.statuses.empty());
    EXPECT_EQ(progress.statuses.back(), result.statusText);
    EXPECT_FALSE(GetFirmwareUpdateState().transferActive);
    EXPECT_FALSE(GetFirmwareUpdateState().updateInProgress);
    if (result.statusText == TextId::FirmwareSuccess) {
      EXPECT_TRUE(FlashHoldsImage());
      EXPECT_TRUE(device.IsOpen());
      EXPECT_EQ(device.DeviceVersion, 0x0104);
    } else {
      const std::vector<TextId> failures = {TextId::FirmwareInitFailed, TextId::FirmwareWriteFailed,
                                            TextId::FirmwareVerifyFailed, TextId::FirmwareRestartFailed};
      EXPECT_NE(std::find(failures.begin(), failures.end(), result.statusText), failures.end())
          << TextIndex(result.statusText);
    }
    if (fault.mustFail) EXPECT_NE(result.statusText, TextId::FirmwareSuccess);
  }
}

}  // namespace
}  // namespace q905::testing
