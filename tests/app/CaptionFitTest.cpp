// Every caption of the main window and of the keyboard's pages fits its
// item in every language the program offers, in the UI font and size the
// window draws it with: a cut caption ends in "..." on screen.

#include "PagesWindowFixture.h"
#include "app/MainWindow.h"
#include "app/ShellSeams.h"
#include "app/Tray.h"
#include "keyboard/KeyboardDevice.h"
#include "support/CaptionContrast.h"
#include "text/TextShell.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

// The languages are switched as the user does, so the window is re-captioned
// by the program's own re-captioning (tray, main window, pages, UI font).
class CaptionFit : public test::PagesWindowFixture {
 protected:
  void SetUp() override {
    PagesWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    tray = std::make_unique<TrayIcon>(devices, shell, start, *window, TrayHooks{});
    recaption = std::make_unique<AppRecaption>(devices, *window, *tray);
    recaptionInstall.emplace(*recaption);
  }
  void TearDown() override {
    recaptionInstall.reset();
    recaption.reset();
    tray.reset();
    PagesWindowFixture::TearDown();
  }

  std::unique_ptr<TrayIcon> tray;
  std::unique_ptr<AppRecaption> recaption;
  std::optional<ScopedInstall<TextShell>> recaptionInstall;
};

TEST_F(CaptionFit, NoCaptionOfTheMainWindowOrItsPagesIsCutOrDimInAnyOfferedLanguage) {
  const auto mainWindow = [this](std::string& cuts) {
    const Skin* skin = window->Skin();
    ASSERT_NE(skin, nullptr);
    ASSERT_FALSE(skin->FontFamily.isEmpty());
    // The selectors the keyboard brings along are part of what is shown.
    for (const char* shown : {"Page1", "Page2", "Page3", "Mode Select", "Profile Select", "Language"}) {
      const SkinItem* item = skin->FindItem(QString::fromLatin1(shown));
      ASSERT_NE(item, nullptr) << shown;
      EXPECT_TRUE(item->Visible && !item->Caption.isEmpty()) << shown;
    }
    cuts += test::CaptionProblems(*skin, QStringLiteral("main"));
  };
  const auto pages = [this](std::string& cuts) {
    auto& set = static_cast<KeyboardPageSet&>(*keyboard->Pages());
    for (int p = 0; p < KeyboardPageCount; ++p) {
      ASSERT_NE(set.Page(p), nullptr);
      // Hidden pages keep their captions; they are checked as if shown.
      cuts += test::CaptionProblems(*set.Page(p), QStringLiteral("page %1").arg(p));
    }
  };
  test::ExpectNoCutCaptionInAnyOfferedLanguage(test::LanguageChange::Switch,
                                               {{"main window", mainWindow}, {"keyboard pages", pages}});
}

}  // namespace
}  // namespace q905
