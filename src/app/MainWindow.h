#pragma once
// The main window: a frameless window whose face is the skin
// "skin_main.ini". It frames the current device's pages (device selection,
// page tabs, profile and mode selectors, the OK/APPLY/CANCEL/RESET/IMPORT/
// EXPORT buttons, version captions, language, update and light-sync
// buttons) and hosts the pages the device objects build into it.

#include "device/DeviceModel.h"
#include "keyboard/pages/WidgetPageHost.h"
#include "skin/Skin.h"
#include "skin/widget/SkinSurface.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace q905 {

class DeviceTable;
class ShellState;
class DeviceModel;
struct StartupState;

// What the main window asks of the rest of the program; empty hooks do nothing.
struct MainWindowHooks {
  // Every close of the window (the tray decides between hiding and quitting);
  // true when the window may really close.
  std::function<bool()> formClose;
  std::function<int(const QString& skinFile, const QString& message, const QString& title, const QString& message1)>
      messageBox;
  // Services whose windows come later; each says whether it did something.
  std::function<void(int profile)> exportProfile;
  std::function<void(int profile)> importProfile;
  std::function<void(const QRect& rect)> openProfileManager;
  std::function<void()> openLightSync;
  std::function<void(bool fromUpdateButton)> openUpdateWindow;
  // Whether the device is offered its built-in firmware.
  std::function<bool(DeviceModel& device)> firmwareOffered;
  std::function<void()> afterLanguageSwitch;
  std::function<void(int deviceIndex)> sendTickCount;
  // After the changes were applied: tells the user of files that could not be written.
  std::function<void()> afterApply;
};

class MainWindow : public QWidget, public WidgetPageHost {
  Q_OBJECT
 public:
  MainWindow(DeviceTable& devices, ShellState& shell, const StartupState& start, MainWindowHooks hooks);
  ~MainWindow() override;

  // Builds the window from its skin; false without the skin or when a
  // device cannot build its pages.
  bool BuildMainWindow(const QString& skinsFolder);
  // Starts reading the pictures the window's first show needs (its own, the
  // current device's page and what shows with it) on worker threads.
  void PrepareFirstShow();
  void ReleaseSkins();
  q905::Skin* Skin() const { return skin_.get(); }
  SkinSurface* Surface() const { return surface_; }

  bool SelectDevice(int index, bool force);
  bool SelectNextDevice();
  bool SelectPreviousDevice();
  // -1: the device's requested page, else its active page.
  void ShowPage(int page);
  // -1: the device's current profile / the current device.
  void SelectProfile(int profile, int deviceIndex);
  void RefreshDeviceCaptions();
  void RefreshProfileSelector();
  void RefreshModeSelector(DeviceModel& device);
  void RefreshPageTabs();
  // Every text of the frame again, after a language switch.
  void Recaption();
  void SetUpdateBadge(int count);
  int UpdateBadge() const { return updateBadge_; }
  void RefreshUpdateToolButton();

  // The private messages, queued inside the process.
  void PostSelectProfileAndApply(int deviceIndex, int profile);
  void RestartLedTimers();

  // PageHost: the pages start at the skin's "Page Pos".
  int PageLeft() const override { return pageOrigin_.x; }
  int PageTop() const override { return pageOrigin_.y; }
  QWidget* PageWindow() override { return this; }

  // The main window's skin item click handler.
  void OnItemClick(SkinItem* item);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void DressItems();
  void ApplyAll(bool close);
  void PopupAtItem(QMenu& menu, const QString& itemName, const std::function<void(int)>& choice);
  void OpenLanguageMenu();
  void OpenProfileMenu();
  void OpenDeviceMenu();
  void OpenModeMenu();
  void ResetDefault();
  QString PageCaptionText(int page) const;
  int CountUsable(bool needSettings) const;

  DeviceTable& devices_;
  ShellState& shell_;
  const StartupState& start_;
  MainWindowHooks hooks_;
  QString skinsFolder_;
  SkinSurface* surface_;  // owned by this window
  std::unique_ptr<q905::Skin> skin_;
  std::array<SkinItem*, kPageSlotCount> pageTabs_{};
  IntPoint pageOrigin_;
  QMenu deviceMenu_;
  QMenu profileMenu_;
  QMenu modeMenu_;
  QMenu languageMenu_;
  int updateBadge_ = 0;
};

}  // namespace q905
