// The SDK packets byte by byte: the header, the framing of a stream, the
// controller data block in each protocol version and the updates read back.

#include "keyboard/LightingTables.h"
#include "openrgb/KeyboardController.h"
#include "openrgb/SdkProtocol.h"

#include <gtest/gtest.h>

namespace q905::sdk {
namespace {

QByteArray Le32(uint32_t v) { return UInt32(v); }
QByteArray Le16(uint16_t v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); }
// The length counts the closing zero: "Q905" is written as 5, its four characters and a zero byte.
QByteArray Str(const char* s) { return Le16(uint16_t(qstrlen(s) + 1)) + QByteArray(s) + QByteArray(1, '\0'); }

// The magic and three words make 16 bytes, so 15 are too few to parse. The last word is the
// payload's size, 2 for "xy".
TEST(SdkProtocol, APacketIsTheMagicThreeLittleEndianWordsAndThePayload) {
  const QByteArray packet = Packet(2, UpdateMode, QByteArray("xy"));
  EXPECT_EQ(packet, QByteArray("ORGB") + Le32(2) + Le32(1101) + Le32(2) + "xy");
  EXPECT_EQ(ParseHeader(packet), (Header{2, 1101, 2}));
  EXPECT_FALSE(ParseHeader(packet.first(15)));
  EXPECT_FALSE(ParseHeader(QByteArray("ORGX") + packet.mid(4)));
}

TEST(SdkProtocol, TheFramerSplitsAStreamAndBreaksOnGarbageOrAHugeSize) {
  // Two packets fed one byte at a time come out whole, in order.
  const QByteArray stream = Packet(0, RequestProtocolVersion, Le32(3)) + Packet(0, RequestControllerCount);
  PacketFramer framer;
  std::vector<uint32_t> ids;
  for (char byte : stream) {
    // The framer consumes every byte offered here, because Take empties it as soon as a packet is
    // complete: after byte 20 (16 of header, 4 of payload) and after byte 36, the second packet
    // having no payload.
    EXPECT_EQ(framer.Feed(QByteArrayView(&byte, 1)), 1);
    if (auto frame = framer.Take()) ids.push_back(frame->header.id);
  }
  EXPECT_EQ(ids, (std::vector<uint32_t>{RequestProtocolVersion, RequestControllerCount}));

  // A feed stops at the end of a packet until it is taken; half a packet waits.
  PacketFramer whole;
  // Of the 36 bytes only the first packet's 20 are consumed; the caller has to offer the rest
  // again after Take.
  EXPECT_EQ(whole.Feed(stream), 20);
  ASSERT_TRUE(whole.Take());
  EXPECT_EQ(whole.Feed(stream.mid(20, 10)), 10);
  EXPECT_FALSE(whole.Take());
  // Ten bytes of the second header are held, so 6 of its 16 are still wanted.
  EXPECT_EQ(whole.Wanted(), 6);

  // The two size cases hold a header and no payload, so the framer has to judge the size from the
  // header alone instead of waiting for the bytes. Once broken it stays so and consumes nothing,
  // not even a correct magic.
  struct Case {
    const char* what;
    QByteArray bytes;
  } broken[] = {
      {"garbage", QByteArray("GET / HTTP/1.1\r\n\r\n")},
      {"huge size", QByteArray("ORGB") + Le32(0) + Le32(UpdateLeds) + Le32(0x7FFFFFFF)},
      {"size beyond the id's need", QByteArray("ORGB") + Le32(0) + Le32(RequestControllerCount) + Le32(17)},
  };
  for (const Case& c : broken) {
    PacketFramer f;
    f.Feed(c.bytes);
    EXPECT_TRUE(f.Broken()) << c.what;
    EXPECT_EQ(f.Feed(QByteArray("ORGB")), 0) << c.what;
  }
}

// Speed 3 and brightness 4 differ, as do the colours of the mode and the LED, so fields written in
// the wrong order show up in the comparison.
Controller Sample() {
  Controller c;
  c.name = "Q905";
  c.vendor = "V";
  c.description = "D";
  c.version = "1.04";
  c.serial = "S";
  c.location = "emulated";
  c.activeMode = 1;
  Mode mode;
  mode.name = "M";
  mode.value = 1;
  mode.flags = HasSpeed | HasBrightness;
  mode.speedMax = 5;
  mode.brightnessMax = 5;
  mode.colorsMin = mode.colorsMax = 1;
  mode.speed = 3;
  mode.brightness = 4;
  mode.colorMode = ColorModeSpecific;
  mode.colors = {0x0000FF};
  c.modes = {mode};
  c.zoneName = "Z";
  c.ledName = "L";
  c.ledColor = 0x00FF00;
  return c;
}

TEST(SdkProtocol, TheControllerDataBlockFollowsTheProtocolVersion) {
  // Builds the block by hand for a version: the vendor appears from 1, the brightness range and
  // value from 3, and one more 16-bit count in the zone from 4. Version 2 has the same bytes as
  // version 1.
  const auto expected = [](uint32_t v) {
    QByteArray b = Le32(DeviceTypeKeyboard) + Str("Q905");
    if (v >= 1) b += Str("V");
    b += Str("D") + Str("1.04") + Str("S") + Str("emulated");
    b += Le16(1) + Le32(1);  // modes, active mode
    b += Str("M") + Le32(1) + Le32(HasSpeed | HasBrightness) + Le32(0) + Le32(5);
    if (v >= 3) b += Le32(0) + Le32(5);
    b += Le32(1) + Le32(1) + Le32(3);
    if (v >= 3) b += Le32(4);
    b += Le32(0) + Le32(ColorModeSpecific) + Le16(1) + Le32(0x0000FF);
    b += Le16(1) + Str("Z") + Le32(ZoneTypeSingle) + Le32(1) + Le32(1) + Le32(1) + Le16(0);
    if (v >= 4) b += Le16(0);
    b += Le16(1) + Str("L") + Le32(0) + Le16(1) + Le32(0x00FF00);
    // The leading size includes its own four bytes.
    return Le32(uint32_t(b.size() + 4)) + b;
  };
  for (uint32_t v : {0u, 1u, 2u, 3u, 4u}) EXPECT_EQ(WriteControllerData(Sample(), v), expected(v)) << "version " << v;
}

// Builds a client's mode update: total size, mode index, then the mode in the same layout as in
// the controller block. Below version 3 the brightness argument is dropped along with its range.
// The index doubles as the mode's value.
QByteArray ModePayload(uint32_t v, int32_t index, uint32_t speed, uint32_t brightness, uint32_t colorMode,
                       std::vector<uint32_t> colors) {
  QByteArray m = Str("name") + Le32(uint32_t(index)) + Le32(0) + Le32(0) + Le32(5);
  if (v >= 3) m += Le32(0) + Le32(5);
  m += Le32(1) + Le32(1) + Le32(speed);
  if (v >= 3) m += Le32(brightness);
  m += Le32(0) + Le32(colorMode) + Le16(uint16_t(colors.size()));
  for (uint32_t c : colors) m += Le32(c);
  const QByteArray body = Le32(uint32_t(index)) + m;
  return Le32(uint32_t(body.size() + 4)) + body;
}

// Of the colours 0x00FFFF and 7 the first is kept. Version 0 carries no brightness, and an empty
// colour list gives no colour; both come back as missing, not as zero. The cuts leave nothing, end
// inside the index, and drop just the last byte.
TEST(SdkProtocol, AModeUpdateIsReadInItsVersionAndAShortOneIsRefused) {
  const auto v3 = ParseModeUpdate(ModePayload(3, 2, 4, 1, ColorModeSpecific, {0x00FFFF, 7}), 3);
  ASSERT_TRUE(v3);
  EXPECT_EQ(*v3, (ModeUpdate{2, 4, ColorModeSpecific, 1u, 0x00FFFFu}));
  const auto v0 = ParseModeUpdate(ModePayload(0, 3, 2, 0, ColorRandom, {}), 0);
  ASSERT_TRUE(v0);
  EXPECT_EQ(*v0, (ModeUpdate{3, 2, ColorRandom, std::nullopt, std::nullopt}));
  const QByteArray whole = ModePayload(3, 2, 4, 1, ColorModeSpecific, {1});
  for (qsizetype cut : {qsizetype(0), qsizetype(7), whole.size() - 1})
    EXPECT_FALSE(ParseModeUpdate(whole.first(cut), 3)) << cut;
  // A colour count beyond the payload.
  QByteArray lying = whole;
  // The payload ends with a 16-bit count and one 4-byte colour, so the sixth byte from the end is
  // the count's low byte: 1 becomes 255.
  lying[lying.size() - 6] = char(0xFF);
  EXPECT_FALSE(ParseModeUpdate(lying, 3));
}

TEST(SdkProtocol, TheLedUpdatesGiveTheirFirstColour) {
  // A full update is size, 16-bit count and colours: 4 + 2 + 2 * 4 = 14 for two. The zone update
  // has its zone number before the count, and the single one has an LED index and a colour without
  // any size. A count of zero is valid and gives no colour, but a count of 3 with one colour
  // behind it is refused.
  struct Case {
    uint32_t id;
    QByteArray payload;
    std::optional<uint32_t> color;
    bool ok;
  } cases[] = {
      {UpdateLeds, Le32(14) + Le16(2) + Le32(0x112233) + Le32(5), 0x112233u, true},
      {UpdateLeds, Le32(6) + Le16(0), std::nullopt, true},
      {UpdateZoneLeds, Le32(14) + Le32(0) + Le16(1) + Le32(0x445566), 0x445566u, true},
      {UpdateSingleLed, Le32(0) + Le32(0x778899), 0x778899u, true},
      {UpdateLeds, Le32(10) + Le16(3) + Le32(1), std::nullopt, false},
      {UpdateSingleLed, Le32(0), std::nullopt, false},
  };
  for (const Case& c : cases) {
    const auto update = ParseLedUpdate(c.id, c.payload);
    ASSERT_EQ(bool(update), c.ok) << c.id << " " << c.payload.toHex().constData();
    if (update) {
      EXPECT_EQ(update->color, c.color);
    }
  }
}

TEST(KeyboardController, TheKeyboardsEffectsAreItsModesAndItsColourTheLeds) {
  KeyboardStatus status;
  status.connected = true;
  status.firmwareVersion = "1.04";
  status.lighting = {.effect = 3, .brightness = 2, .speed = 4, .colour = 5};
  const Controller c = DescribeKeyboard(status, "emulated");
  EXPECT_EQ(c.name, "Q905");
  EXPECT_EQ(c.version, "1.04");
  EXPECT_EQ(c.location, "emulated");
  EXPECT_EQ(c.activeMode, 3);
  ASSERT_EQ(c.modes.size(), LightingEffects.size());
  // Each mode's value is its place in LightingEffects, which lets a client's mode index lead
  // straight back to an effect. An effect without speed has neither the flag nor a range.
  for (size_t i = 0; i < c.modes.size(); ++i) {
    const Mode& m = c.modes[i];
    EXPECT_EQ(m.value, int32_t(i));
    EXPECT_EQ(bool(m.flags & HasSpeed), LightingEffects[i].speedApplies) << i;
    EXPECT_EQ(m.speedMax, LightingEffects[i].speedApplies ? 5u : 0u) << i;
    EXPECT_EQ(m.brightnessMax, 5u);
    EXPECT_EQ(m.colorMode, LightingEffects[i].colorApplies ? ColorModeSpecific : ColorNone) << i;
  }
  EXPECT_EQ(c.ledColor, BasicColors[5].Value());
  status.lighting.colour = 8;  // the rainbow swatch
  // Colour 8 has no single value to report, so a mode that takes a colour is shown as random
  // instead.
  EXPECT_EQ(DescribeKeyboard(status, "").modes[0].colorMode, ColorRandom);
}

// Colours hold red in the lowest byte and blue in the third: 0x0000FF is red and 0xF00000 nearly
// blue. A little green, as in 0x0020F0, still counts as red, while 0x0050FF falls to the next
// colour.
TEST(KeyboardController, AClientsColourBecomesTheNearestBasicColour) {
  struct Case {
    uint32_t color;
    int basic;
  } cases[] = {{0x0000FF, 0}, {0x0020F0, 0}, {0x0050FF, 1}, {0xFFFFFF, 7}, {0xF00000, 5}};
  for (const Case& c : cases) EXPECT_EQ(NearestBasicColor(c.color), c.basic) << std::hex << c.color;
  // Black is never the rainbow swatch.
  EXPECT_LT(NearestBasicColor(0), 8);

  // Speed 9 and brightness 7 are beyond the keyboard's range and are cut to 5 rather than refused.
  const auto change =
      ChangeOfMode({.index = 1, .speed = 9, .colorMode = ColorModeSpecific, .brightness = 7, .color = 0xFF00});
  ASSERT_TRUE(change);
  EXPECT_EQ(change->effect, 1);
  EXPECT_EQ(change->speed, 5);
  EXPECT_EQ(change->brightness, 5);
  EXPECT_FALSE(change->colour);  // the effect has no colour
  // Effect 0 takes a colour: a random mode selects the rainbow swatch 8 without needing a colour,
  // and green 0xFF00 selects 3.
  EXPECT_EQ(ChangeOfMode({.index = 0, .colorMode = ColorRandom, .brightness = {}, .color = {}})->colour, 8);
  EXPECT_EQ(ChangeOfMode({.index = 0, .colorMode = ColorModeSpecific, .brightness = {}, .color = 0xFF00})->colour, 3);
  // An index with no effect behind it, past the end or negative, gives no change at all.
  EXPECT_FALSE(ChangeOfMode(ModeUpdate{7, 0, 0, {}, {}}));
  EXPECT_FALSE(ChangeOfMode(ModeUpdate{-1, 0, 0, {}, {}}));
}

}  // namespace
}  // namespace q905::sdk
