/*
 * Adapters that let lower layers reach the windows, the tray, the captions and the device table
 * through interfaces. Each one overrides its interface and keeps references to the objects it
 * works on, so those objects must outlive it. What the adapters hold by value is the balloon hint
 * and two callbacks, which are filled in after construction and are empty until then.
 */
#pragma once
// The program's side of the seams the lower layers declare, one class per
// concern: the keyboard pages' window state (KeyboardUi), the skin engine's
// shell services (SkinShell), re-captioning (TextShell) and the reactions
// to devices arriving and leaving (DeviceReactions, DeviceShell).

#include "controls/BalloonHint.h"
#include "device/DeviceShell.h"
#include "keyboard/KeyboardUi.h"
#include "session/DeviceReactions.h"
#include "skin/SkinShell.h"
#include "text/TextShell.h"

#include <functional>

namespace q905 {

class DeviceTable;
class KeyActions;
class ShellServices;
class ShellState;
class MainWindow;
class TrayIcon;
struct StartupState;

// The references are bound once in the constructor and cannot be pointed elsewhere, so a new main
// window or device table needs a new adapter.
class AppKeyboardUi final : public KeyboardUi {
 public:
  AppKeyboardUi(DeviceTable& devices, ShellState& shell, MainWindow& mainWindow, KeyActions& keyActions);
  void EnterBusy() override;
  void LeaveBusy() override;
  void PostKeyAction(uint8_t action, DeviceModel& device) override;
  void RefreshModeSelector() override;
  void RefreshSettingDisplays() override;
  void RefreshPages() override;
  KeyboardView* View() override;
  bool IsCurrentDevice(const DeviceModel& device) override;
  bool IsMainWindowVisible() override;
  bool IsMainWindowNormal() override;
  bool IsMainWindowForeground() override;
  bool IsPopupMenuOpen() override;
  bool IsModalDialogOpen() override;
  bool IsIdle() override;
  bool IsLeftButtonDown() override;

 private:
  DeviceTable& devices_;
  ShellState& shell_;
  MainWindow& mainWindow_;
  KeyActions& keyActions_;
};

class AppSkinShell final : public SkinShell {
 public:
  AppSkinShell(ShellState& shell, MainWindow& mainWindow);
  void MarkItemHandler(bool running) override;
  QString MainFontName() const override;
  void PostWindowMoved(QObject* owner) override;
  bool BalloonHintShowing() const override;
  void ShowBalloonHint(QObject* owner, int x, int y, const QString& header, bool below) override;
  void CancelBalloonHint() override;

 private:
  ShellState& shell_;
  MainWindow& mainWindow_;
  // Created and destroyed with this shell. BalloonHintShowing is const, so it can ask the balloon
  // only through const methods.
  BalloonHint balloon_;
};

class AppRecaption final : public TextShell {
 public:
  AppRecaption(DeviceTable& devices, MainWindow& mainWindow, TrayIcon& tray);
  // The shell's menus re-captioned with the rest.
  void SetMenuRecaption(std::function<void()> recaption) { menus_ = std::move(recaption); }
  void RecaptionAll() override;
  void ShowCurrentPage() override;
  void ApplyUiFont(const QString& fontName, int charset) override;

 private:
  DeviceTable& devices_;
  MainWindow& mainWindow_;
  TrayIcon& tray_;
  // Empty until SetMenuRecaption is called, and a second call replaces the first. Calling an empty
  // std::function throws.
  std::function<void()> menus_;
};

// The program's reactions to keyboards arriving and leaving, and what a
// device object reports to it.
class AppDeviceReactions final : public DeviceReactions, public DeviceShell {
 public:
  AppDeviceReactions(StartupState& start, MainWindow& mainWindow, TrayIcon& tray, ShellServices& shell);
  bool IsStarted() override;
  void ShowPlainMessage(const QString& text) override;
  void SetTrayConnected(bool connected) override;
  // The table comes in with the call because this class keeps no reference to one, unlike
  // AppKeyboardUi and AppRecaption.
  bool SelectDevice(DeviceTable& table, int index, bool force) override;
  bool SelectNextDevice(DeviceTable& table) override;
  void RefreshDeviceCaptions() override;
  void ShowMainWindowAtFirstDevice() override;
  void CloseMainWindow() override;
  void SetGameSwitching(bool on, bool remember) override;
  void SendTickCount(DeviceTable& table, int deviceIndex) override;
  // Does nothing until the callback is set; without the test an empty std::function would throw.
  void RecountFirmwareOffers() override {
    if (recountFirmwareOffers) recountFirmwareOffers();
  }
  // Assigned directly, without a setter; a new assignment replaces the earlier callback.
  std::function<void()> recountFirmwareOffers;
  void RefreshLightSyncDevices(int deviceTypeMask) override;

 private:
  // A reference rather than a copy, so start-up flags that change after construction are seen
  // here.
  StartupState& start_;
  MainWindow& mainWindow_;
  TrayIcon& tray_;
  ShellServices& shell_;
};

}  // namespace q905
