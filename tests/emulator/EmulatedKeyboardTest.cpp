// The emulated keyboard's own state: factory memory, commands that change
// it, the moving LED frame and the state file.

#include "device/DeviceFixture.h"
#include "emulator/EmulatedLighting.h"

#include <QFile>

namespace q905 {
namespace {

uint16_t StoredSum(const uint8_t* at) { return uint16_t(at[0] | (at[1] << 8)); }

TEST(EmulatedKeyboardState, FactoryMemoryHasValidSums) {
  const KeyboardState state = KeyboardState::Factory();
  EXPECT_EQ(StoredSum(state.Header() + 18), KeyboardSum(state.Header(), 18));
  EXPECT_EQ(state.Header()[2], 5);   // brightness
  EXPECT_EQ(state.Header()[11], 4);  // effect of mode 3
  const uint8_t* keys = state.memory.data() + 256;
  EXPECT_EQ(StoredSum(keys + 384), KeyboardSum(keys, 384));
  for (int i = 0; i < 24; ++i) {
    const uint8_t* block = state.memory.data() + 768 + 256 * i;
    EXPECT_EQ(block[0], 7);
    EXPECT_EQ(block[1], 0x4D);
    EXPECT_EQ(StoredSum(block + 254), KeyboardSum(block, 254)) << i;
  }
}

TEST(EmulatedKeyboardState, StateFileRoundTripAndMalformedFiles) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/state";
  KeyboardState state = KeyboardState::Factory();
  state.memory[1000] = 0x42;
  state.statusLeds = {0, 1, 0, 1, 0};
  state.version = 0x0199;
  ASSERT_TRUE(state.Save(path));
  KeyboardState loaded;
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.memory, state.memory);
  EXPECT_EQ(loaded.statusLeds, state.statusLeds);
  EXPECT_EQ(loaded.version, 0x0199);

  const QByteArray good = state.Serialize();
  QByteArray missingLine = good;
  missingLine.remove(good.indexOf("memory 0020"), good.indexOf('\n', good.indexOf("memory 0020")) + 1 - good.indexOf("memory 0020"));
  QByteArray badHex = good;
  badHex.replace("memory 0000 00", "memory 0000 zz");
  QByteArray pastEnd = good;
  pastEnd.append("memory 1af0 0000000000000000000000000000000000000000000000000000000000000000\n");
  const QByteArray cases[] = {QByteArray(), "Q905-EMULATOR-STATE 2\n", missingLine, badHex, pastEnd,
                              good + "leds 1 2 3\n", good + "colour red\n"};
  for (const QByteArray& bytes : cases) EXPECT_FALSE(KeyboardState::Parse(bytes)) << bytes.left(60).constData();
  EXPECT_TRUE(KeyboardState::Parse(good));

  // A failed load keeps the state it had.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(badHex);
  file.close();
  KeyboardState kept = KeyboardState::Factory();
  EXPECT_FALSE(kept.Load(path));
  EXPECT_EQ(kept.memory, KeyboardState::Factory().memory);
}

TEST(EmulatedKeyboardState, EffectsMoveAndFollowBrightnessAndColour) {
  KeyboardState state = KeyboardState::Factory();
  for (int effect = 0; effect < 7; ++effect) {
    SCOPED_TRACE(effect);
    state.Header()[8] = uint8_t(effect);
    bool moved = false;
    const auto first = ComputeLedFrame(state, 0);
    for (uint32_t t = 50; t < 3000 && !moved; t += 50) moved = ComputeLedFrame(state, t) != first;
    EXPECT_TRUE(moved);
  }
  // Brightness 0 is dark; a red flow has no green or blue.
  state.Header()[8] = 0;
  state.Header()[4] = 0;
  const auto red = ComputeLedFrame(state, 100);
  constexpr int Plane = EmulatedColumns * EmulatedRows;
  int redSum = 0, otherSum = 0;
  for (int i = 0; i < Plane; ++i) {
    redSum += red[size_t(i)];
    otherSum += red[size_t(Plane + i)] + red[size_t(2 * Plane + i)];
  }
  EXPECT_GT(redSum, 0);
  EXPECT_EQ(otherSum, 0);
  state.Header()[2] = 0;
  const auto dark = ComputeLedFrame(state, 100);
  EXPECT_TRUE(std::all_of(dark.begin(), dark.begin() + 3 * Plane, [](uint8_t b) { return b == 0; }));
  // Faster speed moves further in the same time for an effect with speed.
  state.Header()[2] = 5;
  state.Header()[5] = 0;
  const auto slow = ComputeLedFrame(state, 700);
  state.Header()[5] = 5;
  EXPECT_NE(ComputeLedFrame(state, 700), slow);
}

TEST(EmulatedKeyboardState, TrailOfLightIsAFullHueEverywhereAtAnyTime) {
  KeyboardState state = KeyboardState::Factory();
  state.Header()[8] = 1;
  constexpr int Plane = EmulatedColumns * EmulatedRows;
  for (uint32_t tick : {0u, 1u, 777u, 5000u, 123456u, 0xFFFFFFF0u}) {
    const auto frame = ComputeLedFrame(state, tick);
    for (int i = 0; i < Plane; ++i) {
      const int top = std::max({frame[size_t(i)], frame[size_t(Plane + i)], frame[size_t(2 * Plane + i)]});
      ASSERT_EQ(top, 255) << tick << " " << i;
    }
  }
}

class EmulatedKeyboardAnswers : public testing::DeviceFixture {
 protected:
  void SetUp() override {
    controller.SetOnDeviceData([this](PlatformHidDevice&, uint8_t, const uint8_t* data, size_t size) {
      received.emplace_back(data, data + size);
    });
    controller.Plug(keyboard);
    clock.RunPending();
  }
  PlatformHidDevice& Handle() { return *controller.Devices().back(); }
  void Send(uint8_t code) {
    std::vector<uint8_t> report(64, 0);
    report[0] = 8;
    report[1] = code;
    Handle().WriteOutputReport(report.data(), report.size());
    clock.RunPending();
  }
  std::vector<std::vector<uint8_t>> received;
};

TEST_F(EmulatedKeyboardAnswers, HeaderCommandAndFactoryReset) {
  Send(0x01);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0][0], 0x01);
  EXPECT_EQ(0, std::memcmp(received[0].data() + 1, keyboard.State().Header(), 18));

  keyboard.State().memory[800] = 9;
  Send(0x71);
  EXPECT_EQ(keyboard.State().memory, KeyboardState::Factory().memory);
}

TEST_F(EmulatedKeyboardAnswers, MemoryRequestsAreAcknowledgedThroughTheStatus) {
  uint8_t status[2] = {0x16, 0};
  ASSERT_TRUE(Handle().GetFeature(status, 2));
  EXPECT_EQ(status[1], 0);  // nothing to acknowledge yet
  keyboard.keyboardFaults.statusBusyPolls = 2;
  const uint8_t request[5] = {0x40, 0x00, 0x01, 0x10, 0x00};  // 16 bytes at 256
  ASSERT_TRUE(Handle().SetFeature(request, 5));
  for (int poll = 0; poll < 2; ++poll) {
    ASSERT_TRUE(Handle().GetFeature(status, 2));
    EXPECT_EQ(status[1], 0);
  }
  ASSERT_TRUE(Handle().GetFeature(status, 2));
  EXPECT_EQ(status[1], 1);
  std::vector<uint8_t> block(261, 0);
  block[0] = 0x44;
  ASSERT_TRUE(Handle().GetFeature(block.data(), block.size()));
  EXPECT_EQ(block[1] | (block[2] << 8), 256);
  EXPECT_EQ(block[3], 16);
  EXPECT_EQ(0, std::memcmp(block.data() + 5, keyboard.State().memory.data() + 256, 16));

  // A request past the memory is taken but never acknowledged.
  keyboard.keyboardFaults = {};
  const uint8_t past[5] = {0x40, 0x00, 0x1B, 0x10, 0x00};
  ASSERT_TRUE(Handle().SetFeature(past, 5));
  ASSERT_TRUE(Handle().GetFeature(status, 2));
  EXPECT_EQ(status[1], 0);
}

TEST_F(EmulatedKeyboardAnswers, ThePersonAtTheKeyboard) {
  keyboard.ChangeSettingOnKeyboard(2, 1);
  clock.RunPending();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0][0], 0x01);
  EXPECT_EQ(received[0][3], 1);
  EXPECT_EQ(StoredSum(keyboard.State().Header() + 18), KeyboardSum(keyboard.State().Header(), 18));

  // A G key assigned a launch event (kind 9, 0x3082) hands 0x82 over.
  uint8_t* block = keyboard.State().Block(0, 2);
  block[0] = 9;
  block[1] = 0x4C;
  block[2] = 1;
  block[3] = 1;
  block[4] = 0x82;
  block[5] = 0x30;
  EXPECT_TRUE(keyboard.PressMacroKey(2));
  EXPECT_FALSE(keyboard.PressMacroKey(1));
  keyboard.ChangeStoredSettings();
  clock.RunPending();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[1][0], 0x11);
  EXPECT_EQ(received[1][1], 0x82);
  EXPECT_EQ(received[2][0], 0x72);
}

}  // namespace
}  // namespace q905
