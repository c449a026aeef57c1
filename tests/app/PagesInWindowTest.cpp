// The keyboard pages inside the real main window, built through the shell's
// page services: the view the LED timer paints, the picker in the control
// registry, and the popup flag the keyboard UI reads.

#include "PagesWindowFixture.h"
#include "controls/ColorPanel.h"
#include "keyboard/LightingTables.h"
#include "skin/widget/SkinShowWatch.h"
#include "skin/widget/WidgetSkin.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace q905 {
namespace {

using PagesInWindow = test::PagesWindowFixture;

TEST_F(PagesInWindow, TheKeyboardBuildsItsPagesIntoTheWindowAndTheUiHandsOutItsView) {
  ASSERT_NE(keyboard->Pages(), nullptr);
  EXPECT_EQ(ui->View(), keyboard->Pages()->View());
  EXPECT_NE(ui->View(), nullptr);
  auto& pages = static_cast<KeyboardPageSet&>(*keyboard->Pages());
  for (int p = 0; p < 3; ++p) {
    ASSERT_NE(pages.Page(p), nullptr);
    EXPECT_EQ(pages.Page(p)->Host().SurfacePosition().x, window->PageLeft());
  }
  EXPECT_EQ(registry.Count(ControlRegistry::ColorPickers), 1);
  EXPECT_EQ(pages.RepeatEdit()->parentWidget(), window.get());
  auto* panel = qobject_cast<ColorPanel*>(pages.Picker().panel.data());
  ASSERT_NE(panel, nullptr);
  // Through the shell's wiring the picker only previews: a colour effect
  // takes the panel back to its basic colour.
  ProfileRecord& profile = model.Profile(keyboard->Selection.current);
  profile.header.settings[header_byte::Effect0 + model.GetCurrentMode()] = 0;
  profile.header.settings[header_byte::BasicColor] = 3;
  panel->SetColour(0x102030);
  EXPECT_EQ(pages.Picker().colour(), BasicColors[3].Value());
}

TEST_F(PagesInWindow, AnOpenMenuCountsAsAPopupForTheLedTimer) {
  EXPECT_FALSE(ui->IsPopupMenuOpen());
  TrackMenus();
  QMenu menu;
  menu.addAction(QStringLiteral("One"));
  menu.popup(QPoint(10, 10));
  QApplication::processEvents();
  EXPECT_TRUE(ui->IsPopupMenuOpen());
  menu.hide();
  QApplication::processEvents();
  EXPECT_FALSE(ui->IsPopupMenuOpen());
}

// While the window is hidden or minimised the LED timer does not run, and
// the window's showing starts it again.
TEST_F(PagesInWindow, TheLedTimerStopsWhileTheWindowIsAwayAndRunsWhenItShows) {
  window->show();
  QApplication::processEvents();
  keyboard->StartLedTimer();  // as a page shows
  ASSERT_TRUE(keyboard->LedTimerRunning());
  clock.Advance(100);
  EXPECT_TRUE(keyboard->LedTimerRunning());  // shown: it goes on (held back or not)

  window->showMinimized();
  QApplication::processEvents();
  clock.Advance(100);
  EXPECT_FALSE(keyboard->LedTimerRunning());
  window->showNormal();
  QApplication::processEvents();
  EXPECT_TRUE(keyboard->LedTimerRunning());

  window->hide();
  clock.Advance(100);
  EXPECT_FALSE(keyboard->LedTimerRunning());
  clock.Advance(1000);
  EXPECT_FALSE(keyboard->LedTimerRunning());
  window->show();
  QApplication::processEvents();
  EXPECT_TRUE(keyboard->LedTimerRunning());
  window->hide();
}

// The profile and mode menus mark the current entry as the menu's default
// item, which the skinned menus draw bold in their default colour.
TEST_F(PagesInWindow, TheCurrentProfileAndModeAreTheirMenusDefaultItems) {
  window->SelectProfile(2, -1);
  keyboard->SetCurrentMode(1);
  for (const auto& [item, current] : {std::pair{"Profile Select", 2}, std::pair{"Mode Select", 1}}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(MenuDefault(QLatin1String(item)), current);
  }
}

}  // namespace
}  // namespace q905

namespace q905 {
namespace {

// The window's skins read their pictures as the window is first shown and
// let them go once it has been hidden past the release delay. Each page
// shown for the first time, and the window shown again, look as they did
// when every picture was read at once.
TEST_F(PagesInWindow, PicturesReadWhenShownLookAsReadAtOnce) {
  struct DelayScope {
    DelayScope() { SkinShowWatch::SetReleaseDelay(0); }
    ~DelayScope() { SkinShowWatch::SetReleaseDelay(SkinShowWatch::DefaultReleaseDelayMs); }
  } delay;
  const auto realized = [&] {
    auto& pages = static_cast<KeyboardPageSet&>(*keyboard->Pages());
    QStringList names;
    if (window->Skin()->Realized()) names << "main";
    for (int p = 0; p < 3; ++p)
      if (pages.Page(p)->Realized()) names << QString::number(p);
    if (pages.ViewSkin()->Skin().Realized()) names << "view";
    return names.join(' ');
  };
  // What the skins' surfaces show (the window's own controls left out: an
  // edit's cursor blinks).
  const auto shown = [&](int page) {
    window->ShowPage(page);
    window->show();
    QApplication::processEvents();
    auto& pages = static_cast<KeyboardPageSet&>(*keyboard->Pages());
    QList<QImage> pictures;
    for (q905::Skin* skin : {window->Skin(), pages.Page(page), &pages.ViewSkin()->Skin()})
      pictures << static_cast<WidgetSkinHost&>(skin->Host()).Surface()->Picture();
    return pictures;
  };
  window->ShowPage(LightingPage);
  EXPECT_EQ(realized(), "");
  std::vector<QList<QImage>> first;
  for (int page : {LightingPage, AssignmentPage, PerformancePage}) first.push_back(shown(page));
  // The pages left went at the next turn of the event loop.
  QApplication::processEvents();
  EXPECT_EQ(realized(), "main 0 view");

  window->hide();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(realized(), "");
  EXPECT_TRUE(window->Skin()->Composition.IsEmpty());
  EXPECT_TRUE(shown(LightingPage) == first[0]);
  EXPECT_EQ(realized(), "main 1 view");

  // Read ahead of the first show on worker threads, they look the same.
  window->hide();
  QApplication::processEvents();
  ASSERT_TRUE(window->BuildMainWindow(QStringLiteral(Q905_SKINS_BUILD_DIR "/")));
  window->PrepareFirstShow();
  auto& pages = static_cast<KeyboardPageSet&>(*keyboard->Pages());
  EXPECT_TRUE(window->Skin()->Preparing());
  EXPECT_TRUE(pages.Page(LightingPage)->Preparing());
  EXPECT_TRUE(pages.ViewSkin()->Skin().Preparing());
  EXPECT_TRUE(shown(LightingPage) == first[0]);
  EXPECT_FALSE(window->Skin()->Preparing());

  window->hide();
  QApplication::processEvents();
  struct AtOnceScope {
    AtOnceScope() { ReadSkinPicturesAtOnce(true); }
    ~AtOnceScope() { ReadSkinPicturesAtOnce(false); }
  } atOnce;
  ASSERT_TRUE(window->BuildMainWindow(QStringLiteral(Q905_SKINS_BUILD_DIR "/")));
  int i = 0;
  for (int page : {LightingPage, AssignmentPage, PerformancePage}) EXPECT_TRUE(shown(page) == first[i++]) << page;
}

// A minimised window keeps the pictures of what it shows and runs no
// release timer for them; a page hidden shortly before lets its pictures go
// at once instead of when its delay runs out.
TEST_F(PagesInWindow, MinimisingKeepsWhatShowsAndLetsAPageLeftGoAtOnce) {
  auto& pages = static_cast<KeyboardPageSet&>(*keyboard->Pages());
  const auto due = [](q905::Skin* skin) { return static_cast<WidgetSkinHost&>(skin->Host()).ReleaseDue(); };
  window->ShowPage(LightingPage);
  window->show();
  QApplication::processEvents();
  window->ShowPage(AssignmentPage);
  QApplication::processEvents();
  ASSERT_TRUE(pages.Page(LightingPage)->Realized());
  ASSERT_TRUE(due(pages.Page(LightingPage)));

  window->showMinimized();
  QApplication::processEvents();
  EXPECT_FALSE(pages.Page(LightingPage)->Realized());
  EXPECT_FALSE(due(pages.Page(LightingPage)));
  for (q905::Skin* skin : {window->Skin(), pages.Page(AssignmentPage), &pages.ViewSkin()->Skin()}) {
    EXPECT_TRUE(skin->Realized());
    EXPECT_FALSE(due(skin));
  }

  window->showNormal();
  QApplication::processEvents();
  EXPECT_TRUE(pages.Page(AssignmentPage)->Realized());
  window->ShowPage(LightingPage);
  QApplication::processEvents();
  EXPECT_TRUE(pages.Page(LightingPage)->Realized());
  // Closed, the window lets its pictures go after the delay as before.
  window->hide();
  QApplication::processEvents();
  EXPECT_TRUE(due(window->Skin()));
  EXPECT_TRUE(due(pages.Page(LightingPage)));
}

}  // namespace
}  // namespace q905
