#pragma once
// The program's side of firmware updates: the update window with its hooks
// into the shell, and the opening of the window from the main window's
// update items.

#include "update/FirmwareService.h"

#include <memory>

namespace q905 {

class DeviceModel;
class DeviceTable;
class ShellServices;
class MainWindow;
class UpdateWindow;

class UpdateSupport {
 public:
  // Both outlive the update support.
  UpdateSupport(DeviceTable& devices, ShellServices& shell);
  ~UpdateSupport();
  UpdateSupport(const UpdateSupport&) = delete;
  UpdateSupport& operator=(const UpdateSupport&) = delete;

  // Creates the update window once the main window exists; CloseAllWindows
  // closes it (not while an update runs).
  void CreateWindow(MainWindow& mainWindow);
  UpdateWindow* Window() const { return window_.get(); }
  void RecountOffers();
  bool IsOffered(DeviceModel& device) const;
  // From "Update Tool": the offers, or with none the file update of the
  // current keyboard when it is open. From "Update Button" (internal): the
  // built-in update of the current keyboard, started at once.
  void OpenFromMainWindow(bool internal);

 private:
  DeviceTable& devices_;
  ShellServices& shell_;
  std::unique_ptr<UpdateWindow> window_;
  int badge_ = 0;
};

}  // namespace q905
