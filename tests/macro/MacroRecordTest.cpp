/*
 * Pins the byte layout of a macro record, the encoding of its 16-bit event words, the checksum
 * seeds and the text that describes an assignment. Records are built in memory, with no store or
 * window. Expected values are mostly literal bytes and words, so a changed layout or encoding
 * fails here even if reader and writer still agree with one another. Text and KeyName supply fixed
 * strings for the descriptions, which keeps those checks independent of the language in use.
 */
#include "macro/Checksum.h"
#include "macro/DescribeAssignment.h"
#include "macro/MacroRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace q905 {
namespace {

const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }

TEST(MacroRecord, ResetGivesHeaderDefaultsAndDefaultImage) {
  MacroRecord record;
  // With 0xAB everywhere first, a field that the reset skipped would still read 0xAB and fail the
  // check on its byte.
  std::memset(static_cast<void*>(&record), 0xAB, sizeof(record));
  ResetMacroRecord(record);
  const uint8_t* b = Bytes(&record);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(b[32], 1);     // repeat count
  EXPECT_EQ(b[33], 0x05);  // record delays, record after
  EXPECT_EQ(b[34], 20);    // fixed delay, little-endian
  // The OR of several bytes is 0 just when each of them is 0.
  EXPECT_EQ(b[35] | b[36] | b[37], 0);
  EXPECT_EQ(b[38], 1);  // times
  EXPECT_EQ(b[39] | b[40] | b[41] | b[42] | b[43] | b[44] | b[45], 0);
  EXPECT_EQ(b[46], 8);     // kind macro
  EXPECT_EQ(b[47], 0x07);  // function
  EXPECT_EQ(b[48], 1);     // repeat
  EXPECT_EQ(b[49], 0);     // no events
  EXPECT_EQ(b[50], 0x0A);  // inert first word 0xC00A
  EXPECT_EQ(b[51], 0xC0);
  for (int i = 52; i < 300; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST(MacroRecord, NamesAreCutToFifteenUnits) {
  MacroRecord record{};
  record.SetName(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(record.Name(), QStringLiteral("ABCDEFGHIJKLMNO"));
  EXPECT_EQ(record.header.name[15].Get(), 0);
  // A file may carry a unit in the terminator's place; it is not part of the name.
  record.header.name[15].Set(u'Z');
  EXPECT_EQ(record.Name(), QStringLiteral("ABCDEFGHIJKLMNO"));
  record.SetName(QStringLiteral("ab"));
  EXPECT_EQ(record.Name(), QStringLiteral("ab"));
  // A shorter name has to clear the rest of the 16 units, the 'Z' in the last one included, or
  // remains of the longer name would stay in the record's bytes.
  for (int i = 2; i < 16; ++i) EXPECT_EQ(record.header.name[i].Get(), 0);
}

TEST(MacroEvent, KeyEventsFromUsagesAndBack) {
  struct Case {
    uint16_t usage;
    bool up;
    uint16_t word;
  };
  // A release adds 0x4000, and the 0x8000 of a consumer usage becomes 0x1000. So 0x80E9 going up
  // is 0x00E9 + 0x1000 + 0x4000 = 0x50E9, and 0x8183 keeps its 0x0100 and gives 0x1183.
  const Case cases[] = {
      {0x0004, false, 0x0004}, {0x0004, true, 0x4004},  {0x80E2, false, 0x10E2},  // consumer Mute
      {0x80E9, true, 0x50E9},  {0x8183, false, 0x1183},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeKeyEvent(c.usage, c.up), c.word) << std::hex << c.usage;
    EXPECT_EQ(EventKeyUsage(c.word), c.usage) << std::hex << c.word;
  }
  EXPECT_EQ(EventKeyUsage(0x2001), 0);  // mouse button
  EXPECT_EQ(EventKeyUsage(0xC014), 0);  // delay
  EXPECT_EQ(EventKeyUsage(0x8004), 0);  // phase 10 is never produced
  // A delay is 0xC000 plus its value, held between 1 and 0x3FFF: 20 is 0x14 and gives 0xC014, 0 is
  // raised to 1, and 20000 is cut to 16383, which gives 0xFFFF.
  EXPECT_EQ(MakeDelayEvent(20), 0xC014);
  EXPECT_EQ(MakeDelayEvent(0), 0xC001);
  EXPECT_EQ(MakeDelayEvent(20000), 0xFFFF);
}

TEST(Checksum, SeedsAndWrap) {
  // With a length of 0 the sum is the bare seed. The array has one element because C++ has no
  // arrays of size zero.
  const uint8_t none[1] = {0};
  EXPECT_EQ(Checksum16(none, 0), 0x8BA4);
  EXPECT_EQ(SeededSum16(none, 0, StoreChecksumSeed), 0xDBDB);
  std::vector<uint8_t> ff(300, 0xFF);
  // 0x9999 + 300 * 255 = 0x1C46D, kept to its low 16 bits.
  EXPECT_EQ(SeededSum16(ff.data(), ff.size(), ExportChecksumSeed), 0xC46D);
}

TEST(ActionImage, SameEventsComparesCountAndUsedWordsOnly) {
  ActionImage a{}, b{};
  a.eventCount = b.eventCount = 2;
  a.SetEvent(0, 0x0004);
  b.SetEvent(0, 0x0004);
  a.SetEvent(1, 0x4004);
  b.SetEvent(1, 0x4004);
  a.SetEvent(2, 0x1234);  // beyond the count
  a.kind = 8;
  b.kind = 3;
  a.repeat = 5;
  EXPECT_TRUE(a.SameEvents(b));
  b.SetEvent(1, 0x4005);
  EXPECT_FALSE(a.SameEvents(b));
  b.SetEvent(1, 0x4004);
  b.eventCount = 1;
  EXPECT_FALSE(a.SameEvents(b));
}

QString Text(int index) { return QStringLiteral("T%1").arg(index); }
QString KeyName(uint16_t usage) {
  switch (usage) {
    case 0x04: return QStringLiteral("A");
    case 0x80E2: return QStringLiteral("Mute");
    default: return QString();
  }
}

TEST(DescribeAssignment, ByDialogMode) {
  MacroRecord fire{};
  fire.image.kind = KindMouseFire;
  fire.image.eventCount = 4;
  struct FireCase {
    uint16_t first;
    int count;
    int text;
  };
  // 0x2006 carries the bits of both 0x2002 and 0x2004 and gives text 103, so bit 0x0002 takes
  // precedence. With a count of 0 the stored word is ignored and the text falls back to 102.
  for (const FireCase& c : {FireCase{0x2002, 4, 103}, FireCase{0x2004, 4, 104}, FireCase{0x2001, 4, 102},
                            FireCase{0x2006, 4, 103}, FireCase{0x2002, 0, 102}}) {
    fire.image.SetEvent(0, c.first);
    fire.image.eventCount = uint8_t(c.count);
    EXPECT_EQ(DescribeAssignment(DialogMouseFire, fire, Text, KeyName), Text(c.text));
  }

  MacroRecord keyFire{};
  keyFire.image.eventCount = 4;
  // The word 0x10E2 must be turned back into usage 0x80E2 before KeyName can find it.
  keyFire.image.SetEvent(0, 0x10E2);
  EXPECT_EQ(DescribeAssignment(DialogKeyboardFire, keyFire, Text, KeyName), "Mute");
  keyFire.image.eventCount = 0;
  EXPECT_EQ(DescribeAssignment(DialogKeyboardFire, keyFire, Text, KeyName), "");

  MacroRecord combo{};
  combo.image.eventCount = 5;
  combo.header.comboCtrl = 1;
  combo.header.comboAlt = 1;
  // The key of a combination is read from the fifth event; the modifiers come from the header
  // flags.
  combo.image.SetEvent(4, 0x0004);
  EXPECT_EQ(DescribeAssignment(DialogKeyCombination, combo, Text, KeyName), "Ctrl+Alt+A");
  // The none flag overrides the modifier flags, which are still set here.
  combo.header.comboNone = 1;
  EXPECT_EQ(DescribeAssignment(DialogKeyCombination, combo, Text, KeyName), "A");
  combo.header.comboNone = 0;
  combo.image.SetEvent(4, 0);
  EXPECT_EQ(DescribeAssignment(DialogKeyCombination, combo, Text, KeyName), "Ctrl+Alt");

  MacroRecord macro{};
  macro.SetName(QStringLiteral("Burst"));
  EXPECT_EQ(DescribeAssignment(DialogMacroSelect, macro, Text, KeyName), "Burst");
  EXPECT_EQ(DescribeAssignment(DialogMacroManagement, macro, Text, KeyName), "Burst");
}

}  // namespace
}  // namespace q905
