/*
 * Four adapters turn requests from the keyboard, the skin, a change of language or font, and
 * device arrivals into calls on the main window, the tray and the shell. They do not own those
 * objects, which must outlive them. The keyboard adapter looks up the current device anew at each
 * call, because it may change, be absent or be something other than a keyboard; a refresh then
 * skips the part it cannot reach. Work that must not run inside the caller's event, such as the
 * LED timers' restart after a window move, is queued.
 */
#include "app/ShellSeams.h"

#include "app/KeyActions.h"
#include "app/MainWindow.h"
#include "app/ShellMenus.h"
#include "app/ShellServices.h"
#include "app/ShellState.h"
#include "app/StartupState.h"
#include "app/Tray.h"
#include "device/DeviceTable.h"
#include "dialogs/SettingDialog.h"
#include "keyboard/KeyboardDevice.h"
#include "skin/widget/SkinMenuStyle.h"
#include "sys/EventPump.h"
#include "sys/KeyNames.h"
#include "text/Texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>

namespace q905 {

AppKeyboardUi::AppKeyboardUi(DeviceTable& devices, ShellState& shell, MainWindow& mainWindow, KeyActions& keyActions)
    : devices_(devices), shell_(shell), mainWindow_(mainWindow), keyActions_(keyActions) {}

void AppKeyboardUi::EnterBusy() { shell_.EnterBusy(); }
void AppKeyboardUi::LeaveBusy() { shell_.LeaveBusy(); }
void AppKeyboardUi::PostKeyAction(uint8_t action, DeviceModel& device) { keyActions_.Post(action, device); }
void AppKeyboardUi::RefreshModeSelector() {
  if (DeviceModel* device = devices_.Current()) mainWindow_.RefreshModeSelector(*device);
}
// The mode selector follows whatever device is current; the pages follow only when that device is
// a keyboard whose pages exist.
void AppKeyboardUi::RefreshSettingDisplays() {
  RefreshModeSelector();
  if (auto* keyboard = dynamic_cast<KeyboardDevice*>(devices_.Current()))
    if (KeyboardPages* pages = keyboard->Pages()) pages->RefreshSettingDisplays();
}
void AppKeyboardUi::RefreshPages() {
  if (auto* keyboard = dynamic_cast<KeyboardDevice*>(devices_.Current()))
    if (KeyboardPages* pages = keyboard->Pages()) pages->Refresh(-1);
}
// Null without a current keyboard or while it has no pages, so callers have to test the result.
KeyboardView* AppKeyboardUi::View() {
  auto* keyboard = dynamic_cast<KeyboardDevice*>(devices_.Current());
  KeyboardPages* pages = keyboard ? keyboard->Pages() : nullptr;
  return pages ? pages->View() : nullptr;
}
// Compared by address: two keyboards of the same model are still different devices.
bool AppKeyboardUi::IsCurrentDevice(const DeviceModel& device) { return devices_.Current() == &device; }
bool AppKeyboardUi::IsMainWindowVisible() { return mainWindow_.isVisible(); }
// Qt counts a minimised window as visible, so visibility alone would not do.
bool AppKeyboardUi::IsMainWindowNormal() {
  return mainWindow_.isVisible() && !mainWindow_.isMinimized() && !mainWindow_.isMaximized();
}
bool AppKeyboardUi::IsMainWindowForeground() { return mainWindow_.isActiveWindow(); }
// The shell's count covers the menus it tracks; the second test adds popups Qt itself knows of,
// such as the list of a combo box.
bool AppKeyboardUi::IsPopupMenuOpen() { return IsShellPopupMenuOpen() || QApplication::activePopupWidget() != nullptr; }
bool AppKeyboardUi::IsModalDialogOpen() { return shell_.IsDialogOpen(); }
bool AppKeyboardUi::IsIdle() { return shell_.IsIdle(); }
// This is the state as of the mouse events Qt has handled so far, not a fresh question to the
// display.
bool AppKeyboardUi::IsLeftButtonDown() { return QGuiApplication::mouseButtons() & Qt::LeftButton; }

AppSkinShell::AppSkinShell(ShellState& shell, MainWindow& mainWindow) : shell_(shell), mainWindow_(mainWindow) {}

void AppSkinShell::MarkItemHandler(bool running) { shell_.MarkItemHandler(running); }
QString AppSkinShell::MainFontName() const { return GetMainFontName(); }
void AppSkinShell::PostWindowMoved(QObject*) {
  // The posted call may run after the window is destroyed; the guarded pointer turns it into
  // nothing then.
  QPointer<MainWindow> window(&mainWindow_);
  Pump().Post([window] {
    if (window) window->RestartLedTimers();
  });
}
bool AppSkinShell::BalloonHintShowing() const { return balloon_.IsShowing(); }
void AppSkinShell::ShowBalloonHint(QObject* owner, int x, int y, const QString& header, bool below) {
  // The hint needs a widget to anchor to; for any other owner, or a null one, no hint is shown.
  auto* anchor = qobject_cast<QWidget*>(owner);
  if (!anchor) return;
  balloon_.ActivateHint(anchor, QPoint(x, y), header, {},
                        below ? BalloonHint::Position::RightDown : BalloonHint::Position::RightUp);
}
void AppSkinShell::CancelBalloonHint() { balloon_.CancelHint(); }

AppRecaption::AppRecaption(DeviceTable& devices, MainWindow& mainWindow, TrayIcon& tray)
    : devices_(devices), mainWindow_(mainWindow), tray_(tray) {}

void AppRecaption::RecaptionAll() {
  // Hundreds of key names in the menus and pages, in one layout.
  const KeyNameRun names;
  tray_.Recaption();
  // The callback is optional; without one the rest is still recaptioned.
  if (menus_) menus_();
  mainWindow_.Recaption();
  // The whole table is gone through, not just the current device, so that pages shown after a
  // later switch carry the new texts too.
  for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->RefreshPageTexts();
}

void AppRecaption::ShowCurrentPage() { mainWindow_.ShowPage(-1); }

void AppRecaption::ApplyUiFont(const QString& fontName, int charset) {
  // Starts from the window's present font, so only the family changes and the size and weight
  // stay.
  QFont font = mainWindow_.font();
  font.setFamily(fontName);
  mainWindow_.setFont(font);
  // The skin and the devices' pages are given the font separately. A window without a skin is
  // passed over, and the pages still get theirs.
  if (q905::Skin* skin = mainWindow_.Skin()) skin->SetFont(fontName, charset, true);
  for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->SetPagesFont(fontName, charset);
}

AppDeviceReactions::AppDeviceReactions(StartupState& start, MainWindow& mainWindow, TrayIcon& tray,
                                       ShellServices& shell)
    : start_(start), mainWindow_(mainWindow), tray_(tray), shell_(shell) {}

bool AppDeviceReactions::IsStarted() { return start_.started; }

void AppDeviceReactions::ShowPlainMessage(const QString& text) {
  // Written before the box opens, because critical returns only once the user has closed it; the
  // text is on the error stream meanwhile.
  std::fprintf(stderr, "q905: %s\n", text.toLocal8Bit().constData());
  QMessageBox::critical(nullptr, QStringLiteral("V-RWQ905"), text);
}

void AppDeviceReactions::SetTrayConnected(bool connected) { tray_.SetState(connected ? 1 : 0); }

bool AppDeviceReactions::SelectDevice(DeviceTable&, int index, bool force) {
  return mainWindow_.SelectDevice(index, force);
}

bool AppDeviceReactions::SelectNextDevice(DeviceTable&) { return mainWindow_.SelectNextDevice(); }

void AppDeviceReactions::RefreshDeviceCaptions() { mainWindow_.RefreshDeviceCaptions(); }

// With a tray, the first arrival opens the window and clears the flag, so a keyboard plugged in
// again later does not bring the window up.
void AppDeviceReactions::ShowMainWindowAtFirstDevice() {
  if (!start_.showAtFirstDevice) return;
  tray_.OpenMainWindow(true, false);
  // Without a tray the window is the only way in: it opens at every arrival.
  if (!start_.noTray) start_.showAtFirstDevice = false;
}

void AppDeviceReactions::CloseMainWindow() {
  // The windows over the main window have nothing left to edit either.
  shell_.CloseAllWindows(false);
  // The window is hidden and not destroyed, so the references held here stay valid and it can be
  // shown again.
  mainWindow_.hide();
}

void AppDeviceReactions::SetGameSwitching(bool on, bool remember) { shell_.State().SetGameSwitching(on, remember); }

void AppDeviceReactions::SendTickCount(DeviceTable&, int deviceIndex) { shell_.SendTickCount(deviceIndex); }

void AppDeviceReactions::RefreshLightSyncDevices(int deviceTypeMask) { shell_.RefreshLightSyncDevices(deviceTypeMask); }

}  // namespace q905
