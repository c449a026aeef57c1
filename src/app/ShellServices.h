#pragma once
// The shell services: what device pages, dialogs and windows ask of the
// program instead of touching the main window. The composition root makes
// one and hands it to those that use it; a window it was not given (a test
// without it) makes a service answer "not available" (none, false, -1, 2).

#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace q905 {

class DeviceTable;
class ShellState;
class DeviceModel;
class MainWindow;
class SettingDialog;
class MessageBox;
struct ActionImage;
struct LightSyncRecord;
struct MacroRecord;

// The macro window (skin file, mode 0..4, record in and out) and the
// setting dialog's text entry (skin file, current text, title, prompt,
// note; the confirmed text out); both answer 1 when confirmed.
using MacroWindowOpener = std::function<int(const QString& skinFile, int mode, MacroRecord& record)>;
using TextDialogOpener = std::function<int(const QString& skinFile, const QString& text, const QString& title,
                                           const QString& prompt, const QString& note, QString& result)>;

class ShellServices {
 public:
  // Both outlive the services.
  ShellServices(DeviceTable& devices, ShellState& state);
  ShellServices(const ShellServices&) = delete;
  ShellServices& operator=(const ShellServices&) = delete;

  // The windows, once the root has made them; the root clears them before they go.
  void SetWindows(MainWindow* mainWindow, MessageBox* messageBox, SettingDialog* settingDialog);
  void SetDialogOpeners(MacroWindowOpener macroWindow, TextDialogOpener textDialog);
  // The Cancel of a window that CloseAllWindows closes besides the message
  // box and the setting dialog (macro window, text dialog, update window);
  // it does nothing when its window is not open.
  void AddWindowCancel(std::function<void()> cancel) { windowCancels_.push_back(std::move(cancel)); }
  // Called by SendTickCount: the light-sync tick starts again.
  void SetLightSyncRestart(std::function<void()> restart) { restartLightSync_ = std::move(restart); }

  DeviceTable& Devices() const { return devices_; }
  ShellState& State() const { return state_; }
  DeviceModel* CurrentDevice() const;

  int ShowMessageBox(const QString& skinFile, const QString& message, const QString& title,
                     const QString& message1) const;
  // The main window, or the message box and the setting dialog.
  void CloseAllWindows(bool mainToo) const;
  void RefreshProfileSelector() const;
  // Every chosen device (-1: all) sends its tick report.
  void SendTickCount(int deviceIndex) const;
  // The light-sync dialog's list of device types.
  void RefreshLightSyncDevices(int deviceTypeMask) const;

  // Profiles of the current device.
  void ExportProfile(int profile);
  void ImportProfile(int profile);
  // The game profile manager: mode 0 opens the dialog on the current device's
  // names and paths, 1 applies the area, -1 reloads it; the selected profile, or
  // -1 when the dialog was cancelled.
  int OpenProfileManager(int mode, const QRect& rect);

  // Key assignments: the choice of an assignment menu entry (by item name)
  // for key k of the current device's current profile; the entries that ask
  // first open their dialog.
  bool EditKeyAssignment(const char* itemName, int key, const ActionImage& image);
  const MacroWindowOpener& OpenMacroWindow() const { return openMacroWindow_; }
  const TextDialogOpener& OpenTextDialog() const { return openTextDialog_; }

 private:
  DeviceTable& devices_;
  ShellState& state_;
  MainWindow* mainWindow_ = nullptr;
  MessageBox* messageBox_ = nullptr;
  SettingDialog* settingDialog_ = nullptr;
  std::function<void()> restartLightSync_;
  MacroWindowOpener openMacroWindow_;
  TextDialogOpener openTextDialog_;
  std::vector<std::function<void()>> windowCancels_;
};

}  // namespace q905
