// Every caption of the main window and of the keyboard's pages fits its
// item in every language the program offers, in the UI font and size the
// window draws it with: a cut caption ends in "..." on screen.

#include "app/AppPageServices.h"
#include "app/AssignmentMenus.h"
#include "app/ControlRegistry.h"
#include "app/MainWindow.h"
#include "app/ShellSeams.h"
#include "app/ShellState.h"
#include "app/StartupState.h"
#include "device/DeviceTable.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/pages/KeyboardPageSet.h"
#include "skin/SkinText.h"
#include "skin/widget/SkinMenuStyle.h"
#include "support/ConfigFolder.h"
#include "sys/VirtualClock.h"
#include "text/Language.h"
#include "text/TextShell.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace q905 {
namespace {

// The room the engine leaves a caption and the size the text needs there,
// in every look the item can take; one line per caption that does not fit.
std::string CutCaptions(const TSkin& skin, const QString& window) {
  std::string cuts;
  for (const auto& owned : skin.Items) {
    const TSkinButton& item = *owned;
    if (!item.Visible || item.Caption.isEmpty()) continue;
    if (item.Kind == KindPicture || item.Kind == KindSwatch || item.Kind == KindColour) continue;
    IntRect room = item.Kind == KindProgress ? item.MainPart.rect : item.CaptionRect;
    if (item.Kind != KindSpin && item.Kind != KindProgress) {
      if (item.Alignment < 0) room.left += 4;
      if (item.Alignment > 0) room.right -= 4;
    }
    std::set<std::pair<int, int>> seen;
    for (const SkinFont& look : item.Fonts) {
      if (!seen.insert({look.size, look.style}).second) continue;
      const QFont font = MakeSkinFont(skin.FontFamily, look);
      const unsigned flags = item.MultiLine ? TextWordBreak : TextSingleLine;
      const IntRect need = MeasureText(font, room, item.Caption, flags);
      if (need.Width() <= room.Width() && need.Height() <= room.Height()) continue;
      cuts += QStringLiteral("%1 \"%2\" \"%3\" (%4 pt): needs %5x%6, has %7x%8\n")
                  .arg(window, item.Name, item.Caption)
                  .arg(look.size)
                  .arg(need.Width())
                  .arg(need.Height())
                  .arg(room.Width())
                  .arg(room.Height())
                  .toStdString();
    }
  }
  return cuts;
}

// The program's re-captioning without the tray: the main window, the
// keyboard's pages and the UI font for both.
class WindowRecaption final : public TextShell {
 public:
  WindowRecaption(DeviceTable& devices, TForm1& window) : devices_(devices), window_(window) {}
  void RecaptionAll() override {
    window_.Recaption();
    for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->RefreshPageTexts();
  }
  void ShowCurrentPage() override { window_.ShowPage(-1); }
  void ApplyUiFont(const QString& fontName, int charset) override {
    if (TSkin* skin = window_.Skin()) skin->SetFont(fontName, charset, true);
    for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->SetPagesFont(fontName, charset);
  }

 private:
  DeviceTable& devices_;
  TForm1& window_;
};

class CaptionFit : public ::testing::Test {
 protected:
  void SetUp() override {
    StartLanguage(0x0409);
    window = std::make_unique<TForm1>(devices, shell, start, MainWindowHooks{});
    ui = std::make_unique<AppKeyboardUi>(devices, shell, *window);
    uiInstall.emplace(*ui);
    auto made = std::make_unique<KeyboardDevice>(model, macros);
    keyboard = made.get();
    devices.Append(std::move(made));
    ASSERT_TRUE(window->BuildMainWindow(QStringLiteral(Q905_SKINS_BUILD_DIR "/")));
    recaption = std::make_unique<WindowRecaption>(devices, *window);
    recaptionInstall.emplace(*recaption);
  }
  void TearDown() override {
    recaptionInstall.reset();
    devices.Clear();
    SetPopupMenuActive(false);
    ResetLanguageState();
  }

  test::ConfigFolder config;
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  StartupState start;
  ShellState shell;
  AppPageServices services;
  ScopedInstall<PageServices> servicesInstall{services};
  WidgetPagesMaker maker;
  ScopedInstall<KeyboardPagesMaker> makerInstall{maker};
  ShellMenuSet menus;
  ScopedInstall<ShellMenuSet> menusInstall{menus};
  DeviceTable devices;
  MacroStore macros;
  KeyboardModel model;
  KeyboardDevice* keyboard = nullptr;
  std::unique_ptr<TForm1> window;
  ControlRegistry registry{[this]() -> QWidget* { return window.get(); }};
  ScopedInstall<ControlRegistry> registryInstall{registry};
  std::unique_ptr<AppKeyboardUi> ui;
  std::optional<ScopedInstall<KeyboardUi>> uiInstall;
  std::unique_ptr<WindowRecaption> recaption;
  std::optional<ScopedInstall<TextShell>> recaptionInstall;
};

TEST_F(CaptionFit, NoCaptionOfTheMainWindowOrItsPagesIsCutInAnyOfferedLanguage) {
  const std::vector<OfferedLanguage> languages = GetOfferedLanguages();
  ASSERT_GE(languages.size(), 2u);
  // Portuguese first, so that the switch back to English is checked as well.
  for (auto it = languages.rbegin(); it != languages.rend(); ++it) {
    SCOPED_TRACE(it->caption.toStdString());
    ASSERT_TRUE(SwitchLanguage(it->languageId));
    const TSkin* skin = window->Skin();
    ASSERT_NE(skin, nullptr);
    ASSERT_FALSE(skin->FontFamily.isEmpty());
    // The selectors the keyboard brings along are part of what is shown.
    for (const char* shown : {"Page1", "Page2", "Page3", "Mode Select", "Profile Select", "Language"}) {
      const TSkinButton* item = skin->FindItem(QString::fromLatin1(shown));
      ASSERT_NE(item, nullptr) << shown;
      EXPECT_TRUE(item->Visible && !item->Caption.isEmpty()) << shown;
    }
    std::string cuts = CutCaptions(*skin, QStringLiteral("main"));
    auto& pages = static_cast<KeyboardPageSet&>(*keyboard->Pages());
    for (int p = 0; p < 3; ++p) {
      ASSERT_NE(pages.Page(p), nullptr);
      // Hidden pages keep their captions; they are checked as if shown.
      cuts += CutCaptions(*pages.Page(p), QStringLiteral("page %1").arg(p));
    }
    EXPECT_EQ(cuts, "") << "in " << it->caption.toStdString() << " with font "
                        << skin->FontFamily.toStdString();
  }
}

}  // namespace
}  // namespace q905
