// Writes to the keyboard that fail, and the keyboard's answers to the
// program's own requests: nothing the user changed is lost or overwritten.

#include "ProtocolFixture.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyAssignment.h"

#include <QFile>

namespace q905::test {
namespace {

// Adds failing header writes and a look at the stored profile files, so that a test can compare
// the three places a setting lives in: the model's profile, its file and the keyboard's memory.
class WriteSafety : public ProtocolTest {
 protected:
  // Header writes (address 0 through the small block report) fail while set.
  void FailHeaderWrites(bool fail) {
    // An empty hook takes the failure off again.
    if (!fail) {
      keyboard.SetFeatureSetHook(0x44, {});
      return;
    }
    // Returning false makes the report fail. The length is tested first, so bytes 1 and 2 are read
    // only when the buffer holds them.
    keyboard.SetFeatureSetHook(
        0x44, [](const uint8_t* buffer, size_t length) { return !(length > 3 && buffer[1] == 0 && buffer[2] == 0); });
  }
  // Parsed from the file on each call, so it shows what was saved and not what the model holds.
  std::optional<ProfileRecord> FileOf(int p) const { return ParseProfile(config.Read(ProfileFilePath(p))); }
};

TEST_F(WriteSafety, TheAnswerToTheWritesOwnHeaderRequestIsNotTakenForAChangeAtTheKeyboard) {
  PlugAndClaim();
  ProfileHeader& header = model.Profile(0).header;
  header.settings[header_byte::Brightness] = 1;
  header.settings[header_byte::Effect0] = 3;
  header.UpdateChecksum();
  EXPECT_TRUE(device->WriteKeyboard(false));
  EXPECT_EQ(keyboard.State().memory[header_byte::Brightness], 1);
  EXPECT_EQ(keyboard.State().memory[header_byte::Effect0], 3);
  // Had the keyboard's answer been taken for a user's change, the old brightness would have
  // replaced the 1 here.
  EXPECT_EQ(model.Profile(0).header.settings[header_byte::Brightness], 1);
}

TEST_F(WriteSafety, AFailedHeaderWriteKeepsTheNewHeaderForTheNextApply) {
  PlugAndClaim();
  FailHeaderWrites(true);
  ProfileHeader& header = model.Profile(0).header;
  header.settings[header_byte::Brightness] = 2;
  header.UpdateChecksum();
  device->LiveChange(0, false, false);
  EXPECT_FALSE(device->WriteKeyboard(true));
  EXPECT_EQ(model.Profile(0).header.settings[header_byte::Brightness], 2);
  ASSERT_TRUE(FileOf(0));
  EXPECT_EQ(FileOf(0)->header.settings[header_byte::Brightness], 2);
  EXPECT_NE(keyboard.State().memory[header_byte::Brightness], 2);

  // The model is not touched before the second write, so the 2 that arrives is the one kept from
  // the failed write.
  FailHeaderWrites(false);
  EXPECT_TRUE(device->WriteKeyboard(true));
  EXPECT_EQ(keyboard.State().memory[header_byte::Brightness], 2);
}

TEST_F(WriteSafety, AFailedActivationLeavesBothProfilesAndTheActiveOneAsTheyWere) {
  PlugAndClaim();
  const std::optional<ProfileRecord> first = FileOf(0);
  // Profile 2 gets a brightness of its own and is saved before the failure, so its file is a fixed
  // reference for the comparison at the end.
  model.Profile(2).header.settings[header_byte::Brightness] = 0;
  model.Profile(2).header.UpdateChecksum();
  model.SaveProfiles(2);
  const std::optional<ProfileRecord> third = FileOf(2);
  ASSERT_TRUE(first && third);

  FailHeaderWrites(true);
  device->SuppressProfileSync = true;
  device->SelectProfile(2);
  device->SuppressProfileSync = false;
  device->ApplyChanges(true);
  EXPECT_EQ(device->Selection.active, 0);
  EXPECT_EQ(ReadModelConfig().activeProfile, 0);
  // Comparing the serialized records covers everything that is stored, not only the brightness.
  EXPECT_EQ(SerializeProfile(*FileOf(0)), SerializeProfile(*first));
  EXPECT_EQ(SerializeProfile(*FileOf(2)), SerializeProfile(*third));
}

TEST_F(WriteSafety, SettingsThatCouldNotBeReadAreKnownAsSuch) {
  keyboard.faults.failFeatures = true;
  controller.Plug(keyboard);
  clock.RunPending();
  ASSERT_TRUE(device->IsOpen());
  EXPECT_FALSE(device->SettingsRead());
  keyboard.faults.failFeatures = false;
  // The fault is gone, but it takes a fresh plug to read the settings again. Running the pending
  // work in between lets the removal be handled before the arrival.
  controller.Unplug(keyboard);
  clock.RunPending();
  controller.Plug(keyboard);
  clock.RunPending();
  EXPECT_TRUE(device->SettingsRead());
}

TEST_F(WriteSafety, AMacroKeyGivenAFunctionLosesItsCustomUsage) {
  PlugAndClaim();
  const int position = device->MacroKeyPosition(1);
  ASSERT_GE(position, 0);
  // The usage is written to the keyboard first, so that there is a nonzero table entry for the
  // second write to clear.
  ASSERT_TRUE(model.SetUserKeyUsage(position, 1, 0x04));
  ASSERT_TRUE(device->WriteKeyboard(true));
  ASSERT_EQ(model.UserKeyUsage(position), 0x04);

  ASSERT_TRUE(AssignKeyAction(model, 1, *AssignmentTemplate("Mute"), position));
  EXPECT_EQ(model.UserKeyUsage(position), 0);
  ASSERT_TRUE(device->WriteKeyboard(true));
  // The user key table starts at byte 256 of the memory and has two bytes for each position, low
  // byte first: position 5 is read from bytes 266 and 267.
  const uint8_t* table = keyboard.State().memory.data() + 256;
  EXPECT_EQ(table[2 * position] | (table[2 * position + 1] << 8), 0);
}

TEST_F(WriteSafety, ClosingThePagesWithoutApplyingGivesBackTheStoredLighting) {
  PlugAndClaim();
  const uint8_t stored = keyboard.State().memory[header_byte::Brightness];
  ProfileHeader& header = model.Profile(0).header;
  // Picks a value that is sure to differ from the stored one: 2 when that is 1, otherwise 1.
  header.settings[header_byte::Brightness] = uint8_t(stored == 1 ? 2 : 1);
  header.UpdateChecksum();
  device->LiveChange(0, false, false);
  ASSERT_NE(keyboard.State().memory[header_byte::Brightness], stored);  // previewed
  device->OnPagesClosed(false);
  EXPECT_EQ(keyboard.State().memory[header_byte::Brightness], stored);
  EXPECT_EQ(model.Profile(0).header.settings[header_byte::Brightness], stored);

  // What a write stored survives the end of the live state.
  header.settings[header_byte::Brightness] = 3;
  header.UpdateChecksum();
  device->LiveChange(0, false, false);
  // This write makes 3 the stored value, so closing the pages has nothing older to go back to.
  ASSERT_TRUE(device->WriteKeyboard(true));
  device->OnPagesClosed(false);
  EXPECT_EQ(keyboard.State().memory[header_byte::Brightness], 3);
}

}  // namespace
}  // namespace q905::test
