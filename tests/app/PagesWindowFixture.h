/*
 * Builds the real main window and its keyboard pages over an emulated keyboard service, with time
 * driven by a virtual clock. The members install the page services and the pages maker before
 * SetUp runs; SetUp then makes the window, installs the keyboard UI that refers to it, creates the
 * devices and finally builds the window from the skins. TearDown releases the devices while the
 * window and UI still exist. Tests reach the parts through the protected members.
 */
#pragma once
// The main window with the keyboard's pages built into it through the
// shell's page services, on the virtual clock, offscreen.

#include "app/AppPageServices.h"
#include "app/AssignmentMenus.h"
#include "app/ControlRegistry.h"
#include "app/KeyActions.h"
#include "app/MainWindow.h"
#include "app/ShellSeams.h"
#include "app/ShellServices.h"
#include "app/ShellState.h"
#include "app/StartupState.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/pages/KeyboardPageSet.h"
#include "skin/widget/SkinMenuStyle.h"
#include "support/ConfigFolder.h"
#include "support/EmulatedService.h"
#include "sys/VirtualClock.h"
#include "text/Language.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace q905::test {

class PagesWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    StartLanguage(0x0409);
    window = std::make_unique<MainWindow>(devices, shell, start, MainWindowHooks{});
    ui = std::make_unique<AppKeyboardUi>(devices, shell, *window, keyActions);
    uiInstall.emplace(*ui);
    ASSERT_TRUE(service.CreateDevices());
    keyboard = service.Keyboard();
    ASSERT_TRUE(window->BuildMainWindow(QStringLiteral(Q905_SKINS_BUILD_DIR "/")));
  }
  void TearDown() override {
    service.ReleaseDevices();
    ResetLanguageState();
  }
  // Opens the frame's menu of the item and reads its default entry's tag
  // (the current profile or mode); -1 without a menu or a default.
  int MenuDefault(const QString& item) {
    int shown = -1;
    // Queued before the item is fired, because the menu runs its own event loop inside FireItem
    // and the call returns only once the menu is closed.
    QTimer::singleShot(0, [&shown] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      if (QAction* action = menu->defaultAction()) shown = action->data().toInt();
      menu->close();
    });
    window->Skin()->FireItem(item);
    return shown;
  }

  test::ConfigFolder config;
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  StartupState start;
  ShellState shell;
  // The references below point into this service, so it has to be declared before them.
  KeyboardService service{EmulatedService()};
  DeviceTable& devices = service.Devices();
  KeyboardModel& model = service.Model();
  // Null until SetUp has created the devices; the service owns it.
  KeyboardDevice* keyboard = nullptr;
  std::unique_ptr<MainWindow> window;
  ControlRegistry registry{[this]() -> QWidget* { return window.get(); }};
  ShellMenuSet menus;
  ShellServices shellServices{devices, shell};
  AppPageServices services{registry, menus, shellServices};
  ScopedInstall<PageServices> servicesInstall{services};
  WidgetPagesMaker maker;
  ScopedInstall<KeyboardPagesMaker> makerInstall{maker};
  // Macro keys whose actions go nowhere.
  struct : TypingBackEnd {
    bool TypeText(const QString&) override { return false; }
  } typing;
  struct : ProgramLauncher {
    bool Launch(const QString&) override { return false; }
  } launcher;
  KeyActions keyActions{devices, typing, launcher, {}};
  std::unique_ptr<AppKeyboardUi> ui;
  // Declared after ui so that it is destroyed first, taking the UI out of use before the object
  // goes.
  std::optional<ScopedInstall<KeyboardUi>> uiInstall;
};

}  // namespace q905::test
