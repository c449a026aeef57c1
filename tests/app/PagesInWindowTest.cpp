// The keyboard pages inside the real main window, built through the shell's
// page services: the view the LED timer paints, the picker in the control
// registry, and the popup flag the keyboard UI reads.

#include "app/AppPageServices.h"
#include "app/AssignmentMenus.h"
#include "app/ControlRegistry.h"
#include "app/MainWindow.h"
#include "app/ShellSeams.h"
#include "app/ShellState.h"
#include "app/StartupState.h"
#include "controls/ColorPanel.h"
#include "device/DeviceTable.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/LightingTables.h"
#include "keyboard/pages/KeyboardPageSet.h"
#include "skin/widget/SkinMenuStyle.h"
#include "support/ConfigFolder.h"
#include "sys/VirtualClock.h"
#include "text/Language.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

class PagesInWindow : public ::testing::Test {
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
  }
  void TearDown() override {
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
};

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
  auto* panel = qobject_cast<TColorPanel*>(pages.Picker().panel.data());
  ASSERT_NE(panel, nullptr);
  // Through the shell's wiring the picker only previews: a colour effect
  // takes the panel back to its basic colour.
  ProfileRecord& profile = model.Profile(keyboard->CurrentProfile);
  profile.header.settings[header_byte::Effect0 + model.GetCurrentMode()] = 0;
  profile.header.settings[header_byte::BasicColor] = 3;
  panel->SetColour(0x102030);
  EXPECT_EQ(pages.Picker().colour(), BasicColors[3].Value());
}

TEST_F(PagesInWindow, AnOpenMenuCountsAsAPopupForTheLedTimer) {
  EXPECT_FALSE(ui->IsPopupMenuOpen());
  SetPopupMenuActive(true);
  EXPECT_TRUE(ui->IsPopupMenuOpen());
}

}  // namespace
}  // namespace q905
