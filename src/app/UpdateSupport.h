#pragma once
// The program's side of firmware updates: the built-in image source, the
// emulator's firmware when the keyboard is emulated, the update window with
// its hooks into the shell, and the opening of the window from the main
// window's update items.

#include "sys/Installed.h"
#include "update/FirmwareService.h"

#include <memory>
#include <optional>

namespace q905 {

class DeviceTable;
class TForm1;
class TFormUpdate;

struct ShellContext;

class UpdateSupport {
 public:
  UpdateSupport(DeviceTable& devices, bool emulated);
  ~UpdateSupport();
  UpdateSupport(const UpdateSupport&) = delete;
  UpdateSupport& operator=(const UpdateSupport&) = delete;

  // Creates the update window once the main window exists.
  void CreateWindow(TForm1& mainWindow);
  TFormUpdate* Window() const { return window_.get(); }
  void RecountOffers();
  // Lets CloseAllWindows close the update window (not while an update runs).
  void AddCancelTo(ShellContext& context);
  // From "Update Tool": the offers, or with none the file update of the
  // current keyboard when it is open. From "Update Button" (internal): the
  // built-in update of the current keyboard, started at once.
  void OpenFromMainWindow(bool internal);

 private:
  DeviceTable& devices_;
  InstalledFirmwareSource source_;
  ScopedInstall<BuiltInFirmwareSource> sourceInstall_{source_};
  EmulatedFirmware emulated_;
  std::optional<ScopedInstall<EmulatedFirmware>> emulatedInstall_;
  std::unique_ptr<TFormUpdate> window_;
  int badge_ = 0;
};

}  // namespace q905
