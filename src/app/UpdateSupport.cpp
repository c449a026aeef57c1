#include "app/UpdateSupport.h"

#include "app/MainWindow.h"
#include "app/ShellServices.h"
#include "app/ShellState.h"
#include "device/DeviceModel.h"
#include "device/DeviceTable.h"
#include "update/window/UpdateWindow.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace q905 {
namespace {

// "description|pattern" as a file dialog filter; the pattern stands for the
// name without its extension, which either case may end.
QString DialogFilter(const QString& filter) {
  // With "Q905|Q905_V*" the first filter becomes "Q905 (Q905_V*.hex Q905_V*.HEX)". A further '|'
  // would stay in the pattern, since the second section runs to the end of the text.
  const QString description = filter.section(QLatin1Char('|'), 0, 0);
  const QString pattern = filter.section(QLatin1Char('|'), 1);
  return QStringLiteral("%1 (%2.hex %2.HEX);;Intel HEX (*.hex *.HEX)").arg(description, pattern);
}

}  // namespace

UpdateSupport::UpdateSupport(DeviceTable& devices, ShellServices& shell) : devices_(devices), shell_(shell) {}

// Defined here because the header only declares TFormUpdate, and deleting it through the
// unique_ptr needs the full type. Members go in reverse order, so the window is gone before the
// firmware sources are.
UpdateSupport::~UpdateSupport() = default;

void UpdateSupport::CreateWindow(MainWindow& mainWindow) {
  UpdateWindowHooks hooks;
  ShellServices& shell = shell_;
  ShellState& state = shell.State();
  hooks.firmware.messageBox = [&shell](const QString& skin, const QString& message, const QString& title,
                                       const QString& message1) {
    return shell.ShowMessageBox(skin, message, title, message1);
  };
  hooks.firmware.chooseFile = [&state, &mainWindow](const QString& filter) {
    const DialogScope open(state);
    // Qt's own dialog, which needs no desktop portal or platform theme; on
    // the main window, and wide enough for the long name filter.
    QFileDialog dialog(&mainWindow, QString(), QString(), DialogFilter(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const int filterWidth = dialog.fontMetrics().horizontalAdvance(dialog.nameFilters().value(0));
    dialog.resize(std::max(dialog.sizeHint().width(), filterWidth + 260), dialog.sizeHint().height() + 80);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    return chosen ? dialog.selectedFiles().constFirst() : QString();
  };
  hooks.firmware.dialogOpen = [&state] { return state.IsDialogOpen(); };
  hooks.firmware.enableMainWindow = [&mainWindow](bool enabled) { mainWindow.setEnabled(enabled); };
  hooks.setUpdateBadge = [this, &mainWindow](int count) {
    badge_ = count;
    mainWindow.SetUpdateBadge(count);
  };
  hooks.setGameSwitching = [&state](bool on) { state.SetGameSwitching(on, false); };
  hooks.markItemHandler = [&state](bool running) { state.MarkItemHandler(running); };
  hooks.mainWindowRect = [&mainWindow] { return mainWindow.isVisible() ? mainWindow.frameGeometry() : QRect(); };
  hooks.openPath = [](const QString& path) {
    if (!path.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  };
  window_ = std::make_unique<UpdateWindow>(devices_, std::move(hooks));
  // Its three recounts follow the start-up's own.
  window_->StartRetryTimer();
  shell_.AddWindowCancel([window = QPointer<UpdateWindow>(window_.get())] {
    // Its close is refused while an update runs: the keyboard leaves then on purpose.
    if (window && window->isVisible()) window->close();
  });
}

void UpdateSupport::RecountOffers() {
  if (window_) window_->RecountOffers();
}

bool UpdateSupport::IsOffered(DeviceModel& device) const { return window_ && window_->Offers().Of(device).offered; }

void UpdateSupport::OpenFromMainWindow(bool internal) {
  if (!window_) return;
  DeviceModel* current = devices_.Current();
  if (badge_ > 0 || (current && current->IsOpen())) window_->ShowUpdateWindow(false, internal);
}

}  // namespace q905
