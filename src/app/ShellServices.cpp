/*
 * Carries out requests on the current device and on whichever windows have been set, and moves
 * profiles between a device and files. Window calls are passed on when the pointer is there and
 * otherwise dropped or answered with a fixed value. Export and import share one file dialog
 * helper, which counts the dialog as open in ShellState, remembers the folder and refuses files a
 * device calls its own. Import then brings the macro store and the main window up to date.
 */
#include "app/ShellServices.h"

#include "app/MainWindow.h"
#include "app/MessageBox.h"
#include "app/ShellState.h"
#include "device/DeviceTable.h"
#include "dialogs/SettingDialog.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/KeyAssignment.h"
#include "macro/MacroStore.h"
#include "sys/ExchangeFolder.h"
#include "sys/ExportPath.h"
#include "sys/Trace.h"
#include "sys/Paths.h"

#include <QFileDialog>

#include <optional>

namespace q905 {

ShellServices::ShellServices(DeviceTable& devices, ShellState& state) : devices_(devices), state_(state) {}

// All three pointers are replaced together, so a caller changing one window must pass the other
// two again. Passing null puts the services back to their fallback answers.
void ShellServices::SetWindows(MainWindow* mainWindow, MessageBox* messageBox, SettingDialog* settingDialog) {
  mainWindow_ = mainWindow;
  messageBox_ = messageBox;
  settingDialog_ = settingDialog;
}

void ShellServices::SetDialogOpeners(MacroWindowOpener macroWindow, TextDialogOpener textDialog) {
  openMacroWindow_ = std::move(macroWindow);
  openTextDialog_ = std::move(textDialog);
}

DeviceModel* ShellServices::CurrentDevice() const { return devices_.Current(); }

int ShellServices::ShowMessageBox(const QString& skinFile, const QString& message, const QString& title,
                                  const QString& message1) const {
  return messageBox_ ? messageBox_->ShowMessageBox(skinFile, message, title, message1) : 2;
}

// With mainToo only the main window is asked to close and the function returns; the cancels and
// the two dialogs are left to calls with false. The cancels run in the order AddWindowCancel was
// called, so the order of registration decides which window goes first.
void ShellServices::CloseAllWindows(bool mainToo) const {
  if (mainToo) {
    if (mainWindow_) mainWindow_->close();
    return;
  }
  // The windows opened last go first: a text dialog over the setting dialog.
  for (const std::function<void()>& cancel : windowCancels_)
    if (cancel) cancel();
  if (messageBox_ && messageBox_->IsShowing()) messageBox_->hide();
  if (settingDialog_ && settingDialog_->IsShowing()) settingDialog_->hide();
}

void ShellServices::RefreshProfileSelector() const {
  if (mainWindow_) mainWindow_->RefreshProfileSelector();
}

void ShellServices::RefreshLightSyncDevices(int deviceTypeMask) const {
  if (settingDialog_) settingDialog_->RefreshLightSyncDevices(deviceTypeMask, true);
}

// The reports go out before the light-sync tick is restarted; without a restart callback only the
// reports are sent.
void ShellServices::SendTickCount(int deviceIndex) const {
  devices_.SendTickReports(deviceIndex);
  if (restartLightSync_) restartLightSync_();
}

namespace {

// One device that knows the file as its own is enough to refuse it, whichever device is current.
// An empty table gives true.
bool EveryDeviceCallsItForeign(const DeviceTable& devices, const QString& path) {
  for (int i = 0; i < devices.Count(); ++i)
    if (!devices.Get(i)->IsForeignFile(path)) return false;
  return true;
}

// The profile file the user picks in the file dialog, or none when the
// dialog was cancelled or a device calls the file its own.
std::optional<QString> ChooseProfileFile(const DeviceTable& devices, ShellState& state, QWidget* parent,
                                         DeviceModel& device, bool save, const QString& suggestedName) {
  const QString extension = device.Info().profileExtension;
  QFileDialog dialog(parent);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The extension carries its leading dot, which the suffix must not have: ".abc" gives the suffix
  // "abc" and the filter "*.abc".
  if (save)
    dialog.setDefaultSuffix(extension.mid(1));
  else
    dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QStringLiteral("%1 (*%2)").arg(device.Info().profileDescription, extension));
  dialog.setDirectory(ExchangeStartFolder());
  if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName + extension);
  bool chosen = false;
  {
    // The scope ends with the dialog, so it no longer counts as open when the folder is saved or a
    // message box follows.
    const DialogScope open(state);
    chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  }
  if (!chosen) return std::nullopt;
  const QString path = dialog.selectedFiles().first();
  // A folder that cannot be remembered is only traced, and the chosen file is still used. This
  // runs before the check below, so it also happens for a file that is then refused.
  if (!RememberExchangeFolder(path)) TraceEvent(lcShell(), QStringLiteral("the last folder used could not be kept"));
  if (!EveryDeviceCallsItForeign(devices, path)) return std::nullopt;
  return path;
}

}  // namespace

void ShellServices::ExportProfile(int profile) {
  DeviceModel* device = CurrentDevice();
  if (!device) return;
  Utf16Field ignored;
  ProfileRecord* record = device->GetProfileRecord(profile, ignored);
  const std::optional<QString> path =
      ChooseProfileFile(devices_, state_, mainWindow_, *device, true, record ? record->Name() : QString());
  if (!path) return;
  const ExportDestination destination = ResolveExportDestination(*path, GetConfigPath());
  // A destination error skips the transfer, because the second operand is not evaluated. The
  // message then gives that error; a failed transfer names the path the user picked.
  if (!destination.error.isEmpty() || !device->TransferProfileFile(false, profile, destination.path))
    ShowMessageBox(QStringLiteral("skin_message_hint.ini"),
                   destination.error.isEmpty()
                       ? QStringLiteral("The profile could not be written to %1.").arg(*path)
                       : QStringLiteral("The profile was not exported: %1.").arg(destination.error),
                   device->Info().name, QString());
}

void ShellServices::ImportProfile(int profile) {
  DeviceModel* device = CurrentDevice();
  if (!device) return;
  const std::optional<QString> path = ChooseProfileFile(devices_, state_, mainWindow_, *device, false, QString());
  if (!path || !device->TransferProfileFile(true, profile, *path)) return;
  // The cast gives null for a device that is not a KeyboardDevice, which skips the macro work. The
  // store is saved last so that it includes what registering the imported profile's macros
  // changed.
  if (auto* keyboard = dynamic_cast<KeyboardDevice*>(device)) {
    MacroStore& store = keyboard->Macros();
    store.LoadMacroStore(true);
    RegisterImportedProfileMacros(keyboard->Model().Profile(profile), store);
    store.SaveMacroStore();
  }
  // Selects the device's current selection again, which need not be the profile just imported.
  if (mainWindow_) mainWindow_->SelectProfile(device->Selection.current, -1);
}

}  // namespace q905
