// The light synchronisation record: its file, handing it to the devices and
// the tick timer, on the virtual clock with device objects of the test's own.

#include "app/LightSync.h"
#include "device/Q905Device.h"
#include "device/DeviceTable.h"
#include "support/ConfigFolder.h"
#include "support/Decoys.h"
#include "sys/VirtualClock.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace q905 {
namespace {

const QByteArray DefaultFile = QByteArray::fromHex(
    "01000303"
    "00000000"
    "0000ff00"
    "ff000000"
    "ff7f0000"
    "ffff0000"
    "00ff0000"
    "00ffff00"
    "0000ff00"
    "ff00ff00"
    "ffffff00"
    "00000000"
    "f064");

TEST(LightSyncFile, TheDefaultsAreTheseFiftyBytes) {
  EXPECT_EQ(LightSyncFileBytes(LightSyncRecord{}), DefaultFile);
  EXPECT_EQ(ParseLightSyncFile(DefaultFile), LightSyncRecord{});
}

TEST(LightSyncFile, MissingShortLongAndWronglySummedFilesAreReplacedByTheDefaults) {
  LightSyncRecord custom;
  custom.effect = 3;
  custom.deviceMask = 0x81;
  custom.userColours[4] = LightSyncEmptyColour;
  const QByteArray good = LightSyncFileBytes(custom);
  QByteArray offByOne = good;
  offByOne[48] = char(offByOne[48] + 1);
  QByteArray longer = good;
  longer.insert(48, '\0');  // 51 bytes whose last two are still the right sum
  struct Case {
    const char* what;
    std::optional<QByteArray> file;  // none: no file
    bool kept;
  };
  const std::vector<Case> cases = {
      {"a good file", good, true},         {"no file", std::nullopt, false}, {"empty", QByteArray(), false},
      {"too short", good.left(49), false}, {"51 bytes", longer, false},      {"sum off by one", offByOne, false},
  };
  for (const Case& c : cases) {
    test::ConfigFolder config;
    if (c.file) ASSERT_TRUE(config.Write(LightSyncStore::FilePath(), *c.file));
    LightSyncStore store;
    store.Load();
    EXPECT_EQ(store.saved, c.kept ? custom : LightSyncRecord{}) << c.what;
    EXPECT_EQ(store.working, store.saved) << c.what;
    EXPECT_EQ(config.Read(LightSyncStore::FilePath()), c.kept ? good : DefaultFile) << c.what;
  }
}

TEST(LightSyncFile, AFileThatCannotBeWrittenIsLeftAloneAndTheDefaultsStillHold) {
  test::ConfigFolder config;
  // A config "folder" that is a regular file: nothing can be created in it (even as root).
  ASSERT_TRUE(config.Write(config.File("plain"), "x"));
  SetConfigFolderOverride(config.File("plain") + "/");
  LightSyncStore store;
  store.Load();
  EXPECT_EQ(store.saved, LightSyncRecord{});
  // The failed save of Load and this one are reported, once.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.TakeSaveFailure());
  EXPECT_FALSE(store.TakeSaveFailure());
  EXPECT_EQ(config.Read(config.File("plain")), "x");
}

// The light-sync file is saved like every other file: never over what is
// not a regular file, and the failure reported.
TEST(LightSyncFile, NothingThatIsNotARegularFileIsReplaced) {
  using test::Decoy;
  for (const Decoy kind : {Decoy::CharacterDevice, Decoy::Fifo, Decoy::Socket, Decoy::Folder}) {
    SCOPED_TRACE(test::DecoyName(kind));
    test::ConfigFolder config;
    if (!test::MakeDecoy(kind, LightSyncStore::FilePath())) {
      ASSERT_NE(::geteuid(), 0u);
      continue;  // device nodes need root
    }
    LightSyncStore store;
    store.Load();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.TakeSaveFailure());
    EXPECT_EQ(test::TypeAt(LightSyncStore::FilePath()), test::DecoyType(kind));
  }
}

// A lighting device of a given type mask that records what it was given.
class Lighting : public Q905Device {
 public:
  explicit Lighting(int mask, bool supports = true, uint8_t tickReportId = 0)
      : Q905Device(ReadKeyboardUsbIds(), InfoOf(mask, supports, tickReportId)) {
    SetVirtual(true);
    SettingsLoaded = true;
  }
  void ApplyLightSync(const LightSyncRecord* record, int modeValue, uint8_t flag) override {
    given.push_back(record ? modeValue * 256 + flag : -1);
  }
  std::vector<int> given;  // mode value x 256 + flag, or -1 for "stop"

 private:
  static DeviceModelInfo InfoOf(int mask, bool supports, uint8_t tickReportId) {
    DeviceModelInfo info = Q905ModelInfo();
    info.tickReportId = tickReportId;
    info.lightSyncMask = mask;
    info.lightSync = supports;
    return info;
  }
};

TEST(SendLightSync, DevicesAreAddressedByTypeAndStopUnlessTheRecordNamesTheirType) {
  DeviceTable devices;
  auto add = [&devices](int mask, bool supports = true) -> Lighting& {
    auto device = std::make_unique<Lighting>(mask, supports);
    Lighting& made = *device;
    devices.Append(std::move(device));
    return made;
  };
  Lighting& keyboard = add(0x01);
  Lighting& mouse = add(0x02);
  Lighting& none = add(0x00);
  Lighting& refuses = add(0x01, false);
  EXPECT_EQ(devices.GetLightSyncDevices(), 0x03);

  LightSyncRecord record;
  record.deviceMask = 0x01;
  EXPECT_EQ(SendLightSync(devices, &record, 1, 0, -1), 4);
  EXPECT_EQ(keyboard.given, std::vector<int>{256});
  EXPECT_EQ(mouse.given, std::vector<int>{-1});  // not in the record's mask: stop
  EXPECT_TRUE(none.given.empty());
  EXPECT_TRUE(refuses.given.empty());

  SendLightSync(devices, nullptr, 0, 0, 1);  // the mouse type only
  EXPECT_EQ(keyboard.given.size(), 1u);
  EXPECT_EQ(mouse.given, (std::vector<int>{-1, -1}));

  DeviceTable onlyKeyboard;
  onlyKeyboard.Append(std::make_unique<Lighting>(0x01));
  SendLightSync(onlyKeyboard, &record, 0, 1, 1);
  EXPECT_TRUE(static_cast<Lighting*>(onlyKeyboard.Get(0))->given.empty());
}

TEST(LightSyncTicker, TicksEveryTenSecondsAndRetriesEverySecondWhileHeldBack) {
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  bool holdBack = false;
  std::vector<uint64_t> sent;
  std::unique_ptr<LightSyncTicker> ticker;
  ticker = std::make_unique<LightSyncTicker>([&holdBack] { return holdBack; },
                                             [&] {
                                               sent.push_back(clock.Elapsed());
                                               ticker->Restart();  // as SendTickCount does
                                             });
  ticker->Start();
  clock.Advance(20000);
  EXPECT_EQ(sent, (std::vector<uint64_t>{10000, 20000}));

  holdBack = true;  // a firmware update runs
  clock.Advance(13000);
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(ticker->Interval(), LightSyncTicker::RetryMs);
  holdBack = false;
  clock.Advance(1000);
  EXPECT_EQ(sent.back(), 34000u);  // the next retry sends
  EXPECT_EQ(ticker->Interval(), LightSyncTicker::IntervalMs);
  clock.Advance(10000);
  EXPECT_EQ(sent.back(), 44000u);

  ticker->Stop();
  ticker->Restart();  // a tick report while stopped does not start it
  clock.Advance(30000);
  EXPECT_EQ(sent.size(), 4u);
}

TEST(LightSyncTicker, RunsOnlyForATableWithADeviceThatSendsTicks) {
  DeviceTable devices;
  EXPECT_FALSE(AnyDeviceSendsTicks(devices));
  devices.Append(std::make_unique<Lighting>(0x01));  // the keyboard sends none
  EXPECT_FALSE(AnyDeviceSendsTicks(devices));
  devices.Append(std::make_unique<Lighting>(0x02, true, 0x21));
  EXPECT_TRUE(AnyDeviceSendsTicks(devices));
}

TEST(LightSyncItem, ConfirmingSavesAndSendsCancellingTouchesNothing) {
  test::ConfigFolder config;
  LightSyncStore store;
  store.Load();
  DeviceTable devices;
  int ticks = 0;
  const auto countTicks = [&ticks] { ++ticks; };
  const QByteArray before = config.Read(LightSyncStore::FilePath());
  RunLightSyncItem(
      devices, store,
      [](LightSyncRecord& working) {
        working.effect = 0;
        return 2;
      },
      countTicks);
  EXPECT_EQ(store.saved, LightSyncRecord{});
  EXPECT_EQ(config.Read(LightSyncStore::FilePath()), before);

  RunLightSyncItem(
      devices, store,
      [](LightSyncRecord& working) {
        working.effect = 0;
        return 1;
      },
      countTicks);
  EXPECT_EQ(store.saved.effect, 0);
  EXPECT_EQ(ticks, 2);  // the tick count goes out either way
  LightSyncStore again;
  again.Load();
  EXPECT_EQ(again.saved.effect, 0);
}

}  // namespace
}  // namespace q905
