// The emulated keyboard's own state: factory memory, commands that change
// it, the moving LED frame and the state file.

#include "device/DeviceFixture.h"
#include "emulator/EmulatedLighting.h"

#include <QFile>

namespace q905 {
namespace {

// Stored sums are little-endian: the bytes 34 12 read back as 0x1234.
uint16_t StoredSum(const uint8_t* at) { return uint16_t(at[0] | (at[1] << 8)); }

// Walks the memory's layout: 18 header bytes and their sum, 384 key bytes from 256 with their sum
// at 640, then 24 blocks of 256 bytes from 768, which end at 6912 (0x1B00). In a block the sum
// takes the last two bytes and covers the 254 before it.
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
  EXPECT_TRUE(KeyboardState::Parse(good));
  EXPECT_TRUE(KeyboardState::Parse(good.chopped(1)));  // without the last line end
  const auto lineAt = [&](const char* start) {
    const qsizetype at = good.indexOf(start);
    return good.mid(at, good.indexOf('\n', at) - at);
  };
  // The file with one of its lines replaced; an empty replacement drops it.
  const auto with = [&](const QByteArray& line, const QByteArray& replacement) {
    QByteArray bytes = good;
    const qsizetype at = bytes.indexOf(line + '\n');
    EXPECT_GE(at, 0) << line.constData();
    bytes.replace(at, line.size() + 1, replacement.isEmpty() ? replacement : replacement + '\n');
    return bytes;
  };
  // A full line holds 32 bytes as 64 digits after the 12 characters of "memory 0000 ". So mid(12,
  // 32) is the first 16 bytes and mid(44) the 16 that belong at address 10 hex. The last line
  // starts at 0x1ae0, 32 bytes before the end at 0x1b00.
  const QByteArray first = lineAt("memory 0000 ");
  const QByteArray last = lineAt("memory 1ae0 ");
  const QByteArray pairs16(32, '0');
  // What the format allows besides what Serialize writes: other splits of
  // the memory, lines in any order, upper-case digits, short numbers.
  const QByteArray split = with(first, "memory 0 " + first.mid(12, 32) + "\nmemory 10 " + first.mid(44));
  // Moves the first line to the end of the file. toUpper also changes the keyword, which is put
  // back so that only the digits differ.
  const QByteArray reordered = with(first, "") + first.toUpper().replace("MEMORY", "memory") + '\n';
  for (const QByteArray& bytes : {split, reordered, with("version 0199", "version 199")}) {
    const auto parsed = KeyboardState::Parse(bytes);
    ASSERT_TRUE(parsed) << bytes.left(80).constData();
    EXPECT_EQ(parsed->memory, state.memory);
    EXPECT_EQ(parsed->version, 0x0199);
  }

  struct Case {
    const char* why;
    QByteArray bytes;
  };
  // Many edits keep the other rules satisfied, so that the refusal comes from the rule under test:
  // "zz" takes the place of two digits, and "0x00" and "+000" stay four characters long. An
  // overlap is refused even when both lines carry the same bytes. In the case reaching past the
  // end, the second line starts inside the memory at 0x1af0 but runs on to 0x1b0f.
  const Case cases[] = {
      {"empty", QByteArray()},
      {"other format", "Q905-EMULATOR-STATE 2\n" + good.mid(good.indexOf('\n') + 1)},
      {"blank before the first line", " " + good},
      {"blank after the first line", with("Q905-EMULATOR-STATE 1", "Q905-EMULATOR-STATE 1 ")},
      {"carriage return", with("Q905-EMULATOR-STATE 1", "Q905-EMULATOR-STATE 1\r")},
      {"version 0x", with("version 0199", "version 0x199")},
      {"version +", with("version 0199", "version +199")},
      {"version -", with("version 0199", "version -199")},
      {"version five digits", with("version 0199", "version 00199")},
      {"version not hex", with("version 0199", "version 01g9")},
      {"version missing", with("version 0199", "")},
      {"two versions", good + "version 0104\n"},
      {"two blanks", with("version 0199", "version  0199")},
      {"leds +", with("leds 0 1 0 1 0", "leds 0 1 0 1 +0")},
      {"leds -", with("leds 0 1 0 1 0", "leds 0 1 -0 1 0")},
      {"leds hex", with("leds 0 1 0 1 0", "leds 0 1 0 1 0x0")},
      {"leds past 255", with("leds 0 1 0 1 0", "leds 0 1 0 1 256")},
      {"leds four", with("leds 0 1 0 1 0", "leds 0 1 0 1")},
      {"leds missing", with("leds 0 1 0 1 0", "")},
      {"two leds", good + "leds 0 1 0 1 0\n"},
      {"memory not hex", with(first, "memory 0000 zz" + first.mid(14))},
      {"memory odd digits", with(first, first.chopped(1))},
      {"memory sign", with(first, "memory 0000 +" + first.mid(13))},
      {"memory address 0x", with(first, "memory 0x00 " + first.mid(12))},
      {"memory address +", with(first, "memory +000 " + first.mid(12))},
      {"memory address five digits", with(first, "memory 00000 " + first.mid(12))},
      {"memory no bytes", with(first, "memory 0000")},
      {"memory 33 bytes", with(first, first + "00")},
      {"memory line missing", with(first, "")},
      {"memory overlap", good + "memory 0010 00\n"},
      {"memory overlap, same bytes", good + first + '\n'},
      {"memory past the end", good + "memory 1b00 00\n"},
      {"memory reaching past the end", with(last, "memory 1ae0 " + pairs16 + "\nmemory 1af0 " + pairs16 + pairs16)},
      {"blank line", with("version 0199", "version 0199\n")},
      {"unknown item", good + "colour red\n"},
  };
  for (const Case& c : cases) EXPECT_FALSE(KeyboardState::Parse(c.bytes)) << c.why;

  // A failed load keeps the state it had.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(with(first, "memory 0000 zz" + first.mid(14)));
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
    // Compares ticks 50 to 2950 with tick 0 and stops at the first difference: an effect may hold
    // still for a while, so a single later frame would prove little.
    for (uint32_t t = 50; t < 3000 && !moved; t += 50) moved = ComputeLedFrame(state, t) != first;
    EXPECT_TRUE(moved);
  }
  // Brightness 0 is dark; a red flow has no green or blue.
  state.Header()[8] = 0;
  state.Header()[4] = 0;
  const auto red = ComputeLedFrame(state, 100);
  // A frame is three planes one after the other, a byte per LED in each and red first: LED 3 has
  // its colours at 3, Plane + 3 and 2 * Plane + 3.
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
  // Brightness is back above 0 by now, because two dark frames would be equal at any speed.
  state.Header()[5] = 0;
  const auto slow = ComputeLedFrame(state, 700);
  state.Header()[5] = 5;
  EXPECT_NE(ComputeLedFrame(state, 700), slow);
}

// A full hue here means that the strongest of an LED's three channels is 255, as in (255, 128, 0).
// The last tick is 16 short of the 32-bit wrap, so very large times are covered too.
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

// Records what the controller passes on from the emulated keyboard. Reports pile up in received
// from SetUp on, so the exact sizes the tests expect also show that plugging in leaves none there.
// RunPending has to follow an action before its reports are looked at.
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
  // Report 8 carries the code in byte 1 and zeros after it. RunPending is part of the step, so an
  // answer is in received on return.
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
  // The answer is the id byte and then the header, so header byte n sits at n + 1; the sum at 18
  // is not compared.
  EXPECT_EQ(0, std::memcmp(received[0].data() + 1, keyboard.State().Header(), 18));

  keyboard.State().memory[800] = 9;
  Send(0x71);
  EXPECT_EQ(keyboard.State().memory, KeyboardState::Factory().memory);
}

// The handshake is a request through feature 0x40, polls of 0x16 until byte 1 turns 1, and then
// the data through 0x44.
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
  // Five leading bytes, with the address in bytes 1 and 2 and the count in byte 3, leave room for
  // 256 bytes of data.
  std::vector<uint8_t> block(261, 0);
  block[0] = 0x44;
  ASSERT_TRUE(Handle().GetFeature(block.data(), block.size()));
  EXPECT_EQ(block[1] | (block[2] << 8), 256);
  EXPECT_EQ(block[3], 16);
  EXPECT_EQ(0, std::memcmp(block.data() + 5, keyboard.State().memory.data() + 256, 16));

  // A request past the memory is taken but never acknowledged.
  keyboard.keyboardFaults = {};
  // 0x1B00 is the first address after the memory. The faults are cleared, so the 0 below cannot
  // come from a busy poll, and status still holds the earlier 1, so GetFeature must have
  // overwritten it.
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
  // The launch code is stored low byte first, 0x82 in byte 4 and 0x30 in byte 5; the report
  // checked below carries the low one.
  block[4] = 0x82;
  block[5] = 0x30;
  EXPECT_TRUE(keyboard.PressMacroKey(2));
  // This key still has its factory block of kind 7, so nothing is handed over and no report is
  // added to the count below.
  EXPECT_FALSE(keyboard.PressMacroKey(1));
  keyboard.ChangeStoredSettings();
  clock.RunPending();
  // One report each from the changed setting, the launch key and the stored change, in that order.
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[1][0], 0x11);
  EXPECT_EQ(received[1][1], 0x82);
  EXPECT_EQ(received[2][0], 0x72);
}

}  // namespace
}  // namespace q905
