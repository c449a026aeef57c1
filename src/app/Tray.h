#pragma once
// The tray icon and the window behaviour around it: the connected and
// unplugged states, the tray menu, opening the main window and closing it,
// which only hides it unless the quit is real.

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

namespace q905 {

class DeviceTable;
class ShellState;
class TForm1;
struct StartupState;

struct TrayHooks {
  // Every close: the keyboard hook goes, the other windows close.
  std::function<void()> removeKeyboardHook;
  std::function<void()> closeOtherWindows;
  // The tick reports of every device.
  std::function<void()> sendTickCount;
};

// The images of an icon file (every size an .ico holds), read through the
// bounded regular-file reader; empty when the file is missing or refused.
QIcon IconFromFile(const QString& path);

class TrayIcon : public QObject {
  Q_OBJECT
 public:
  TrayIcon(DeviceTable& devices, ShellState& shell, StartupState& start, TForm1& mainWindow, TrayHooks hooks);
  ~TrayIcon() override;

  // Loads "Icon.ico" and "IconUnplug.ico" from the folder, each when present.
  void LoadIcons(const QString& folder);
  // Shows the icon with its hint in the unplugged state; false (and one line
  // on stderr) when the desktop has no system tray.
  bool Show();
  void AttachMenu();
  void SetReacting(bool reacting) { reacting_ = reacting; }
  // want: -1 decides from the devices, 0 unplugged, 1 connected.
  void SetState(int want);
  bool Connected() const { return connected_; }
  bool ConfigEnabled() const { return config_->isEnabled(); }
  void Recaption();

  // Opens the main window (the tray's "Configuration", a double click,
  // another start's message).
  void OpenMainWindow(bool show, bool force);
  bool Opening() const { return opening_; }
  // The main window's close event: true when the window may really close.
  bool FormClose();
  // Tray "Exit" and the quit message: a real quit.
  void Quit();

  QSystemTrayIcon& Icon() { return icon_; }
  QMenu& Menu() { return menu_; }

 private:
  void OnActivated(QSystemTrayIcon::ActivationReason reason);
  bool AnyPresent() const;

  DeviceTable& devices_;
  ShellState& shell_;
  StartupState& start_;
  TForm1& mainWindow_;
  TrayHooks hooks_;
  QSystemTrayIcon icon_;
  QMenu menu_;
  QAction* config_;
  QAction* separator2_;
  QAction* checkUpdate_;
  QAction* exit_;
  QIcon connectedImage_;
  QIcon unplugImage_;
  bool connected_ = false;
  bool reacting_ = false;
  bool opening_ = false;
};

}  // namespace q905
