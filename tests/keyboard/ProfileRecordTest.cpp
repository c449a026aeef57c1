#include "KeyboardFixture.h"
#include "keyboard/AssignmentMenu.h"
#include "macro/Checksum.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

using test::KeyboardTest;
using test::Le16At;

TEST_F(KeyboardTest, FactoryProfileBytes) {
  ProfileRecord record;
  KeyboardModel::ResetProfile(record, 2);
  const QByteArray bytes = SerializeProfile(record);
  ASSERT_EQ(bytes.size(), 64861);

  const uint8_t header[18] = {0, 0, 5, 1, 8, 2, 0, 0, 0, 1, 2, 4, 0, 0, 7, 1, 2, 0};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(uint8_t(bytes[64444 + i]), header[i]) << i;
  EXPECT_EQ(Le16At(bytes, 64462), 0x8BA4 + 33);  // header checksum
  for (int i = 64464; i < 64848; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(Le16At(bytes, 64848), 0x8BA4);  // user key table checksum

  // KeyDisabled in every action block and every key record's image.
  for (int m = 0; m < 4; ++m) {
    for (int k = 0; k < 6; ++k) {
      const int block = 58300 + 1536 * m + 256 * k;
      const int image = 1084 + 1800 * m + 300 * k + 46;
      EXPECT_EQ(uint8_t(bytes[block]), 7);
      EXPECT_EQ(uint8_t(bytes[block + 1]), 0x4D);
      EXPECT_EQ(uint8_t(bytes[block + 2]), 1);
      EXPECT_EQ(uint8_t(bytes[block + 3]), 0);
      EXPECT_EQ(Le16At(bytes, block + 254), 0x8BA4 + 7 + 0x4D + 1);
      EXPECT_EQ(bytes.mid(image, 254), bytes.mid(block, 254));
      EXPECT_EQ(bytes.mid(image - 46, 46), QByteArray(46, '\0'));  // header stays zero
    }
  }
  // "PROFILE3" as UTF-16.
  EXPECT_EQ(bytes.mid(0, 18), QByteArray("P\0R\0O\0F\0I\0L\0E\0"
                                         "3\0\0\0",
                                         18));
  EXPECT_EQ(bytes[64850], 1);
  EXPECT_EQ(bytes[64854], 31);
  EXPECT_EQ(bytes[64858], 0);
  EXPECT_EQ(Le16At(bytes, 64859), Checksum16(bytes.constData(), 64859));
}

TEST_F(KeyboardTest, FactoryModesUseEffectsZeroOneTwoFour) {
  const ProfileRecord& record = model.Profile(0);
  EXPECT_EQ(record.header.settings[8], 0);
  EXPECT_EQ(record.header.settings[9], 1);
  EXPECT_EQ(record.header.settings[10], 2);
  EXPECT_EQ(record.header.settings[11], 4);
  for (int p = 0; p < ProfileCount; ++p) EXPECT_EQ(model.Profile(p).Name(), QStringLiteral("PROFILE%1").arg(p + 1));
}

TEST_F(KeyboardTest, LongProfileNamesAreCut) {
  ProfileRecord& record = model.Profile(0);
  record.SetName(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));  // 25 characters
  EXPECT_EQ(record.Name(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
  // The name field has 21 units. Text gets at most 20 of them, so the last one can hold the
  // terminator.
  EXPECT_EQ(record.name[20].Get(), 0);
  record.SetGamePath(QString(600, u'x'));
  // The same rule with 521 units: 520 characters and a terminator.
  EXPECT_EQ(record.GamePath().size(), 520);
  EXPECT_EQ(record.gamePath[520].Get(), 0);
}

TEST_F(KeyboardTest, KeyRecordLookup) {
  ProfileRecord& record = model.Profile(1);
  // The lookups below name no mode; they take it from this byte of the profile asked for.
  record.header.settings[header_byte::CurrentMode] = 2;
  const auto* base = reinterpret_cast<const uint8_t*>(&record);
  const MacroRecord* key3 = model.GetKeyRecord(3, 1);
  ASSERT_NE(key3, nullptr);
  // 1084 + 3600 + 900 = 5584: four modes of six 300-byte records, mode first.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(key3) - base, 1084 + 1800 * 2 + 300 * 3);

  // Starts at a value that is no key index, so that the index written by the call can be told
  // apart.
  uint8_t flag = 0xFF;
  const Le16* program = model.GetKeyProgram(4, &flag, 1);
  ASSERT_NE(program, nullptr);
  // Each text has 521 units or 1042 bytes, and six of them make the 6252 bytes of a mode. This one
  // starts at 24956.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(program) - base, 8284 + 6252 * 2 + 1042 * 4);
  EXPECT_EQ(flag, 4);
  const Le16* text = model.GetKeyString(5, &flag, 1);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(text) - base, 33292 + 6252 * 2 + 1042 * 5);
  EXPECT_EQ(flag, 5);

  // Keys run from 0 to 5 and profiles from 0 to 4; outside them the lookups return null.
  EXPECT_EQ(model.GetKeyRecord(6, 1), nullptr);
  EXPECT_EQ(model.GetKeyRecord(-1, 1), nullptr);
  EXPECT_EQ(model.GetKeyRecord(0, 5), nullptr);
  EXPECT_EQ(model.GetKeyProgram(6, &flag, 1), nullptr);
  // Modes end at 3. A header with a mode beyond that gives null too, although key and profile are
  // valid.
  record.header.settings[header_byte::CurrentMode] = 4;
  EXPECT_EQ(model.GetKeyRecord(0, 1), nullptr);
  EXPECT_EQ(model.GetKeyString(0, &flag, 1), nullptr);

  // Without a profile argument, or with -1, the lookups use the shell's current profile.
  shell.SetCurrentProfile(1);
  record.header.settings[header_byte::CurrentMode] = 0;
  EXPECT_EQ(model.GetKeyRecord(0), &record.keys[0][0]);
  QString path;
  record.SetGamePath(QStringLiteral("/usr/games/x"));
  EXPECT_EQ(model.GetProfileRecord(-1, &path), &record);
  EXPECT_EQ(path, "/usr/games/x");
  EXPECT_EQ(model.GetProfileRecord(5, &path), nullptr);
}

TEST_F(KeyboardTest, SetCurrentModeSaysWhetherTheModeChanged) {
  EXPECT_FALSE(model.SetCurrentMode(0));  // already the mode
  // False covers a refused mode as well as an unchanged one, so callers cannot tell the two apart
  // from the result.
  EXPECT_FALSE(model.SetCurrentMode(4));
  EXPECT_FALSE(model.SetCurrentMode(-1));
  EXPECT_EQ(model.GetCurrentMode(), 0);
  EXPECT_TRUE(model.SetCurrentMode(3));
  EXPECT_EQ(model.GetCurrentMode(), 3);
  EXPECT_EQ(model.Profile(0).header.settings[7], 3);
}

TEST_F(KeyboardTest, RebuildCopiesKeyImagesIntoBlocks) {
  ProfileRecord& record = model.Profile(4);
  MacroRecord& key = record.keys[1][2];
  // Only the key record is changed here. The block and the checksums are out of date until
  // RebuildImages runs.
  key.image = WithKeyIndex(*AssignmentTemplate("AssignLaunch"), 2);
  record.header.settings[header_byte::ChangeMarker] = 9;
  record.header.settings[header_byte::Brightness] = 3;
  record.userKeys.usage[0][5].Set(0x04);
  model.RebuildImages();
  EXPECT_TRUE(record.blocks[1][2].image == key.image);
  EXPECT_TRUE(record.blocks[1][2].ChecksumValid());
  EXPECT_EQ(record.header.settings[header_byte::ChangeMarker], 0);
  EXPECT_TRUE(record.header.ChecksumValid());
  EXPECT_TRUE(record.userKeys.ChecksumValid());
  // This sum covers the blocks, the header and the user key table with their own checksums, so it
  // has to be computed after them.
  EXPECT_TRUE(record.ChecksumValid());
}

TEST_F(KeyboardTest, AssignLaunchAndStringCarryTheKeyIndex) {
  // The key index goes into the low bits of the first event: 0x3080 + 3 here, 0x30C0 + 5 below.
  EXPECT_EQ(WithKeyIndex(*AssignmentTemplate("AssignLaunch"), 3).Event(0), 0x3083);
  EXPECT_EQ(WithKeyIndex(*AssignmentTemplate("AssignString"), 5).Event(0), 0x30C5);
}

TEST_F(KeyboardTest, UserKeyUsageRules) {
  MacroRecord* key2 = model.GetKeyRecord(2);
  key2->image = *AssignmentTemplate("VolInc");
  ASSERT_TRUE(model.SetUserKeyUsage(10, 2, 0x0004));
  EXPECT_EQ(model.UserKeyUsage(10), 0x0004);
  // A usage and a function exclude each other: setting the usage for position 10 replaced the
  // function of macro key 2.
  EXPECT_TRUE(key2->image == *AssignmentTemplate("KeyDisabled"));
  EXPECT_EQ(model.Profile(0).userKeys.usage[0][10].Get(), 0x0004);
  ASSERT_TRUE(model.SetUserKeyUsage(10, 2, 0));
  EXPECT_EQ(model.UserKeyUsage(10), 0);
  // Each mode has 48 positions, 0 to 47: 384 table bytes over four modes at two bytes each.
  EXPECT_FALSE(model.SetUserKeyUsage(48, -1, 1));
}

TEST_F(KeyboardTest, ChangedProgramBindingsRestartGameSwitching) {
  model.Profile(3).SetGamePath(QStringLiteral("/opt/game/bin"));
  model.ProgramBindingsChanged();
  EXPECT_EQ(shell.gameSwitchingCalls, 2);
  EXPECT_TRUE(shell.gameSwitchingOn);  // resumed afterwards
}

}  // namespace
}  // namespace q905
