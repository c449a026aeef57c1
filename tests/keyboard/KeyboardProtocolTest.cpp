// The keyboard protocol against the emulated keyboard on the virtual clock.

#include "ProtocolFixture.h"
#include "device/Q905Device.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyAssignment.h"
#include "macro/MacroStore.h"

#include <QFile>

#include <algorithm>

namespace q905 {
namespace {

using test::ProtocolTest;

// Covers how a transfer is split and which report carries it. A length of 20 uses report 0x44 with
// 261 bytes (256 + 5), while 386 and 6144 use 0x42 with 1029 bytes (1024 + 5). The 6144 bytes from
// 768 on become six requests of 1024, the last one at 5888.
TEST_F(ProtocolTest, MemoryChunksAndBlockReports) {
  PlugAndClaim();
  struct Case {
    int address, length;
    std::vector<std::pair<int, int>> requests;  // 0x40 requests: address, length
    uint8_t report;
    size_t bufferLength;
  };
  const Case cases[] = {
      {256, 386, {{256, 386}}, 0x42, 1029},
      {0, 20, {{0, 20}}, 0x44, 261},
      {768, 6144, {{768, 1024}, {1792, 1024}, {2816, 1024}, {3840, 1024}, {4864, 1024}, {5888, 1024}}, 0x42, 1029},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    keyboard.ClearLog();
    std::vector<uint8_t> data(size_t(c.length));
    ASSERT_TRUE(device->ReadMemory(uint16_t(c.address), c.length, data.data()));
    // Compares with the emulator's memory directly, so a wrong chunk address is caught even if the
    // lengths are right.
    EXPECT_EQ(0, std::memcmp(data.data(), keyboard.State().memory.data() + c.address, data.size()));
    std::vector<std::pair<int, int>> requests;
    for (const TransferRecord& r : keyboard.Log()) {
      if (r.kind == TransferRecord::SetFeature) {
        ASSERT_EQ(r.reportId, 0x40);
        // Address and length follow the report id as 16-bit values, low byte first.
        requests.emplace_back(r.bytes[1] | (r.bytes[2] << 8), r.bytes[3] | (r.bytes[4] << 8));
      } else if (r.kind == TransferRecord::GetFeature && r.reportId != 0x16) {
        EXPECT_EQ(r.reportId, c.report);
        EXPECT_EQ(r.length, c.bufferLength);
      }
    }
    EXPECT_EQ(requests, c.requests);

    keyboard.ClearLog();
    std::vector<uint8_t> pattern(size_t(c.length));
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7);
    ASSERT_TRUE(device->WriteMemory(uint16_t(c.address), c.length, pattern.data()));
    EXPECT_EQ(0, std::memcmp(pattern.data(), keyboard.State().memory.data() + c.address, pattern.size()));
    for (const TransferRecord& r : keyboard.Log()) {
      if (r.kind != TransferRecord::SetFeature) continue;
      // A write needs no separate 0x40 request: the data report is the only feature report sent,
      // and it has the same id and size as for a read.
      EXPECT_EQ(r.reportId, c.report);
      EXPECT_EQ(r.length, c.bufferLength);
    }
  }
}

TEST_F(ProtocolTest, StatusThatStaysZeroFailsTheWriteAfter5000Polls) {
  PlugAndClaim();
  keyboard.keyboardFaults.statusNeverReady = true;
  keyboard.ClearLog();
  const std::vector<uint8_t> block(256, 1);
  // The write must return false when the poll limit is reached instead of waiting forever.
  EXPECT_FALSE(device->WriteMemory(768, 256, block.data()));
  int polls = 0;
  // Each matching record adds 1, as the bool converts to int.
  for (const TransferRecord& r : keyboard.Log()) polls += r.kind == TransferRecord::GetFeature && r.reportId == 0x16;
  EXPECT_EQ(polls, 5000);

  // A status that becomes ready after some polls is waited for.
  keyboard.keyboardFaults = {};
  keyboard.keyboardFaults.statusBusyPolls = 30;
  EXPECT_TRUE(device->WriteMemory(768, 256, block.data()));
}

TEST_F(ProtocolTest, ClaimOfAFactoryKeyboardReadsAndAdoptsWithoutWriting) {
  PlugAndClaim();
  // This sequence is the plain claim; tests that expect a write look for further commands after
  // it.
  EXPECT_EQ(keyboard.Commands(), (std::vector<uint8_t>{0x01, 0x01, 0x23, 0x01}));
  EXPECT_TRUE(MemoryWrites().empty());
  EXPECT_TRUE(device->KeyMap().Valid());
  EXPECT_EQ(device->KeyMap().Columns(), 8);
  EXPECT_EQ(device->KeyMap().Rows(), EmulatedRows);
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(0).Image()));
  EXPECT_EQ(repeat.delay, 1);
  EXPECT_EQ(repeat.speed, 31);
}

// With invalid checksums the keyboard's content is not adopted. The first four commands are those
// of a normal claim, and the write adds 0x01, 0x02, 0x07 and 0x01.
TEST_F(ProtocolTest, InvalidMirrorMakesTheProgramWriteItsOwnProfile) {
  keyboard.CorruptChecksums();
  PlugAndClaim();
  const std::vector<uint8_t> expected = {0x01, 0x01, 0x23, 0x01, 0x01, 0x02, 0x07, 0x01};
  EXPECT_EQ(keyboard.Commands(), expected);
  // The damaged header and block differ from the profile and are written again.
  EXPECT_EQ(MemoryWrites(), (std::vector<std::pair<int, int>>{{0, 20}, {768, 256}}));
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(0).Image()));
  EXPECT_EQ(device->WriteDepth(), 0);
}

TEST_F(ProtocolTest, OneKeyChangeWritesOnlyThatKeysBlock) {
  PlugAndClaim();
  keyboard.ClearLog();
  const size_t before = keyboard.Commands().size();
  ASSERT_TRUE(AssignKeyAction(model, 2, *AssignmentTemplate("VolInc")));
  device->ApplyChanges(true);
  EXPECT_EQ(CommandsSince(before), (std::vector<uint8_t>{0x01, 0x02, 0x07, 0x01}));
  // Key blocks are 256 bytes each and start at 768, so key 2 of mode 0 lies at 768 + 512 = 1280.
  EXPECT_EQ(MemoryWrites(), (std::vector<std::pair<int, int>>{{768 + 2 * 256, 256}}));
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(0).Image()));
  EXPECT_EQ(ui.busyDepth, 0);

  // The five profile files were saved with the change.
  QFile file(ProfileFilePath(0));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const auto saved = ParseProfile(file.readAll());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->keys[0][2].image, *AssignmentTemplate("VolInc"));

  // Nothing differs any more: a second apply writes no memory.
  keyboard.ClearLog();
  device->ApplyChanges(true);
  EXPECT_TRUE(MemoryWrites().empty());
}

TEST_F(ProtocolTest, AFailedBlockEndsItsModeAndIsWrittenByTheNextApply) {
  PlugAndClaim();
  ProfileRecord& profile = model.Profile(0);
  profile.keys[0][1].image = *AssignmentTemplate("Copy");
  profile.keys[0][2].image = *AssignmentTemplate("Paste");
  profile.keys[1][0].image = *AssignmentTemplate("Mute");
  // Report 0x44 carries the 256-byte key blocks, so refusing it makes each block write fail while
  // other reports still pass.
  keyboard.SetFeatureSetHook(0x44, [](const uint8_t*, size_t) { return false; });
  keyboard.ClearLog();
  device->ApplyChanges(true);
  // Mode 0 stops at its first failed block; mode 1 is still tried.
  EXPECT_EQ(MemoryWrites(), (std::vector<std::pair<int, int>>{{768 + 256, 256}, {768 + 1536, 256}}));

  // The blocks that never reached the keyboard still differ from what it holds.
  keyboard.SetFeatureSetHook(0x44, nullptr);
  keyboard.ClearLog();
  device->ApplyChanges(true);
  // All three blocks go out, including key 2, which was skipped before. A failed write must
  // therefore not be recorded as held by the keyboard.
  EXPECT_EQ(MemoryWrites(), (std::vector<std::pair<int, int>>{{768 + 256, 256}, {768 + 512, 256}, {768 + 1536, 256}}));
  EXPECT_TRUE(KeyboardHoldsImage(profile.Image()));
}

TEST_F(ProtocolTest, HeaderChangeDuringABlockWriteGetsTheHeaderWrittenAgain) {
  PlugAndClaim();
  keyboard.keyboardFaults.headerChangeDuringWrite = true;
  keyboard.ClearLog();
  ASSERT_TRUE(AssignKeyAction(model, 0, *AssignmentTemplate("Copy")));
  device->ApplyChanges(true);
  // The key block goes first, and the header follows only because the keyboard changed its own
  // copy meanwhile.
  EXPECT_EQ(MemoryWrites(), (std::vector<std::pair<int, int>>{{768, 256}, {0, 20}}));
  // The program's header wins over the keyboard's change.
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(0).Image()));
}

TEST_F(ProtocolTest, HeaderReportFromTheKeyboard) {
  PlugAndClaim();
  const int refreshes = ui.settingRefreshes;  // the answers to 0x01 carry the header too
  const ProfileHeader before = model.Profile(1).header;
  device->Selection.current = 1;  // another profile shown, window hidden
  keyboard.ChangeSettingOnKeyboard(header_byte::Brightness, 2);
  clock.RunPending();
  // While the window is hidden the report changes neither the selected profile nor profile 0,
  // whose brightness stays 5.
  EXPECT_EQ(0, std::memcmp(&before, &model.Profile(1).header, sizeof before));
  EXPECT_EQ(model.Profile(0).header.settings[header_byte::Brightness], 5);
  EXPECT_EQ(ui.settingRefreshes, refreshes);

  ui.visible = true;  // the window shows the other profile: it takes the settings
  keyboard.ChangeSettingOnKeyboard(header_byte::BasicColor, 3);
  clock.RunPending();
  EXPECT_EQ(model.Profile(1).header.settings[header_byte::BasicColor], 3);
  // Brightness 2 dates from the earlier change that was not taken. It arrives now because a report
  // carries the whole header, not just the changed setting.
  EXPECT_EQ(model.Profile(1).header.settings[header_byte::Brightness], 2);
  // Taking settings into a profile must also renew its checksum.
  EXPECT_TRUE(model.Profile(1).header.ChecksumValid());
  EXPECT_EQ(ui.settingRefreshes, refreshes + 1);
}

TEST_F(ProtocolTest, EditDuringAFirmwareUpdateIsSentAfterIt) {
  PlugAndClaim();
  GetFirmwareUpdateState().updateInProgress = true;
  const size_t before = keyboard.Commands().size();
  device->SetCurrentMode(2);
  // The change is not dropped: a retry timer holds it until the update is over.
  EXPECT_TRUE(device->RetryTimerRunning());
  clock.Advance(1000);
  EXPECT_EQ(keyboard.Commands().size(), before);  // postponed while the update runs
  GetFirmwareUpdateState().updateInProgress = false;
  // Measures the delay in steps of 1 ms. The loop gives up after 1000 ms, so a change that is
  // never sent fails the test instead of hanging it.
  const uint64_t ended = clock.Elapsed();
  while (keyboard.Commands().size() == before && clock.Elapsed() - ended < 1000) clock.Advance(1);
  EXPECT_LE(clock.Elapsed() - ended, 100u);
  clock.RunPending();
  // The change goes out as a live change, 0x21 and 0x22, without the command sequence of a stored
  // write.
  EXPECT_EQ(CommandsSince(before), (std::vector<uint8_t>{0x21, 0x22}));
  EXPECT_EQ(keyboard.State().memory[header_byte::CurrentMode], 2);
  EXPECT_TRUE(device->LiveActive());
}

TEST_F(ProtocolTest, LiveChangeAndItsEnd) {
  PlugAndClaim();
  keyboard.ClearLog();
  const size_t before = keyboard.Commands().size();
  // A nonzero marker makes it visible that the live change clears it: 9 here must read 0 in the
  // keyboard afterwards.
  model.Profile(0).header.settings[header_byte::ChangeMarker] = 9;
  const int refreshes = ui.pageRefreshes;
  device->SetCurrentMode(3);
  EXPECT_EQ(ui.pageRefreshes, refreshes + 1);
  EXPECT_EQ(ui.modeSelectorRefreshes, 1);
  EXPECT_EQ(CommandsSince(before), (std::vector<uint8_t>{0x21, 0x22}));
  // A mode change sends the header alone; no key block is written.
  EXPECT_EQ(MemoryWrites(), (std::vector<std::pair<int, int>>{{0, 20}}));
  EXPECT_EQ(keyboard.State().memory[header_byte::ChangeMarker], 0);
  // The mode and the marker changed in memory; the header went out with its sum recomputed.
  ProfileHeader written{};
  std::memcpy(&written, keyboard.State().memory.data(), sizeof written);
  EXPECT_EQ(written.settings[header_byte::CurrentMode], 3);
  EXPECT_TRUE(written.ChecksumValid());
  // Nothing may stay queued, or a later timer would send the same change again.
  EXPECT_EQ(device->PendingLive(), 0);
  EXPECT_TRUE(keyboard.InLiveState());

  // Showing another profile previews it: 0x22 says so.
  device->SelectProfile(1);
  EXPECT_TRUE(keyboard.ShowsOtherProfile());

  // Closing the pages ends the live state and restores the files' profiles.
  device->OnPagesClosed(false);
  EXPECT_EQ(keyboard.Commands().back(), 0x01);
  EXPECT_FALSE(keyboard.InLiveState());
  EXPECT_FALSE(device->LiveActive());
  // The selection returns to profile 0 from the previewed profile 1.
  EXPECT_EQ(device->Selection.current, 0);
  EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(ProtocolTest, EndOfTheLiveStateInsideACommandsWaitDoesNotHang) {
  PlugAndClaim();
  device->SetCurrentMode(1);
  ASSERT_TRUE(device->LiveActive());
  // As when the pages are closed from a handler that runs inside the wait of
  // a command: the command in flight cannot end before the handler returns.
  device->Busy = true;
  const uint64_t start = clock.Elapsed();
  device->OnPagesClosed(true);
  // Virtual time, so the test itself does not wait; 5100 ms is the most the call may use.
  EXPECT_LE(clock.Elapsed() - start, 5100u);
  EXPECT_FALSE(keyboard.InLiveState());  // 0x23 went out after the bounded wait
}

TEST_F(ProtocolTest, AdoptionRepairsActionsAndNamesMacrosFromTheStore) {
  // A consumer action as the keyboard keeps it, without its function byte.
  ActionImage volume = *AssignmentTemplate("VolInc");
  // With function at 0 the claim has to find the code from the kind, repeat and event word.
  volume.function = 0;
  std::memcpy(keyboard.State().Block(0, 1), &volume, sizeof volume);
  // A macro that the store knows by its events.
  MacroRecord stored{};
  stored.image = DefaultMacroImage();
  stored.image.eventCount = 2;
  stored.image.SetEvent(0, 0x0004);
  stored.image.SetEvent(1, 0x4004);
  MacroStore& store = macros;
  store.LoadMacroStore(true);
  ASSERT_GE(store.AddGivenRecord(QStringLiteral("Tap A"), stored), 0);
  ASSERT_TRUE(store.SaveMacroStore());
  // Only the image is copied, not the name, so "Tap A" can reach the profile only by matching the
  // events in the store.
  std::memcpy(keyboard.State().Block(2, 4), &stored.image, sizeof stored.image);
  // Must follow both direct edits: with stale checksums the claim would write the program's own
  // profile instead of adopting this memory.
  keyboard.State().UpdateChecksums();

  PlugAndClaim();
  EXPECT_EQ(model.Profile(0).keys[0][1].image, *AssignmentTemplate("VolInc"));
  EXPECT_EQ(model.Profile(0).keys[2][4].Name(), QStringLiteral("Tap A"));
  // The repaired image went back to the keyboard.
  EXPECT_EQ(MemoryWrites(), (std::vector<std::pair<int, int>>{{768 + 256, 256}}));
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(0).Image()));
}

TEST_F(ProtocolTest, ReReadDuringAFirmwareUpdateIsPostponed) {
  PlugAndClaim();
  GetFirmwareUpdateState().updateInProgress = true;
  keyboard.State().Header()[header_byte::BasicColor] = 1;
  // Keeps the edited header valid, so that the later read can adopt it.
  keyboard.State().UpdateChecksums();
  keyboard.ChangeStoredSettings();
  clock.Advance(2000);
  // Long after the normal 200 ms the timer still runs and the old value 8 is in place: the read
  // waits for the update and is not cancelled.
  EXPECT_TRUE(device->RereadTimerRunning());
  EXPECT_EQ(model.Profile(0).header.settings[header_byte::BasicColor], 8);
  GetFirmwareUpdateState().updateInProgress = false;
  clock.Advance(200);
  EXPECT_EQ(model.Profile(0).header.settings[header_byte::BasicColor], 1);
  EXPECT_FALSE(device->RereadTimerRunning());
}

TEST_F(ProtocolTest, NestedWriteSendsOnlyTheOuterHeaderCommands) {
  PlugAndClaim();
  keyboard.faults.answerDelayMs = 10;
  const size_t before = keyboard.Commands().size();
  int innerDepth = -1;
  // A handler that writes while the outer write waits for its 0x02.
  const int timer = clock.StartTimer(15, false, [&] {
    innerDepth = device->WriteDepth();
    device->WriteKeyboard(false);
  });
  ASSERT_TRUE(AssignKeyAction(model, 0, *AssignmentTemplate("Stop")));
  device->ApplyChanges(true);
  clock.StopTimer(timer);
  // Lets leftover timers run out first, so that a late extra command would be counted below.
  clock.Advance(6000);
  // The handler saw the outer write in progress, which proves that the nesting really took place.
  EXPECT_EQ(innerDepth, 1);
  const std::vector<uint8_t> commands = CommandsSince(before);
  // Exactly two 0x01 for both writes, one at each end. A nested write that sent its own pair would
  // raise the count to four.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 0x01), 2);
  EXPECT_EQ(commands.front(), 0x01);
  EXPECT_EQ(commands.back(), 0x01);
  EXPECT_EQ(device->WriteDepth(), 0);
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(0).Image()));
  EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(ProtocolTest, KeyActionReportsArePostedToTheShell) {
  PlugAndClaim();
  ASSERT_TRUE(AssignKeyText(model, 3, false, QStringLiteral("/usr/bin/true"), *AssignmentTemplate("AssignLaunch")));
  ASSERT_TRUE(AssignKeyText(model, 4, true, QStringLiteral("hello"), *AssignmentTemplate("AssignString")));
  device->ApplyChanges(true);
  EXPECT_TRUE(keyboard.PressMacroKey(3));
  EXPECT_TRUE(keyboard.PressMacroKey(4));
  EXPECT_FALSE(keyboard.PressMacroKey(0));  // a preset key stays on the keyboard
  clock.RunPending();
  // The byte is the low byte of the key's event word: 0x83 is launch on key 3 (0x80 + 3), and 0xC4
  // is string on key 4 (0xC0 + 4).
  EXPECT_EQ(ui.actions, (std::vector<uint8_t>{0x83, 0xC4}));
  // Report 0x11 with 0xF1 is not posted as a key action, so the count stays at 2.
  keyboard.SendOwnReport(0x11, {0xF1});
  clock.RunPending();
  EXPECT_EQ(ui.actions.size(), 2u);
}

TEST_F(ProtocolTest, StoredSettingsChangeIsReReadAfter200ms) {
  PlugAndClaim();
  keyboard.State().Header()[header_byte::EffectSpeed] = 4;
  keyboard.State().UpdateChecksums();
  keyboard.ChangeStoredSettings();
  // Delivers the report without moving the clock, so the 200 ms are counted from here.
  clock.RunPending();
  EXPECT_TRUE(device->RereadTimerRunning());
  // One millisecond before the end the old value 2 must still be there; the next millisecond
  // brings the new one.
  clock.Advance(199);
  EXPECT_EQ(model.Profile(0).header.settings[header_byte::EffectSpeed], 2);
  clock.Advance(1);
  EXPECT_EQ(model.Profile(0).header.settings[header_byte::EffectSpeed], 4);
  EXPECT_GE(ui.pageRefreshes, 1);
}

TEST_F(ProtocolTest, FactoryResetRestoresTheKeyboard) {
  PlugAndClaim();
  ASSERT_TRUE(AssignKeyAction(model, 1, *AssignmentTemplate("Mute")));
  device->ApplyChanges(true);
  // Makes sure the memory differs before the reset, or the comparison afterwards would prove
  // nothing.
  ASSERT_NE(keyboard.State().memory, KeyboardState::Factory().memory);
  const int refreshes = ui.pageRefreshes;
  device->ResetCurrentProfile();
  EXPECT_GT(ui.pageRefreshes, refreshes);
  // 0x71 is next to last: one more command follows the reset.
  EXPECT_EQ(keyboard.Commands()[keyboard.Commands().size() - 2], 0x71);
  EXPECT_EQ(keyboard.State().memory, KeyboardState::Factory().memory);
  EXPECT_EQ(model.Profile(0).keys[0][1].image, *AssignmentTemplate("KeyDisabled"));
}

// A reset made while live changes were previewed is stored by the keyboard:
// ending the live state at quit must not bring the old memory back, with or
// without a save after the reset, and the next claim keeps the factory settings.
TEST_F(ProtocolTest, FactoryResetSurvivesTheEndOfTheLiveStateAndAReclaim) {
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved after the reset" : "quit right after the reset");
    PlugAndClaim();
    ASSERT_TRUE(AssignKeyAction(model, 1, *AssignmentTemplate("VolInc")));
    // Changes the header as well as a key, so both parts must be seen to return to factory values.
    model.Profile(0).header.settings[header_byte::GameMode] = 1;
    device->ApplyChanges(true);
    device->OnPagesOpened();
    device->SetCurrentMode(1);  // a live change: the keyboard previews it
    // The case depends on the live state being active when the reset comes, so the test stops if
    // it is not.
    ASSERT_TRUE(keyboard.InLiveState());

    device->ResetCurrentProfile();
    if (save) device->ApplyChanges(true);
    device->OnPagesClosed(true);
    clock.RunPending();
    EXPECT_EQ(keyboard.State().memory, KeyboardState::Factory().memory);

    controller.Unplug(keyboard);
    clock.RunPending();
    PlugAndClaim();
    EXPECT_EQ(model.Profile(0).keys[0][1].image, *AssignmentTemplate("KeyDisabled"));
    EXPECT_EQ(model.Profile(0).header.settings[header_byte::GameMode], 0);
    // Leaves the keyboard unplugged, as the next pass starts with a claim of its own.
    controller.Unplug(keyboard);
    clock.RunPending();
  }
}

TEST_F(ProtocolTest, UnplugDuringAWriteLeavesValidFilesAndTheNextClaimRecovers) {
  PlugAndClaim();
  for (int k = 0; k < 6; ++k) ASSERT_TRUE(AssignKeyAction(model, k, *AssignmentTemplate("Calculator")));
  // The keyboard vanishes after eight more transfers, partway through the six key blocks.
  keyboard.faults.removeAfterTransfers = keyboard.TransferCount() + 8;
  device->ApplyChanges(true);
  clock.RunPending();
  EXPECT_FALSE(device->IsOpen());
  // The key map belongs to the connected keyboard and must not outlive it.
  EXPECT_FALSE(device->KeyMap().Valid());
  for (int p = 0; p < 5; ++p) {
    QFile file(ProfileFilePath(p));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every one of the five files must still parse, so a broken write to the keyboard leaves no
    // half-written profile behind.
    EXPECT_TRUE(ParseProfile(file.readAll())) << p;
  }
  // Clears the removal, so the next claim can run to its end.
  keyboard.faults = {};
  PlugAndClaim();
  // The keyboard's memory is what the claim adopts: the blocks that reached
  // it before the removal, and the profile and its file agree with it.
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(0).Image()));
  EXPECT_EQ(model.Profile(0).keys[0][0].image, *AssignmentTemplate("Calculator"));
  QFile file(ProfileFilePath(0));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Compares bytes, not just fields: the file must equal what the adopted profile would be saved
  // as.
  EXPECT_EQ(file.readAll(), SerializeProfile(model.Profile(0)));
}

TEST_F(ProtocolTest, LedFramePaintsKeysAndStatusLeds) {
  ui.withView = true;
  keyboard.SetStatusLed(0, true);
  keyboard.SetStatusLed(1, false);
  keyboard.SetStatusLed(4, true);
  PlugAndClaim();
  // Paints one frame directly, so the result does not depend on the LED timer.
  device->PaintLedFrame(true);
  const int esc = KeyNameIndex("KEY_ESC");
  ASSERT_TRUE(ui.view.keys.count(esc));
  EXPECT_EQ(ui.view.keys[esc].opacity, 120);                  // brightness 5
  EXPECT_EQ(ui.view.keys.count(KeyNameIndex("KEY_G7")), 0u);  // not on this keyboard
  // Safe to dereference only for a key that the map places; KEY_ESC is on the emulated layout.
  const auto place = *device->KeyMap().Place(esc);
  EXPECT_EQ(ui.view.keys[esc].red, device->KeyMap().LedColour(place)[0]);
  // LEDs 0 and 1 show their state in blue and LED 4 in red, so the colour to check depends on the
  // index.
  EXPECT_EQ(ui.view.leds[0].blue, 255);
  EXPECT_EQ(ui.view.leds[1].blue, 0);
  EXPECT_EQ(ui.view.leds[4].red, 255);
  EXPECT_EQ(ui.view.leds[4].opacity, 200);

  // The opacity follows the brightness; 4 and above share the top value.
  struct {
    uint8_t brightness;
    int opacity;
  } cases[] = {{0, 0}, {1, 60}, {2, 80}, {3, 100}, {4, 120}};
  for (const auto& c : cases) {
    model.Profile(0).header.settings[header_byte::Brightness] = c.brightness;
    device->PaintLedFrame(false);
    EXPECT_EQ(ui.view.keys[esc].opacity, c.opacity);
  }
}

// Separates two ways of not painting. A hidden window stops the timer, and it needs ResumeLedTimer
// to start again; an open popup only skips the painting while the timer runs on.
TEST_F(ProtocolTest, LedTimerPaintsOnlyWhenNothingHoldsItBack) {
  ui.withView = true;
  PlugAndClaim();
  device->OnPagesOpened();
  EXPECT_TRUE(device->LedTimerRunning());
  const int start = ui.view.redraws;
  clock.Advance(500);
  EXPECT_EQ(ui.view.redraws, start);  // window hidden: the timer stops
  EXPECT_FALSE(device->LedTimerRunning());
  ui.visible = true;
  clock.Advance(500);
  // Making the window visible is not enough by itself, since the stopped timer does not look at
  // the flag any more.
  EXPECT_EQ(ui.view.redraws, start);
  device->ResumeLedTimer();  // the window shows again
  EXPECT_TRUE(device->LedTimerRunning());
  clock.Advance(500);
  const int painted = ui.view.redraws - start;
  // 9 or 10 redraws in 500 ms means a period of about 50 ms, with one tick of tolerance for where
  // the interval starts.
  EXPECT_GE(painted, 9);
  EXPECT_LE(painted, 10);
  // Held back for other reasons, it keeps running.
  ui.popupOpen = true;
  clock.Advance(500);
  EXPECT_EQ(ui.view.redraws - start, painted);
  EXPECT_TRUE(device->LedTimerRunning());
  // A resume while it runs changes nothing; closed pages stay closed.
  device->ResumeLedTimer();
  device->OnPagesClosed(true);
  EXPECT_FALSE(device->LedTimerRunning());
  // Resuming has no effect once the pages are closed; otherwise showing the window would start
  // painting with no page open.
  device->ResumeLedTimer();
  EXPECT_FALSE(device->LedTimerRunning());
}

TEST(KeyMapRules, PlacesPositionsMacroKeysAndInertEntries) {
  KeyMapState map;
  // Bytes 2 and 3 give 8 columns and 18 rows, so entries 1 to 144 are placed and 145 is out of
  // range.
  const uint8_t info[7] = {0, 0, 8, 18, 8, 32, 0};
  ASSERT_TRUE(map.SetInfo(info));
  const int a = KeyNameIndex("KEY_A");
  struct Case {
    uint8_t entry;
    bool placed;
    int position;  // -1: takes no part in assignment
    // Entries count from 1 and positions from 0: entry 22 is position 21 and macro key 5. Entries
    // such as 41 have a place on the keyboard but no position for assignment, and 0 and 255 have
    // neither.
    int macroKey;
  } cases[] = {
      {0, false, -1, -1}, {1, true, 0, -1},   {8, true, 7, 0},      {9, true, 8, 4},
      {22, true, 21, 5},  {40, true, 39, -1}, {41, true, -1, -1},   {46, true, -1, -1},
      {47, true, 46, -1}, {49, true, -1, -1}, {255, false, -1, -1}, {145, false, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.entry));
    map.Map()[size_t(a)] = c.entry;
    EXPECT_EQ(map.Place(a).has_value(), c.placed);
    EXPECT_EQ(map.AssignablePosition(a).value_or(-1), c.position);
    EXPECT_EQ(map.MacroKeyOf(a), c.macroKey);
  }
  const uint8_t oversized[7] = {0, 0, 12, 40, 9, 33, 0};
  ASSERT_TRUE(map.SetInfo(oversized));
  // Sizes above the limits are cut down, not refused: 12 x 40 becomes 8 x 32, and 9 x 33 also
  // becomes 8 x 32.
  EXPECT_EQ(map.Columns(), 8);
  EXPECT_EQ(map.Rows(), 32);
  EXPECT_EQ(map.ExtraSize(), 8 * 32);
  // 8 * 32 = 256 entries, three bytes each, plus 5 makes 773.
  EXPECT_EQ(map.LedFrameSize(), 773);
  const uint8_t zero[7] = {0, 0, 8, 0, 8, 32, 0};
  // Zero rows are refused with false, unlike sizes that are too large.
  EXPECT_FALSE(map.SetInfo(zero));
}

TEST_F(ProtocolTest, EmulatedLayoutHasTheMacroKeysAndInertKeys) {
  PlugAndClaim();
  const KeyMapState& map = device->KeyMap();
  // Relies on KEY_G1 to KEY_G6 having consecutive name indices, in the order of the macro keys.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(map.KeyNameOfMacroKey(k), KeyNameIndex("KEY_G1") + k) << k;
  // KEY_MUTE is on the keyboard and can be painted, but takes no assignment, so code must ask for
  // the position and not just the place.
  EXPECT_FALSE(map.AssignablePosition(KeyNameIndex("KEY_MUTE")));
  EXPECT_TRUE(map.Place(KeyNameIndex("KEY_MUTE")));
  EXPECT_EQ(map.AssignablePosition(KeyNameIndex("KEY_ESC")), 0);
  int present = 0;
  for (int name = 0; name < KeyNameCount; ++name) present += map.Place(name).has_value();
  EXPECT_EQ(present, 118);
}

}  // namespace
}  // namespace q905
