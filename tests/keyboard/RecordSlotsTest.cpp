// The keyboard device's record slots hand out views of the model's text fields.

#include "keyboard/ProtocolFixture.h"

namespace q905::test {
namespace {

TEST_F(ProtocolTest, KeyTextSlotsAreViewsOfTheModelsFields) {
  uint8_t flag = 0xEE;
  Utf16Field program = device->GetKeyProgram(1, flag, -1);
  ASSERT_TRUE(program);
  EXPECT_EQ(program.Capacity(), PathUnits);
  program.SetText(QStringLiteral("/usr/bin/game"));
  uint8_t modelFlag = 0;
  EXPECT_EQ(ReadUtf16Field(model.GetKeyProgram(1, &modelFlag, -1), PathUnits), QStringLiteral("/usr/bin/game"));
  EXPECT_EQ(flag, modelFlag);

  Utf16Field text = device->GetKeyString(1, flag, -1);
  text.SetText(QString(600, QChar(u'\u00e9')));  // cut to the field, a terminator kept
  EXPECT_EQ(text.Text().size(), PathUnits - 1);
  EXPECT_EQ(text.At(PathUnits - 1), 0);
  EXPECT_EQ(text.At(PathUnits), 0);  // outside the field

  EXPECT_FALSE(device->GetKeyProgram(MacroKeyCount, flag, -1));
  EXPECT_FALSE(device->GetKeyString(0, flag, ProfileCount));
}

// Game switching matches a program against what the profile record holds,
// without regard to case, and answers with the applied profile.
TEST_F(ProtocolTest, AProgramMatchesTheProfileThatBindsItIgnoringCase) {
  device->Selection.applied = 3;
  model.Profile(1).SetGamePath(QStringLiteral("/opt/Games/Quake/QUAKE.exe"));
  EXPECT_EQ(device->MatchProfileProgram(1, "/OPT/games/quake/quake.EXE"), 3);
  EXPECT_EQ(device->MatchProfileProgram(1, "/opt/Games/Quake/QUAKE.ex"), -1);
  EXPECT_EQ(device->MatchProfileProgram(2, "/opt/Games/Quake/QUAKE.exe"), -1);
  EXPECT_EQ(device->MatchProfileProgram(2, ""), -1);  // no program bound
  EXPECT_EQ(device->MatchProfileProgram(7, "/opt/Games/Quake/QUAKE.exe"), -1);
}

TEST_F(ProtocolTest, TheProfileRecordSlotGivesTheRecordAndItsProgramPath) {
  Utf16Field path;
  ProfileRecord* record = device->GetProfileRecord(-1, path);
  ASSERT_EQ(record, &model.Profile(device->Selection.current));
  path.SetText(QStringLiteral("C:/Games/x.exe"));
  EXPECT_EQ(record->GamePath(), QStringLiteral("C:/Games/x.exe"));
  EXPECT_EQ(device->GetProfileRecord(ProfileCount, path), nullptr);
  EXPECT_FALSE(path);
}

}  // namespace
}  // namespace q905::test
