#include "update/window/DeviceFirmwareUpdate.h"

#include "device/DeviceModel.h"
#include "device/FirmwareUpdateState.h"
#include "skin/Skin.h"
#include "sys/Trace.h"
#include "text/Texts.h"
#include "update/FirmwareService.h"

#include <QLineEdit>
#include <QPointer>

namespace q905 {

SkinFirmwareProgress::SkinFirmwareProgress(q905::Skin* skin, QString statusItem, QString progressItem)
    : skin_(skin), statusItem_(std::move(statusItem)), progressItem_(std::move(progressItem)) {}

void SkinFirmwareProgress::SetProgress(int minimum, int maximum, int position) {
  // Kept for CompleteProgress, which is given no range of its own.
  maximum_ = maximum;
  if (skin_) skin_->SetProgressRange(progressItem_, minimum, maximum, position);
}

void SkinFirmwareProgress::SetProgressPosition(int position) {
  if (skin_) skin_->SetProgressValue(progressItem_, position);
}

void SkinFirmwareProgress::CompleteProgress() {
  if (skin_ && skin_->FindItem(progressItem_)) skin_->SetProgressValue(progressItem_, maximum_);
}

void SkinFirmwareProgress::ShowStatus(TextId status) { ShowLine(GetText(status)); }

void SkinFirmwareProgress::ShowLine(const QString& text) {
  if (skin_) skin_->SetItemCaption(statusItem_, text);
}

int UpdateDeviceFirmware(DeviceModel& device, const BuiltInImage* builtIn, QLineEdit* edit, q905::Skin* skin,
                         bool interactive, QString progressItem, QString statusItem, const FirmwareShellHooks& hooks) {
  FirmwareUpdateState& state = GetFirmwareUpdateState();
  state.updatingDevice = &device;
  if (!skin) {
    progressItem.clear();
    statusItem.clear();
  }
  if (statusItem.isEmpty()) statusItem = QStringLiteral("Update FW State Caption");
  if (progressItem.isEmpty()) progressItem = QStringLiteral("Update FW ProgressBar");
  QPointer<QLineEdit> field(edit);
  if (field) field->setEnabled(false);

  const QString filter = device.Info().firmwareDescription + QLatin1Char('|') + device.Info().firmwarePattern;
  QString file;
  if (builtIn)
    file = builtIn->fileName;
  else if (hooks.chooseFile)
    file = hooks.chooseFile(filter);
  if (file.isEmpty()) {
    if (field) field->setEnabled(true);
    state.updatingDevice = nullptr;
    return -1;
  }

  FirmwareImage image;
  const FirmwareFileVerdict verdict =
      builtIn ? LoadBuiltInFirmwareFor(device, *builtIn, image) : LoadFirmwareFileFor(device, image, file);
  int result = verdict.accepted ? 0 : 1;

  if (field) {
    const QString version = VersionText(static_cast<uint16_t>(verdict.version));
    field->setText(builtIn && interactive ? device.Info().name + QStringLiteral("(V: %1)").arg(version) : file);
    field->setCursorPosition(field->text().size());
  }

  bool declined = false;
  if (result == 0 && !(builtIn && !interactive)) {
    const QString message = GetText(TextId::FirmwareConfirm) +
                            QStringLiteral("\n\n(FW: %1)").arg(VersionText(static_cast<uint16_t>(verdict.version)));
    const int answer =
        hooks.messageBox ? hooks.messageBox(QStringLiteral("skin_message.ini"), message, device.Info().name, QString())
                         : 2;
    if (answer != 1) {
      result = 1;
      declined = true;
    }
  }
  if (result == 0) {
    const bool disableMain = !(hooks.dialogOpen && hooks.dialogOpen());
    if (disableMain && hooks.enableMainWindow) hooks.enableMainWindow(false);
    SkinFirmwareProgress progress(skin, statusItem, progressItem);
    if (hooks.writing) hooks.writing(true);
    const FirmwareRunResult run = RunFirmwareUpdate(device, image, progress);
    if (hooks.writing) hooks.writing(false);
    if (disableMain && hooks.enableMainWindow) hooks.enableMainWindow(true);
    if (!run.started) {
      progress.ShowLine(run.refusal);
      if (hooks.messageBox)
        hooks.messageBox(QStringLiteral("skin_message_hint.ini"), run.refusal, device.Info().name, QString());
      result = 1;
      declined = true;
    }
  } else if (!declined) {
    TraceEvent(
        lcUpdate(),
        QStringLiteral("firmware: %1 refused (%2): %3").arg(file, verdict.reason, GetText(TextId::FirmwareFileError)));
    // The reason, as q905ctl's firmware check gives it, on a second line.
    if (hooks.messageBox)
      hooks.messageBox(QStringLiteral("skin_message_hint.ini"), GetText(TextId::FirmwareFileError), device.Info().name,
                       verdict.reason);
  }

  if (field) {
    field->setEnabled(true);
    field->setFocus();
    field->setCursorPosition(field->text().size());
  }
  state.updatingDevice = nullptr;
  return result;
}

}  // namespace q905
