#pragma once
// What the shell services act on: the objects the composition root created,
// installed as Installed<ShellContext> for the program's run. Pointers that
// are null (a window not made yet, a test without it) make the services that
// need them answer "not available".

#include "sys/Installed.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace q905 {

class DeviceTable;
class ShellState;
class TForm1;
class TFormEdit;
class TFormHint;
class TrayIcon;
struct FirmwareUpdateState;
struct MacroRecord;
struct StartupState;

struct ShellContext {
  DeviceTable* devices = nullptr;
  ShellState* state = nullptr;
  StartupState* start = nullptr;
  FirmwareUpdateState* firmware = nullptr;
  TForm1* mainWindow = nullptr;
  TFormHint* messageBox = nullptr;
  TFormEdit* settingDialog = nullptr;
  TrayIcon* tray = nullptr;
  // The queued key action (message 1138): action byte + device index x 256.
  std::function<void(uint32_t)> postKeyAction;
  // SendTickCount also restarts the light-sync tick.
  std::function<void()> restartLightSyncTimer;
  // The macro window (skin file, mode 0..4, record in and out) and the
  // setting dialog's text entry (skin file, current text, title, prompt,
  // note; the confirmed text out); both answer 1 when confirmed.
  std::function<int(const QString& skinFile, int mode, MacroRecord& record)> openMacroWindow;
  std::function<int(const QString& skinFile, const QString& text, const QString& title, const QString& prompt,
                    const QString& note, QString& result)>
      openTextDialog;
  // The Cancel of each window that CloseAllWindows closes besides the
  // message box and the setting dialog (macro window, text dialog, update
  // window); each does nothing when its window is not open.
  std::vector<std::function<void()>> cancelWindows;
};

}  // namespace q905
