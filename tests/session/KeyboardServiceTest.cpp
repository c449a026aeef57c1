// The keyboard service over the emulated keyboard: what its operations
// answer, and that every change reaches its signals whichever path made it.

#include "keyboard/LightingTables.h"
#include "keyboard/ProtocolFixture.h"

#include <QFile>
#include <QSignalSpy>

#include <algorithm>

namespace q905::test {
namespace {

// Adds to the protocol fixture a reader for the model's own copy of the active profile. It looks
// the profile up through Selection.active on each call, so after a profile switch the same offset
// reads the new profile's header.
class KeyboardServiceTest : public ProtocolTest {
 protected:
  uint8_t ActiveHeaderByte(int offset) { return model.Profile(device->Selection.active).header.settings[offset]; }
};

TEST_F(KeyboardServiceTest, TheConnectionAndItsFirmwareAreSignalledAndUnpluggingEndsThem) {
  // Both spies exist before the plug because a spy records only what is emitted after its
  // construction.
  QSignalSpy connection(&service, &KeyboardService::connectionChanged);
  QSignalSpy firmware(&service, &KeyboardService::firmwareVersionChanged);
  EXPECT_FALSE(service.Status().connected);
  EXPECT_EQ(service.ActivateProfile(1).error, ServiceError::NotConnected);

  PlugAndClaim();
  ASSERT_EQ(connection.count(), 1);
  // takeFirst also removes the recorded emission, so the count after unplugging is again 1 and not
  // 2.
  EXPECT_TRUE(connection.takeFirst().at(0).toBool());
  ASSERT_EQ(firmware.count(), 1);
  EXPECT_EQ(firmware.takeFirst().at(0).toString(), VersionText(uint16_t(device->DeviceVersion)));
  EXPECT_EQ(service.Status().deviceName, device->Info().name);

  controller.Unplug(keyboard);
  // Runs the work waiting on the test clock, so that whatever the unplug queued has finished
  // before the signal is counted.
  clock.RunPending();
  ASSERT_EQ(connection.count(), 1);
  EXPECT_FALSE(connection.takeFirst().at(0).toBool());
  EXPECT_TRUE(service.Status().firmwareVersion.isEmpty());
  const ServiceResult result = service.SetLighting({.brightness = 2});
  EXPECT_EQ(result.error, ServiceError::NotConnected);
  EXPECT_EQ(result.message, QStringLiteral("the keyboard was disconnected"));
}

TEST_F(KeyboardServiceTest, AnActivatedProfileReachesTheKeyboardAndItsSignalOnce) {
  PlugAndClaim();
  QSignalSpy profile(&service, &KeyboardService::profileChanged);
  // Profiles are counted from 0 here and from 1 in the messages: index 2 is the third profile, and
  // index 5 is refused further down with "profile must be 1 to 5".
  ASSERT_TRUE(service.ActivateProfile(2).Ok());
  EXPECT_EQ(device->Selection.active, 2);
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(2).Image()));
  ASSERT_EQ(profile.count(), 1);
  EXPECT_EQ(profile.takeFirst().at(0).toInt(), 2);
  // The same profile again changes nothing a front end shows.
  ASSERT_TRUE(service.ActivateProfile(2).Ok());
  EXPECT_EQ(profile.count(), 0);
}

TEST_F(KeyboardServiceTest, ChangesMadeBesideTheServiceAreSignalledToo) {
  PlugAndClaim();
  QSignalSpy mode(&service, &KeyboardService::modeChanged);
  QSignalSpy lighting(&service, &KeyboardService::lightingChanged);
  // The mode selector of the window goes to the keyboard object directly.
  device->SetCurrentMode(2);
  // The spies listen to the service while the change was made on the device, so a count of 1
  // proves that the service relays it, and does so once.
  ASSERT_EQ(mode.count(), 1);
  EXPECT_EQ(mode.takeFirst().at(0).toInt(), 2);
  EXPECT_EQ(service.Status().currentMode, 2);
  // The shown effect is the new mode's.
  lighting.clear();

  // A lighting page's live change, then its Apply.
  ProfileHeader& header = model.Profile(device->Selection.current).header;
  header.settings[header_byte::Brightness] = 1;
  // The checksum belongs to the header just edited, so it is renewed after the byte changes and
  // before the live change uses the header.
  header.UpdateChecksum();
  device->LiveChange(0, false, false);
  ASSERT_EQ(lighting.count(), 1);
  EXPECT_EQ(service.Status().lighting.brightness, 1);
  device->ApplyChanges(true);
  // Applying adds no second signal, because the brightness of 1 was already shown by the live
  // change.
  EXPECT_EQ(lighting.count(), 1);
}

TEST_F(KeyboardServiceTest, LightingIsWrittenAndSignalled) {
  PlugAndClaim();
  QSignalSpy lighting(&service, &KeyboardService::lightingChanged);
  ASSERT_TRUE(service.SetLighting({.effect = 3, .brightness = 4, .colour = 6}).Ok());
  EXPECT_EQ(ActiveHeaderByte(header_byte::Brightness), 4);
  EXPECT_EQ(ActiveHeaderByte(header_byte::BasicColor), 6);
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(device->Selection.active).Image()));
  // More than one signal may arrive while the fields are set. Only the last has to agree with the
  // status, so the test does not depend on how the request is split up.
  ASSERT_GE(lighting.count(), 1);
  const KeyboardLighting shown = lighting.last().at(0).value<KeyboardLighting>();
  EXPECT_EQ(shown, service.Status().lighting);
  EXPECT_EQ(shown.effect, 3);
}

TEST_F(KeyboardServiceTest, ALiveLightingChangeIsShownUnwrittenUntilSaved) {
  PlugAndClaim();
  const QString file = ProfileFilePath(device->Selection.active);
  // A file that cannot be opened reads as an empty array. A profile with no file yet therefore
  // compares as empty, and its first save counts as a change.
  const auto fileBytes = [&file] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray before = fileBytes();
  QSignalSpy lighting(&service, &KeyboardService::lightingChanged);
  // Remembers how many commands the keyboard had already received, so that the search below sees
  // those of the live change and none from plugging in.
  const size_t first = keyboard.Commands().size();
  ASSERT_TRUE(service.SetLightingLive({.effect = 2, .colour = 4}).Ok());
  ASSERT_EQ(lighting.count(), 1);
  EXPECT_EQ(service.Status().lighting.colour, 4);
  const std::vector<uint8_t> live = CommandsSince(first);
  EXPECT_NE(std::find(live.begin(), live.end(), keyboard_command::EndLiveChange), live.end());
  // The live change has reached the status and the keyboard but not the disk; the save below is
  // what makes the file differ.
  EXPECT_EQ(fileBytes(), before);

  ASSERT_TRUE(service.SaveLighting().Ok());
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(device->Selection.active).Image()));
  EXPECT_NE(fileBytes(), before);
  EXPECT_EQ(ActiveHeaderByte(header_byte::BasicColor), 4);

  controller.Unplug(keyboard);
  clock.RunPending();
  EXPECT_EQ(service.SetLightingLive({.speed = 1}).error, ServiceError::NotConnected);
  EXPECT_EQ(service.SaveLighting().error, ServiceError::NotConnected);
}

TEST_F(KeyboardServiceTest, RequestsThatCannotBeMetSayWhyAndChangeNothing) {
  PlugAndClaim();
  // This copy has to come before the table, because the requests run while the table is being
  // initialised and not in the loop that checks them.
  const KeyboardImage before = model.Profile(device->Selection.active).Image();
  // Each row holds a finished answer beside the expected one. Indices count from 0 and messages
  // from 1, so profile 5 is labelled "profile 6" and G key 6 is "G key 7".
  struct Case {
    const char* what;
    ServiceResult result;
    ServiceError error;
    const char* message;
  } cases[] = {
      {"profile 6", service.ActivateProfile(5), ServiceError::InvalidArgument, "profile must be 1 to 5"},
      {"G key 7", service.SetKeyAction(0, 0, 6, QStringLiteral("Mute"), std::nullopt), ServiceError::InvalidArgument,
       "G key must be 1 to 6"},
      {"unknown action", service.SetKeyAction(0, 0, 0, QStringLiteral("Fly"), std::nullopt),
       ServiceError::InvalidArgument, "unknown action \"Fly\""},
      {"missing value", service.SetKeyAction(0, 0, 0, QStringLiteral("AssignString"), std::nullopt),
       ServiceError::InvalidArgument, "AssignString needs a value"},
      {"unknown macro", service.SetKeyAction(0, 0, 0, QStringLiteral("MacroSelect"), QStringLiteral("none")),
       ServiceError::Failed, "no stored macro is named \"none\""},
      {"brightness 9", service.SetLighting({.brightness = 9}), ServiceError::InvalidArgument,
       "brightness is out of range"},
      {"macro export", service.ExportMacro(QStringLiteral("none"), config.Path() + "x.mac"), ServiceError::Failed,
       "no stored macro is named \"none\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.error, c.error) << c.what;
    EXPECT_EQ(c.result.message, QString::fromUtf8(c.message)) << c.what;
  }
  const KeyboardImage after = model.Profile(device->Selection.active).Image();
  // Compares the images byte for byte after all the requests, so a refused request that left a
  // trace in any part of the active profile fails here.
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(KeyboardServiceTest, AKeyActionIsSetInItsModeWithoutSwitchingTheKeyboardsMode) {
  PlugAndClaim();
  QSignalSpy mode(&service, &KeyboardService::modeChanged);
  const int shownMode = service.Status().currentMode;
  // The arguments are profile, mode and G key, counted from 0: this is the first G key of the
  // second mode. Mute is accepted without a value, whereas AssignString is refused without one.
  ASSERT_TRUE(service.SetKeyAction(device->Selection.active, 1, 0, QStringLiteral("Mute"), std::nullopt).Ok());
  EXPECT_EQ(service.Status().currentMode, shownMode);
  EXPECT_EQ(mode.count(), 0);
  // The new action is still written to the keyboard, although the mode it shows has not moved.
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(device->Selection.active).Image()));
}

}  // namespace
}  // namespace q905::test
