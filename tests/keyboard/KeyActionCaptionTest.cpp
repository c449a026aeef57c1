#include "KeyboardFixture.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyActionCaption.h"
#include "keyboard/KeyAssignment.h"

namespace q905 {
namespace {

using test::KeyboardTest;

QString Text(int index) { return QStringLiteral("T%1").arg(index); }
QString KeyName(uint16_t usage) { return QStringLiteral("K%1").arg(usage); }

KeyActionCaption Describe(KeyboardModel& model, int key, bool preset = true) {
  return DescribeKeyAction(model, key, -1, preset, Text, KeyName);
}

TEST_F(KeyboardTest, KeyActionCaptions) {
  // A new profile: every key is the preset key, or "Button off" for a model without that caption.
  EXPECT_EQ(Describe(model, 0).text, "T292");
  EXPECT_EQ(Describe(model, 0).code, 292);
  EXPECT_EQ(Describe(model, 0, false).code, 77);

  ASSERT_TRUE(AssignKeyAction(model, 1, *AssignmentTemplate("VolInc")));
  EXPECT_EQ(Describe(model, 1).text, QStringLiteral("T%1").arg(0x1C));

  // Launch and string keys show their text; empty, the menu entry's caption.
  ASSERT_TRUE(AssignKeyText(model, 2, false, QStringLiteral("/opt/games/run.sh"), *AssignmentTemplate("AssignLaunch")));
  EXPECT_EQ(Describe(model, 2).text, "run.sh");
  ASSERT_TRUE(AssignKeyText(model, 3, true, QStringLiteral("gg wp"), *AssignmentTemplate("AssignString")));
  EXPECT_EQ(Describe(model, 3).text, "gg wp");
  ASSERT_TRUE(AssignKeyAction(model, 4, WithKeyIndex(*AssignmentTemplate("AssignLaunch"), 4)));
  EXPECT_EQ(Describe(model, 4).text,
            QStringLiteral("T%1").arg(TextIndex(FindAssignmentEntry("AssignLaunch")->captionText)));

  // A keyboard function with nothing in it is the preset key as well.
  ActionImage empty{};
  empty.kind = KindKeyboardFunction;
  ASSERT_TRUE(AssignKeyAction(model, 5, empty));
  EXPECT_EQ(Describe(model, 5).code, 292);

  EXPECT_EQ(Describe(model, 6).code, -1);
  EXPECT_TRUE(Describe(model, 6).text.isEmpty());
}

}  // namespace
}  // namespace q905
