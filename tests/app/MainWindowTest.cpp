// The main window's frame, the tray's states and the shell's busy state,
// offscreen on the generated skin set with device objects of their own.

#include "app/MainWindow.h"
#include "app/ShellState.h"
#include "app/StartupState.h"
#include "app/Tray.h"
#include "device/Q905Device.h"
#include "device/DeviceTable.h"
#include "skin/SkinItems.h"
#include "support/ConfigFolder.h"
#include "text/Language.h"
#include "sys/SystemHelpers.h"
#include "text/Texts.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace q905 {
namespace {

namespace items = skin_items::main;

const QString BuiltSkins = QStringLiteral(Q905_SKINS_BUILD_DIR "/");

// A keyboard object without its protocol: plugged in or not as a test says.
class PlainKeyboard : public Q905Device {
 public:
  // SetVirtual(true) makes the keyboard count as present without hardware, and SettingsLoaded
  // makes it usable. Tests that need an absent keyboard switch both off again.
  PlainKeyboard(bool lightSync, bool compatible) : Q905Device(ReadKeyboardUsbIds(), WithLightSync(lightSync)) {
    SetVirtual(true);
    Compatible = compatible;
    SettingsLoaded = true;
  }
  // Starts from the base class's table and overwrites only entry 3, the fourth tab, with the same
  // page number in both halves. The returned count stays the base class's, whether or not the
  // entry was replaced.
  int GetPageTable(PageTable& table) override {
    const int count = Q905Device::GetPageTable(table);
    if (lightSyncTab >= 0) table[3] = {lightSyncTab, lightSyncTab};
    return count;
  }
  // A negative value leaves the base table untouched. Set it before SelectDevice, as the tabs are
  // checked after that call.
  int lightSyncTab = -1;
  // Records the call instead of talking to a device. The sign keeps the two kinds apart even for
  // profile 0: made active it gives 0, otherwise -1; profile 3 gives 3 or -4.
  void ApplyChanges(bool makeActive) override {
    applies.push_back(makeActive ? Selection.current : -1 - Selection.current);
  }
  std::vector<int> applies;

 private:
  // Static because it runs while the base class is being initialised, before this object's own
  // members exist.
  static DeviceModelInfo WithLightSync(bool lightSync) {
    DeviceModelInfo info = Q905ModelInfo();
    info.lightSync = lightSync;
    return info;
  }
};

// Tests fill the device table with Make, then call Window, and only then use Caption, which
// dereferences window_ unchecked.
class Frame : public ::testing::Test {
 protected:
  // Fixes the language before a window is built, since captions are compared with literal text
  // such as "Performance". The language state lives outside the fixture, so TearDown has to reset
  // it.
  void SetUp() override { StartLanguage(0x0409); }
  void TearDown() override { ResetLanguageState(); }

  // The reference is taken before the move, which leaves the pointer empty. The table owns the
  // keyboard from then on, so don't use the reference after devices.Clear().
  PlainKeyboard& Make(bool lightSync = true, bool compatible = true) {
    auto device = std::make_unique<PlainKeyboard>(lightSync, compatible);
    PlainKeyboard& made = *device;
    devices.Append(std::move(device));
    return made;
  }
  // Each call replaces the previous window, so references from an earlier call become invalid. A
  // failed build is reported with EXPECT because gtest's ASSERT macros can't be used in a function
  // that returns a value.
  MainWindow& Window() {
    MainWindowHooks hooks;
    // Stands in for the program's close handling: it counts the request and hides the window
    // itself. It reads window_ when called, which is set only once the MainWindow constructor has
    // returned.
    hooks.formClose = [this] {
      ++closes;
      window_->hide();
      return false;
    };
    window_ = std::make_unique<MainWindow>(devices, shell, start, std::move(hooks));
    EXPECT_TRUE(window_->BuildMainWindow(BuiltSkins));
    return *window_;
  }
  // A missing item gives a marker rather than an empty string, because several tests expect an
  // existing item with an empty caption.
  QString Caption(const QString& item) const {
    const SkinItem* button = window_->Skin()->FindItem(item);
    return button ? button->Caption : QStringLiteral("<missing>");
  }

  test::ConfigFolder config;
  DeviceTable devices;
  ShellState shell;
  StartupState start;
  int closes = 0;
  // Declared after the objects it is built from, so it is destroyed before them.
  std::unique_ptr<MainWindow> window_;
};

TEST_F(Frame, TabsFollowThePageTableAndLightSync) {
  Make(true);
  MainWindow& window = Window();
  ASSERT_TRUE(window.SelectDevice(0, true));
  EXPECT_EQ(Caption(items::Page1), "Performance");
  // Light sync adds a fourth tab, but the page table has no page for it.
  EXPECT_EQ(window.Skin()->FindItem(items::Page4), nullptr);
  EXPECT_TRUE(window.Skin()->FindItem(items::Page3)->Visible);

  // Emptying the table first puts the next keyboard at index 0 again. The window stays the same,
  // so SelectDevice has to rework tabs that already exist.
  devices.Clear();
  Make(true).lightSyncTab = 182;
  window.SelectDevice(0, true);
  EXPECT_EQ(Caption(items::Page4), GetText(TextId::LightingSynchronization));
  EXPECT_TRUE(window.Skin()->FindItem(items::Page4)->Visible);

  devices.Clear();
  Make(false);
  window.SelectDevice(0, true);
  // The round before had a fourth tab, so this also shows that selecting another keyboard removes
  // it.
  EXPECT_EQ(window.Skin()->FindItem(items::Page4), nullptr);
  EXPECT_TRUE(window.Skin()->FindItem(items::Page3)->Visible);
}

TEST_F(Frame, CaptionsOfOneCompatibleAndOneIncompatibleKeyboard) {
  PlainKeyboard& keyboard = Make();
  // The version is set to show that a virtual device's caption ignores it and reads "(Virtual
  // Device)".
  keyboard.DeviceVersion = 0x0104;
  MainWindow& window = Window();
  ASSERT_TRUE(window.SelectDevice(0, true));
  EXPECT_EQ(Caption(items::SwFwVersion), "SW: " + GetFileVersionText() + ", FW: (Virtual Device)");
  EXPECT_EQ(Caption(items::NotSupportCaption), "");
  // One keyboard: nothing to page through.
  EXPECT_FALSE(window.Skin()->IsItemEnabled(items::NextDevicePage));
  EXPECT_FALSE(window.Skin()->IsItemEnabled(items::DeviceSelectPopup));

  // The flag is changed behind the window's back, so the captions need an explicit refresh.
  keyboard.Compatible = false;
  window.RefreshDeviceCaptions();
  EXPECT_EQ(Caption(items::NotSupportCaption), GetText(TextId::FirmwareUnsupported));
  EXPECT_EQ(window.Skin()->FindItem(items::HwVersion)->Fonts[0].colour, 0x0000FFu);
}

// Everywhere in the title band but on its controls a press starts a window
// drag; captions and pictures there take no click.
TEST_F(Frame, TheWholeTitleBandDragsTheWindow) {
  Make();
  MainWindow& window = Window();
  ASSERT_TRUE(window.SelectDevice(0, true));
  q905::Skin& s = *window.Skin();
  std::vector<IntRect> controls;
  for (const QString& name :
       {items::Import, items::Export, items::Language, items::Web, items::Help, items::Min, items::Exit})
    controls.push_back(s.FindItem(name)->ItemRect);
  // Samples a grid of 8 rows (y 4 to 46) by 212 columns (x 4 to 1270). Right and bottom edges
  // count as outside a control, so a point exactly on them must still drag.
  for (int y = 4; y < 52; y += 6)
    for (int x = 4; x < 1276; x += 6) {
      if (std::any_of(controls.begin(), controls.end(),
                      [&](const IntRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }))
        continue;
      s.HandleMouse(x, y, true, true);
      EXPECT_TRUE(s.Dragging) << x << "," << y;
      // Releases before the next point is tried; a drag left over from this one could otherwise
      // make the next check pass.
      s.HandleMouse(x, y, false, true);
    }
}

TEST_F(Frame, OkAppliesAndHidesApplyKeepsTheWindowOpen) {
  PlainKeyboard& keyboard = Make();
  MainWindow& window = Window();
  window.SelectDevice(0, true);
  window.show();
  window.OnItemClick(window.Skin()->FindItem(items::Apply));
  EXPECT_EQ(keyboard.applies, std::vector<int>{0});
  EXPECT_TRUE(window.isVisible());
  window.OnItemClick(window.Skin()->FindItem(items::Ok));
  // The single close counted below belongs to Ok: Apply adds an entry here but never reaches the
  // formClose hook.
  EXPECT_EQ(keyboard.applies, (std::vector<int>{0, 0}));
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(closes, 1);
}

TEST_F(Frame, TheSelectProfileMessageIgnoresProfilesBeyondTheFive) {
  PlainKeyboard& keyboard = Make();
  MainWindow& window = Window();
  // Valid profiles are 0 to 4, so 5 is the first one out of range. The next call names index 1
  // while the table holds one keyboard, at index 0. The messages are posted, so nothing can be
  // judged before processEvents has run.
  window.PostSelectProfileAndApply(0, 5);
  window.PostSelectProfileAndApply(1, 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(keyboard.applies.empty());
  window.PostSelectProfileAndApply(0, 3);
  QCoreApplication::processEvents();
  EXPECT_EQ(keyboard.Selection.current, 3);
  EXPECT_EQ(keyboard.applies, std::vector<int>{-4});  // applied without making it active
}

TEST_F(Frame, UpdateBadgeShowsTheCountOrNothing) {
  Make();
  MainWindow& window = Window();
  window.SetUpdateBadge(3);
  EXPECT_EQ(Caption(items::UpdateTool), "3");
  // Zero follows a non-zero count so that an old "3" left standing would be noticed.
  window.SetUpdateBadge(0);
  EXPECT_EQ(Caption(items::UpdateTool), "");
}

TEST_F(Frame, TrayStateFollowsTheDevices) {
  PlainKeyboard& keyboard = Make();
  MainWindow& window = Window();
  TrayIcon tray(devices, shell, start, window, {});
  // States 1 and 0 force connected or unplugged whatever the keyboard says, which is why the first
  // two rows contradict its usable flag. State -1 takes the answer from the keyboard.
  const struct {
    int want;
    bool usable;
    bool connected;
  } rows[] = {{1, false, true}, {0, true, false}, {-1, true, true}, {-1, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.want);
    keyboard.SettingsLoaded = row.usable;
    // Shown anew in each round, so a hidden window can only be the work of this round's SetState.
    window.show();
    tray.SetState(row.want);
    EXPECT_EQ(tray.Connected(), row.connected);
    EXPECT_EQ(tray.ConfigEnabled(), row.connected);
    EXPECT_EQ(window.isVisible(), row.connected);  // unplugged hides the window
  }
}

TEST_F(Frame, OpeningWithoutAKeyboardOrBeforeTheStartDoesNothing) {
  PlainKeyboard& keyboard = Make();
  MainWindow& window = Window();
  TrayIcon tray(devices, shell, start, window, {});
  // With the tray connected and the keyboard usable, the missing start is the only thing holding
  // the window back. The second attempt reverses this: started, but no keyboard.
  tray.SetState(1);
  tray.OpenMainWindow(true, false);
  EXPECT_FALSE(window.isVisible());  // not started yet
  start.started = true;
  keyboard.SettingsLoaded = false;
  keyboard.SetVirtual(false);  // not plugged in: no device present
  tray.OpenMainWindow(true, false);
  EXPECT_FALSE(window.isVisible());
  keyboard.SetVirtual(true);
  keyboard.SettingsLoaded = true;
  tray.OpenMainWindow(true, false);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(tray.Opening());
}

// While the program is busy the tray's menu does nothing, as its icon does:
// "Configuration" and "Exit" are shown disabled and their triggers ignored.
TEST_F(Frame, TheTrayMenuWaitsWhileTheProgramIsBusy) {
  Make();
  MainWindow& window = Window();
  TrayIcon tray(devices, shell, start, window, {});
  start.started = true;
  tray.SetReacting(true);
  tray.SetState(1);
  // The entries are found by position, first and last. QList::value gives a null pointer when the
  // index is out of range, so an empty menu fails the assertion below instead of crashing.
  QAction* config = tray.Menu().actions().value(0);
  QAction* exit = tray.Menu().actions().value(tray.Menu().actions().size() - 1);
  ASSERT_TRUE(config && exit);
  shell.EnterBusy();
  // Emits the menu's signal by name, which updates the entries without popping up a real menu.
  QMetaObject::invokeMethod(&tray.Menu(), "aboutToShow");
  EXPECT_FALSE(config->isEnabled());
  EXPECT_FALSE(exit->isEnabled());
  config->trigger();
  exit->trigger();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(start.realQuit);
  QMetaObject::invokeMethod(&tray.Menu(), "aboutToHide");
  // The shell is still busy here, so being busy must not overwrite the remembered connection
  // state.
  EXPECT_TRUE(tray.ConfigEnabled());  // still connected

  shell.LeaveBusy();
  QMetaObject::invokeMethod(&tray.Menu(), "aboutToShow");
  EXPECT_TRUE(config->isEnabled());
  EXPECT_TRUE(exit->isEnabled());
  config->trigger();
  EXPECT_TRUE(window.isVisible());
}

// Listeners hear only the outermost change: two entries and two exits give one true and one false.
// The unmatched LeaveBusy at the start must not count below zero, or the entries after it would be
// out of step.
TEST(ShellBusy, NestedEntriesAndTheListeners) {
  ShellState shell;
  std::vector<bool> calls;
  shell.AddBusyListener([&calls](bool busy) { calls.push_back(busy); });
  shell.LeaveBusy();  // not busy: nothing happens
  EXPECT_TRUE(calls.empty());
  shell.EnterBusy();
  shell.EnterBusy();
  shell.LeaveBusy();
  EXPECT_FALSE(shell.IsIdle());  // the inner exit leaves it busy
  shell.LeaveBusy();
  EXPECT_TRUE(shell.IsIdle());
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));

  shell.MarkDialogOpen(false);
  EXPECT_FALSE(shell.IsDialogOpen());
  shell.MarkDialogOpen(true);
  EXPECT_TRUE(shell.IsDialogOpen());

  std::vector<bool> watcher;
  shell.SetGameSwitchingListener([&watcher](bool on) { watcher.push_back(on); });
  // The second argument says whether the call also changes the lasting wish. Traced: (true, false)
  // is ignored as nothing is wanted; (true, true) sets the wish and reports true; (false, false)
  // reports false but keeps the wish, so (true, false) can report true again; (false, true)
  // reports false and clears it. Five calls, four reports.
  shell.SetGameSwitching(true, false);  // not wanted yet
  shell.SetGameSwitching(true, true);
  shell.SetGameSwitching(false, false);  // suspended
  shell.SetGameSwitching(true, false);   // resumed
  shell.SetGameSwitching(false, true);
  EXPECT_EQ(watcher, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(shell.GameSwitchingWanted());
}

}  // namespace
}  // namespace q905
