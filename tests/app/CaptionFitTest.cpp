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
#include "skin/widget/SkinMenuStyle.h"
#include "support/CaptionFit.h"
#include "support/ConfigFolder.h"
#include "sys/VirtualClock.h"
#include "text/Language.h"
#include "text/TextShell.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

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
    std::string cuts = test::CutCaptions(*skin, QStringLiteral("main"));
    auto& pages = static_cast<KeyboardPageSet&>(*keyboard->Pages());
    for (int p = 0; p < 3; ++p) {
      ASSERT_NE(pages.Page(p), nullptr);
      // Hidden pages keep their captions; they are checked as if shown.
      cuts += test::CutCaptions(*pages.Page(p), QStringLiteral("page %1").arg(p));
    }
    EXPECT_EQ(cuts, "") << "in " << it->caption.toStdString() << " with font "
                        << skin->FontFamily.toStdString();
  }
}

}  // namespace
}  // namespace q905
