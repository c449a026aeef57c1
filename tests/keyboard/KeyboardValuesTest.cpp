// Values the keyboard sends are checked as values from files are: one out
// of its range is repaired, said once naming the keyboard, and written back.

#include "ProtocolFixture.h"
#include "keyboard/ProfileRecord.h"

namespace q905 {
namespace {

using KeyboardValuesTest = test::ProtocolTest;

TEST_F(KeyboardValuesTest, AClaimRepairsHeaderValuesOutOfRangeAndWritesThemBack) {
  const struct {
    int byte;
    uint8_t sent;
    uint8_t repaired;
    const char* said;
  } cases[] = {
      {header_byte::BasicColor, 0xFF, 8, "colour 255 (now 8)"},
      {header_byte::Brightness, 6, 5, "brightness 6 (now 5)"},
      {header_byte::CurrentMode, 4, 0, "current mode 4 (now 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    keyboard.State().Header()[c.byte] = c.sent;
    keyboard.State().UpdateChecksums();
    PlugAndClaim();
    const QStringList notices = model.TakeNotices();
    ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
    EXPECT_TRUE(notices[0].startsWith("the keyboard sent values out of range")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(c.said)) << notices[0].toStdString();
    EXPECT_EQ(model.Profile(0).header.settings[c.byte], c.repaired);
    EXPECT_EQ(keyboard.State().Header()[c.byte], c.repaired);
    EXPECT_TRUE(KeyboardHoldsImage(model.Profile(0).Image()));

    // The file holds the repaired value: the next run blames nothing.
    KeyboardModel again;
    again.LoadProfiles(0);
    EXPECT_EQ(again.Profile(0).header.settings[c.byte], c.repaired);
    EXPECT_TRUE(again.TakeNotices().isEmpty());
    controller.Unplug(keyboard);
    clock.RunPending();
  }
}

TEST_F(KeyboardValuesTest, AHeaderReportOutOfRangeIsRepaired) {
  PlugAndClaim();
  (void)model.TakeNotices();
  keyboard.ChangeSettingOnKeyboard(header_byte::EffectSpeed, 9);
  clock.RunPending();
  EXPECT_EQ(model.Profile(0).header.settings[header_byte::EffectSpeed], 2);
  const QStringList notices = model.TakeNotices();
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].contains("effect speed 9 (now 2)")) << notices[0].toStdString();
}

}  // namespace
}  // namespace q905
