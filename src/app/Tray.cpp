/*
 * Runs the tray icon and its menu, and opens, hides and finally quits the main window. SetState
 * records whether a keyboard is connected and drives the icon, the Configuration entry and the
 * hiding of the window; OpenMainWindow in turn tests that entry. User actions pass through
 * Reacting, which holds them back while ShellState is busy. Closing runs through FormClose, where
 * the realQuit flag decides between hiding and really closing.
 */
#include "app/Tray.h"

#include "app/MainWindow.h"
#include "app/ShellState.h"
#include "app/StartupState.h"
#include "device/DeviceTable.h"
#include "sys/EventPump.h"
#include "sys/RegularFile.h"
#include "sys/gui/GuiHelpers.h"
#include "text/Texts.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPointer>

#include <cstdio>

namespace q905 {

TrayIcon::TrayIcon(DeviceTable& devices, ShellState& shell, StartupState& start, MainWindow& mainWindow,
                   TrayHooks hooks)
    : devices_(devices), shell_(shell), start_(start), mainWindow_(mainWindow), hooks_(std::move(hooks)) {
  config_ = menu_.addAction(QString());
  menu_.setDefaultAction(config_);
  separator2_ = menu_.addSeparator();
  checkUpdate_ = menu_.addAction(QString());
  checkUpdate_->setEnabled(false);
  menu_.addSeparator();
  exit_ = menu_.addAction(QString());
  // Offered only once start-up succeeded: the update check is not part of this program.
  checkUpdate_->setVisible(false);
  separator2_->setVisible(false);
  // The menu reacts as the icon does: not while the program is busy (a
  // write to the keyboard runs); its entries show that while it is open.
  connect(config_, &QAction::triggered, this, [this] {
    if (Reacting()) OpenMainWindow(true, false);
  });
  connect(exit_, &QAction::triggered, this, [this] {
    if (Reacting()) Quit();
  });
  connect(&menu_, &QMenu::aboutToShow, this, [this] {
    const bool reacting = Reacting();
    config_->setEnabled(reacting && connected_);
    exit_->setEnabled(reacting);
  });
  // OpenMainWindow and the double click test config_->isEnabled(), so an entry left disabled after
  // a busy moment would keep the window shut. The handlers above check Reacting again themselves.
  connect(&menu_, &QMenu::aboutToHide, this, [this] {
    config_->setEnabled(connected_);
    exit_->setEnabled(true);
  });
  connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIcon::OnActivated);
  icon_.setToolTip(QStringLiteral("V-RWQ905"));
  // The actions were created with empty captions, so this must come after all of them exist.
  Recaption();
}

TrayIcon::~TrayIcon() { icon_.hide(); }

QIcon IconFromFile(const QString& path) {
  // An .ico of every usual size up to 256 pixels stays far below this.
  constexpr qint64 MaxIconFileBytes = 4 * 1024 * 1024;
  constexpr int MaxImages = 64;
  QIcon icon;
  // The buffer works directly on these bytes and the reader on the buffer, so both must live until
  // the loop ends.
  std::optional<QByteArray> bytes = ReadRegularFile(path, MaxIconFileBytes);
  if (!bytes) return icon;
  QBuffer buffer(&*bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return icon;
  QImageReader reader(&buffer);
  for (int i = 0; i < MaxImages; ++i) {
    const QImage image = reader.read();
    // The first unreadable image ends the loop, but those already added are kept.
    if (image.isNull()) break;
    icon.addPixmap(QPixmap::fromImage(image));
    if (!reader.jumpToNextImage()) break;
  }
  return icon;
}

void TrayIcon::LoadIcons(const QString& folder) {
  // Read as bytes first, so a FIFO or device in an icon's place neither
  // stalls the start nor fills memory.
  const auto load = [&folder](const char* name) { return IconFromFile(folder + QLatin1String(name)); };
  connectedImage_ = load("Icon.ico");
  unplugImage_ = load("IconUnplug.ico");
  if (!connectedImage_.isNull() && !connectedImage_.availableSizes().isEmpty())
    QApplication::setWindowIcon(connectedImage_);
}

bool TrayIcon::Show() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    std::fprintf(stderr, "q905: the desktop has no system tray; the window opens when a keyboard is found\n");
    // noTray lets OpenMainWindow run even when the Configuration entry is disabled.
    start_.noTray = true;
    start_.showAtFirstDevice = true;
    return false;
  }
  SetState(0);
  icon_.show();
  return true;
}

void TrayIcon::AttachMenu() { icon_.setContextMenu(&menu_); }

void TrayIcon::Recaption() {
  config_->setText(GetText(TextId::Configuration));
  checkUpdate_->setText(GetText(TextId::CheckForOnlineUpdates));
  exit_->setText(GetText(TextId::Exit));
}

bool TrayIcon::AnyPresent() const {
  for (int i = 0; i < devices_.Count(); ++i)
    if (devices_.Get(i)->IsUsable(false)) return true;
  return false;
}

void TrayIcon::SetState(int want) {
  bool connected = want > 0;
  if (want < 0) {
    // Stops at the first usable device; an empty table counts as unplugged.
    for (int i = 0; i < devices_.Count() && !connected; ++i) connected = devices_.Get(i)->IsUsable(true);
  }
  connected_ = connected;
  config_->setEnabled(connected);
  QIcon image;
  // The unplugged image is used only when the connected one loaded too; if just the connected one
  // loaded, it serves both states.
  if (!connectedImage_.isNull()) {
    image = connectedImage_;
    if (!connected && !unplugImage_.isNull()) image = unplugImage_;
  }
  // Each call that ends unplugged hides the window, including the SetState(0) in Show.
  if (!connected) mainWindow_.hide();
  // Without the connected image the tray keeps the application's icon.
  if (!image.isNull())
    icon_.setIcon(image);
  else if (icon_.icon().isNull())
    icon_.setIcon(QApplication::windowIcon().isNull()
                      ? QIcon(QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-apply-16.png"))
                      : QApplication::windowIcon());
}

bool TrayIcon::Reacting() const { return reacting_ && shell_.IsIdle(); }

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
  if (!Reacting()) return;
  if (reason == QSystemTrayIcon::DoubleClick && config_->isEnabled()) OpenMainWindow(true, false);
}

void TrayIcon::OpenMainWindow(bool show, bool force) {
  // The wait further down handles messages, so another click can come back in here; opening_ turns
  // that second call away.
  if (!start_.started || opening_) return;
  if (!config_->isEnabled() && !start_.noTray) return;
  opening_ = true;
  // The mainWindow_ reference cannot tell that its object is gone. The QPointer turns null then,
  // and is tested after steps that can run other code.
  QPointer<MainWindow> window(&mainWindow_);
  // With show false a visible window is still brought to the front, while a hidden one gets its
  // pages and device prepared but stays hidden.
  if (!show) show = mainWindow_.isVisible();
  if (q905::Skin* skin = mainWindow_.Skin()) skin->Flush(true);
  if (!AnyPresent()) {
    opening_ = false;
    return;
  }
  bool wasVisible = mainWindow_.isVisible();
  if (force || !mainWindow_.isVisible()) {
    if (!show && mainWindow_.isVisible()) mainWindow_.hide();
    for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->OnPagesOpened();
    if (!window) return;
    // When the current device cannot be selected the next one is tried, and wasVisible is cleared
    // so that the wait and second selection below still run.
    if (mainWindow_.SelectDevice(devices_.CurrentIndex(), true)) {
      wasVisible = mainWindow_.isVisible();
    } else {
      mainWindow_.SelectNextDevice();
      wasVisible = false;
    }
  }
  if (show) {
    mainWindow_.show();
    mainWindow_.showNormal();
    mainWindow_.update();
    BringWindowToFront(&mainWindow_);
    if (!wasVisible) {
      EventPump& pump = Pump();
      // Waits for the window to become active, up to 100 polls of 10 ms, about one second.
      // Termination ends the wait early, and losing the last keyboard abandons the opening.
      for (int poll = 0; poll < 100 && !pump.Terminating(); ++poll) {
        if (!window) return;
        if (mainWindow_.isActiveWindow()) break;
        WaitWithMessages(10);
        if (!AnyPresent()) {
          opening_ = false;
          return;
        }
      }
      if (!window) return;
      // The index is read again because the current device may have changed during the wait.
      mainWindow_.SelectDevice(devices_.CurrentIndex(), false);
    }
  }
  if (hooks_.sendTickCount) hooks_.sendTickCount();
  opening_ = false;
}

// The hook and the other windows go first, then the devices are told whether this close is final.
// Without realQuit the window is hidden and false keeps it from closing.
bool TrayIcon::FormClose() {
  if (hooks_.removeKeyboardHook) hooks_.removeKeyboardHook();
  if (hooks_.closeOtherWindows) hooks_.closeOtherWindows();
  const bool real = start_.realQuit;
  if (!real) mainWindow_.hide();
  for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->OnPagesClosed(real);
  return real;
}

void TrayIcon::Quit() {
  // Set before FormClose, which reads it; otherwise the devices would be told of an ordinary
  // close. FormClose does not hide the window on a real quit, so that is done here.
  start_.realQuit = true;
  FormClose();
  mainWindow_.hide();
  // A quit that arrives inside a long wait (a firmware restart, a command's
  // timeout) ends that wait instead of sitting it out.
  Pump().SetTerminating(true);
  QCoreApplication::quit();
}

}  // namespace q905
