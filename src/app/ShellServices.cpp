#include "app/ShellServices.h"

#include "app/MainWindow.h"
#include "app/MessageBox.h"
#include "app/ShellContext.h"
#include "app/ShellDialogs.h"
#include "app/ShellState.h"
#include "app/StartupState.h"
#include "app/Tray.h"
#include "device/DeviceTable.h"
#include "dialogs/SettingDialog.h"
#include "device/FirmwareUpdateState.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/KeyAssignment.h"
#include "macro/MacroStore.h"
#include "sys/ExchangeFolder.h"
#include "sys/ExportPath.h"
#include "sys/Paths.h"
#include "sys/Trace.h"
#include "text/Texts.h"

#include <QFileDialog>

#include <cstring>
#include <optional>

namespace q905 {
namespace {

ShellContext& Context() {
  static ShellContext none;
  return Installed<ShellContext>::GetOr(none);
}

DeviceTable* Devices() { return Context().devices; }

}  // namespace

int GetDeviceCount() { return Devices() ? Devices()->Count() : 0; }

TClassDevice* GetDevice(int index) { return Devices() ? Devices()->Get(index) : nullptr; }

TClassDevice* GetCurrentDevice() { return Devices() ? Devices()->Current() : nullptr; }

void PostKeyAction(uint8_t action, TClassDevice& device) {
  DeviceTable* devices = Devices();
  if (!devices) return;
  const int index = devices->IndexOf(&device);
  if (index < 0) return;
  if (Context().postKeyAction) Context().postKeyAction(uint32_t(action) + uint32_t(index) * 256);
}

void SetBusy(bool idle) {
  if (ShellState* state = Context().state) state->SetBusy(idle);
}
bool IsIdle() { return !Context().state || Context().state->IsIdle(); }
void MarkDialogOpen(bool open) {
  if (ShellState* state = Context().state) state->MarkDialogOpen(open);
}
bool IsDialogOpen() { return Context().state && Context().state->IsDialogOpen(); }
void MarkItemHandler(bool running) {
  if (ShellState* state = Context().state) state->MarkItemHandler(running);
}
bool IsItemHandlerRunning() { return Context().state && Context().state->IsItemHandlerRunning(); }
bool IsDemoBuild() { return Context().start && Context().start->demo; }
bool IsBetaBuild() { return Context().start && Context().start->beta; }

void SetGameSwitching(bool on, bool remember) {
  if (ShellState* state = Context().state) state->SetGameSwitching(on, remember);
}
bool GameSwitchingWanted() { return Context().state && Context().state->GameSwitchingWanted(); }
bool GameSwitchingActive() { return Context().state && Context().state->GameSwitchingActive(); }

int ShowMessageBox(const QString& skinFile, const QString& message, const QString& title, const QString& message1) {
  TFormHint* box = Context().messageBox;
  return box ? box->ShowMessageBox(skinFile, message, title, message1) : 2;
}

void CloseAllWindows(bool mainToo) {
  ShellContext& context = Context();
  if (mainToo) {
    if (context.mainWindow) context.mainWindow->close();
    return;
  }
  // The windows opened last go first: a text dialog over the setting dialog.
  for (const std::function<void()>& cancel : context.cancelWindows)
    if (cancel) cancel();
  if (context.messageBox && context.messageBox->IsShowing()) context.messageBox->hide();
  if (context.settingDialog && context.settingDialog->IsShowing()) context.settingDialog->hide();
}

QString GetSkinsPath() { return GetSkinsFolder(); }

QRect GetMainWindowBounds() { return Context().mainWindow ? Context().mainWindow->frameGeometry() : QRect(); }

bool IsMainWindowVisible() { return Context().mainWindow && Context().mainWindow->isVisible(); }

void RefreshProfileSelector() {
  if (TForm1* window = Context().mainWindow) window->RefreshProfileSelector();
}

void RefreshModeSelector(TClassDevice& device) {
  if (TForm1* window = Context().mainWindow) window->RefreshModeSelector(device);
}

void SetUpdateBadge(int count) {
  if (TForm1* window = Context().mainWindow) window->SetUpdateBadge(count);
}

void SendTickCount(int deviceIndex) {
  if (DeviceTable* devices = Devices()) devices->SendTickReports(deviceIndex);
  if (Context().restartLightSyncTimer) Context().restartLightSyncTimer();
}

namespace {

bool EveryDeviceCallsItForeign(const QString& path) {
  for (int i = 0; i < GetDeviceCount(); ++i)
    if (!GetDevice(i)->IsForeignFile(path)) return false;
  return true;
}

// The profile file the user picks in the file dialog, or none when the
// dialog was cancelled or a device calls the file its own.
std::optional<QString> ChooseProfileFile(TClassDevice& device, bool save, const QString& suggestedName) {
  const QString extension = device.GetProfileFileExtension();
  QFileDialog dialog(Context().mainWindow);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save)
    dialog.setDefaultSuffix(extension.mid(1));
  else
    dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QStringLiteral("%1 (*%2)").arg(device.GetProfileFileDescription(), extension));
  dialog.setDirectory(ExchangeStartFolder());
  if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName + extension);
  MarkDialogOpen(true);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  MarkDialogOpen(false);
  if (!chosen) return std::nullopt;
  const QString path = dialog.selectedFiles().first();
  if (!RememberExchangeFolder(path)) TraceDeviceEvent(QStringLiteral("the last folder used could not be kept"));
  if (!EveryDeviceCallsItForeign(path)) return std::nullopt;
  return path;
}

}  // namespace

void ExportProfile(int profile) {
  TClassDevice* device = GetCurrentDevice();
  if (!device) return;
  Utf16Field ignored;
  ProfileRecord* record = device->GetProfileRecord(profile, ignored);
  const std::optional<QString> path = ChooseProfileFile(*device, true, record ? record->Name() : QString());
  if (!path) return;
  const ExportDestination destination = ResolveExportDestination(*path, GetConfigPath());
  if (!destination.error.isEmpty() || !device->TransferProfileFile(false, profile, destination.path))
    ShowMessageBox(QStringLiteral("skin_message_hint.ini"),
                   destination.error.isEmpty() ? QStringLiteral("The profile could not be written to %1.").arg(*path)
                                               : QStringLiteral("The profile was not exported: %1.").arg(destination.error),
                   device->GetDeviceName(), QString());
}

void ImportProfile(int profile) {
  TClassDevice* device = GetCurrentDevice();
  if (!device) return;
  const std::optional<QString> path = ChooseProfileFile(*device, false, QString());
  if (!path || !device->TransferProfileFile(true, profile, *path)) return;
  if (auto* keyboard = dynamic_cast<KeyboardDevice*>(device)) {
    MacroStore& store = keyboard->Macros();
    store.LoadMacroStore(true);
    RegisterImportedProfileMacros(keyboard->Model().Profile(profile), store);
    store.SaveMacroStore();
  }
  if (TForm1* window = Context().mainWindow) window->SelectProfile(device->CurrentProfile, -1);
}

bool EditKeyAssignment(const char* itemName, int key, const ActionImage& image) {
  TClassDevice* device = GetCurrentDevice();
  if (!device || key < 0) return false;
  MacroRecord* record = device->GetKeyRecord(key, -1);
  if (const std::optional<bool> dialog = EditKeyAssignmentInDialog(*device, itemName, key, image, record))
    return *dialog;
  if (!record) return false;
  record->image = image;
  return true;
}

void BindProgressDisplay(TSkin* skin, const QString& statusItem, const QString& progressItem) {
  if (ShellState* state = Context().state) state->progress = {skin, statusItem, progressItem};
}

void UnbindProgressDisplay() {
  if (ShellState* state = Context().state) state->progress = {};
}

namespace {
const ProgressDisplay* BoundProgress() {
  ShellState* state = Context().state;
  return state && state->progress.skin ? &state->progress : nullptr;
}
}  // namespace

void SetProgress(int minimum, int maximum, int position) {
  if (const ProgressDisplay* p = BoundProgress()) p->skin->SetProgressRange(p->progressItem, minimum, maximum, position);
}

void SetProgressPosition(int position) {
  if (const ProgressDisplay* p = BoundProgress()) p->skin->SetProgressValue(p->progressItem, position);
}

void CompleteProgress() {
  if (const ProgressDisplay* p = BoundProgress())
    if (TSkinButton* item = p->skin->FindItem(p->progressItem)) p->skin->SetProgressValue(p->progressItem, item->ProgressMax);
}

void ShowProgressStatus(int textIndex) {
  if (const ProgressDisplay* p = BoundProgress()) p->skin->SetItemCaption(p->statusItem, GetText(textIndex));
}

bool IsFirmwareUpdating() { return GetFirmwareUpdateState().updateInProgress; }
bool IsTransferActive() { return GetFirmwareUpdateState().transferActive; }
void SetTransferActive(bool active) { GetFirmwareUpdateState().transferActive = active; }
TClassDevice* GetUpdatingDevice() { return GetFirmwareUpdateState().updatingDevice; }

}  // namespace q905
