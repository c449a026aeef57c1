// The main window and its pages follow changes made through the keyboard
// service beside them (the bus, q905ctl through the program): the pages,
// the profile and mode selectors, as if the change had been made in the window.

#include "PagesWindowFixture.h"
#include "app/ServiceFollower.h"
#include "keyboard/AssignmentMenu.h"

#include <gtest/gtest.h>

#include <cstring>

namespace q905 {
namespace {

class ServiceFollowerTest : public test::PagesWindowFixture {
 protected:
  void SetUp() override {
    PagesWindowFixture::SetUp();
    follower = std::make_unique<ServiceFollower>(service, *window);
    service.Connect();
    clock.RunPending();
    ASSERT_TRUE(keyboard->IsOpen());
    ASSERT_TRUE(window->SelectDevice(devices.IndexOf(keyboard), true));
    window->ShowPage(AssignmentPage);
    window->show();
  }
  void TearDown() override {
    follower.reset();
    PagesWindowFixture::TearDown();
  }

  KeyboardPageSet& Pages() { return static_cast<KeyboardPageSet&>(*keyboard->Pages()); }
  // What the assignment page shows for G key g (0-based).
  QString GKeyCaption(int g) {
    const SkinItem* item = Pages().Page(AssignmentPage)->FindItem(QStringLiteral("Macro Button%1").arg(g + 1));
    return item ? item->Caption : QStringLiteral("(no item)");
  }
  QString FrameCaption(const char* item) {
    const SkinItem* found = window->Skin()->FindItem(QLatin1String(item));
    return found ? found->Caption : QStringLiteral("(no item)");
  }
  // The user's own choice on the assignment page, not applied.
  void ChooseInWindow(int g, const char* action) {
    Pages().ApplyMenuChoice({action, *AssignmentTemplate(action)}, keyboard->KeyMap().KeyNameOfMacroKey(g));
  }

  std::unique_ptr<ServiceFollower> follower;
};

TEST_F(ServiceFollowerTest, AKeyChangeShowsOnTheAssignmentPageAtOnce) {
  ASSERT_EQ(GKeyCaption(1), QStringLiteral("Preset key"));
  ASSERT_TRUE(service.SetKeyAction(0, 0, 1, QStringLiteral("Mute"), std::nullopt).Ok());
  EXPECT_EQ(GKeyCaption(1), QStringLiteral("Mute"));
  // A change of a profile the window does not show leaves its page alone.
  ASSERT_TRUE(service.ResetProfile(3).Ok());
  EXPECT_EQ(GKeyCaption(1), QStringLiteral("Mute"));
  // Hidden in the tray, the window follows too.
  window->hide();
  ASSERT_TRUE(service.SetKeyAction(0, 0, 2, QStringLiteral("VolInc"), std::nullopt).Ok());
  EXPECT_EQ(GKeyCaption(2), QStringLiteral("Volume +"));
}

TEST_F(ServiceFollowerTest, TheProfileAndModeSelectorsFollowTheKeyboard) {
  ASSERT_TRUE(service.ActivateProfile(2).Ok());
  EXPECT_TRUE(FrameCaption("Profile Select").endsWith(QLatin1String("3")))
      << FrameCaption("Profile Select").toStdString();
  LightingChange mode;
  mode.mode = 1;
  ASSERT_TRUE(service.SetLighting(mode).Ok());
  EXPECT_TRUE(FrameCaption("Mode Select").endsWith(QLatin1String("2"))) << FrameCaption("Mode Select").toStdString();
  // The menus mark the profile and mode the keyboard now has.
  EXPECT_EQ(MenuDefault(QStringLiteral("Profile Select")), 2);
  EXPECT_EQ(MenuDefault(QStringLiteral("Mode Select")), 1);
}

// A change beside the window while it holds edits not yet applied: the
// window goes to the changed profile as the profile menu would, the edits
// stay, and the change's write takes the edits of its profile along, as a
// game switch's select and apply does.
TEST_F(ServiceFollowerTest, EditsNotYetAppliedStayAndAreWrittenWithTheChange) {
  ChooseInWindow(0, "VolInc");  // profile 1, G1
  window->SelectProfile(1, -1);
  ChooseInWindow(0, "VolDec");  // profile 2, G1
  ASSERT_TRUE(service.SetKeyAction(0, 0, 1, QStringLiteral("Mute"), std::nullopt).Ok());

  EXPECT_TRUE(FrameCaption("Profile Select").endsWith(QLatin1String("1")))
      << FrameCaption("Profile Select").toStdString();
  EXPECT_EQ(GKeyCaption(0), QStringLiteral("Volume +"));
  EXPECT_EQ(GKeyCaption(1), QStringLiteral("Mute"));
  EXPECT_EQ(model.GetKeyRecord(0, 1)->image, *AssignmentTemplate("VolDec"));
  // The keyboard holds profile 1 with the user's G1 and the change's G2.
  const KeyboardImage& written = model.Profile(0).Image();
  EXPECT_EQ(std::memcmp(service.Emulator()->State().memory.data() + 768, &written.blocks, sizeof written.blocks), 0);

  // Back in profile 2 the user finds the edit as left.
  window->SelectProfile(1, -1);
  EXPECT_EQ(GKeyCaption(0), QStringLiteral("Volume -"));
}

}  // namespace
}  // namespace q905
