#pragma once
// The shell's firmware update service for one device: choose the image
// (built-in or a HEX file from the open dialog), judge it, ask, and run the
// transfer with its progress on a skin's progress and status items.

#include "update/FirmwareTransfer.h"

#include <QString>

#include <functional>

class QLineEdit;

namespace q905 {

class DeviceModel;
class Skin;
struct BuiltInImage;

// What the service needs of the shell. Empty hooks do nothing (no box is
// shown: a question counts as declined; no file is chosen).
struct FirmwareShellHooks {
  std::function<int(const QString& skinFile, const QString& message, const QString& title, const QString& message1)>
      messageBox;
  // The firmware open dialog with the filter "description|pattern"; empty when cancelled.
  std::function<QString(const QString& filter)> chooseFile;
  std::function<bool()> dialogOpen;
  std::function<void(bool enabled)> enableMainWindow;
  // True as the image starts being written to the keyboard, false when the
  // writing ended; the update window shows its "do not power off" warning
  // only in between.
  std::function<void(bool writing)> writing;
};

// Reports the transfer on a skin's progress item and status caption.
class SkinFirmwareProgress : public FirmwareProgress {
 public:
  SkinFirmwareProgress(Skin* skin, QString statusItem, QString progressItem);
  void SetProgress(int minimum, int maximum, int position) override;
  void SetProgressPosition(int position) override;
  void CompleteProgress() override;
  void ShowStatus(TextId status) override;
  void ShowLine(const QString& text);

 private:
  Skin* skin_;
  QString statusItem_;
  QString progressItem_;
  int maximum_ = 100;
};

// Sends the built-in image, or without one (nullptr) a HEX file the user
// chooses. -1 when nothing was done, 0 when the update ran, 1 when the file
// was rejected, the user declined or the transfer was refused.
int UpdateDeviceFirmware(DeviceModel& device, const BuiltInImage* builtIn, QLineEdit* edit, Skin* skin,
                         bool interactive, QString progressItem, QString statusItem, const FirmwareShellHooks& hooks);

}  // namespace q905
