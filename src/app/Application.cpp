/*
 * Builds the program from its parts, runs it and takes it down again. Run joins the main window,
 * tray, key actions and shell interfaces through hooks; StartupChecks then claims the locks, makes
 * the devices and builds the window, and CreateDialogs and StartRoutine follow before the main
 * event loop. The flags constructed and started in start_ record how far the start came, and the
 * message, busy and shutdown code test them. Hooks read members such as tray_ when called, so they
 * may be set before the member exists but must not run before it does.
 */
#include "app/Application.h"

#include "app/AccessNotice.h"
#include "app/AssignmentMenus.h"
#include "app/ControlRegistry.h"
#include "app/DialogOwner.h"
#include "app/GameSwitcher.h"
#include "skin/SkinFile.h"
#include "skin/widget/SkinMenuStyle.h"
#include "skin/widget/SkinScrollBar.h"
#include "app/KeyActions.h"
#include "app/KeyboardHook.h"
#include "app/MainWindow.h"
#include "app/SignalNotifier.h"
#include "app/MessageBox.h"
#include "app/ProfileManagerService.h"
#include "app/ShellDialogs.h"
#include "app/ShellSeams.h"
#include "app/ShellServices.h"
#include "app/Tray.h"
#include "device/DeviceDiscovery.h"
#include "dialogs/SettingDialog.h"
#include "emulator/EmulatedKeyboard.h"
#include "openrgb/ServerControl.h"
#include "openrgb/ServerSettings.h"
#include "emulator/StateFileLock.h"
#include "app/UpdateSupport.h"
#include "app/ServiceFollower.h"
#include "bus/KeyboardBus.h"
#include "keyboard/KeyboardDevice.h"
#include "macro/window/MacroWindow.h"
#include "macro/window/TextDialog.h"
#include "platform/SingleInstance.h"
#include "platform/XTestTyping.h"
#include "platform/XkbKeyNames.h"
#include "platform/XkbRepeat.h"
#include "sys/AtomicFile.h"
#include "sys/KeyNames.h"
#include "sys/Paths.h"
#include "sys/SystemHelpers.h"
#include "sys/Trace.h"
#include "text/Language.h"
#include "text/UiFont.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <csignal>
#include <cstdio>
#include <thread>

namespace q905 {
namespace {

void Say(const QString& line) { std::fprintf(stderr, "q905: %s\n", line.toLocal8Bit().constData()); }

// Asks the copy that holds the instance lock to quit, waits up to 15 s for
// it to end, then kills it.
void QuitRunningCopy(SingleInstance& instance, bool deleteConfiguration) {
  // Read before the message goes out, because once the other copy has quit there may be no pid
  // left to ask for.
  const std::optional<pid_t> pid = instance.RunningPid();
  instance.Send(kQuitInstanceMessage, deleteConfiguration ? kInstanceQuitDeleteCode : kInstanceQuitCode,
                kInstanceGuard);
  // Without a known pid there is neither a wait nor a kill; the message alone has to do.
  if (pid && IsProcessRunning(*pid, 15000)) ::kill(*pid, SIGKILL);
}

}  // namespace

// The result is 0 both when a running copy was told to quit and when none ran; only a failure of
// the instance lock itself gives 1.
int Application::Destroy(bool deleteConfiguration) {
  SingleInstance instance;
  switch (instance.TryAcquire()) {
    case SingleInstance::Outcome::OtherRunning: QuitRunningCopy(instance, deleteConfiguration); return 0;
    case SingleInstance::Outcome::Acquired: return 0;  // nothing runs; "Destroy" never starts the program
    case SingleInstance::Outcome::Failed: break;
  }
  Say(instance.Error());
  return 1;
}

namespace {

KeyboardServiceOptions ServiceOptions(const StartOptions& start,
                                      std::function<void(const QString&, const QString&)> onRefusedNode) {
  KeyboardServiceOptions options;
  options.emulate = start.emulate;
  options.demo = start.demo;
  options.onRefusedNode = std::move(onRefusedNode);
  return options;
}

}  // namespace

Application::Application(const StartOptions& options)
    : options_(options),
      service_(ServiceOptions(options,
                              [this](const QString& devnode, const QString& why) {
                                // accessNotice_ is made in CreateDevices and only for real
                                // hardware. A permission refusal is printed each time it is heard,
                                // although its box appears once per node; other reasons fall
                                // through to the plain line below.
                                if (accessNotice_ && accessNotice_->Report(devnode, why)) {
                                  Say(AccessNotice::Text({devnode}));
                                  return;
                                }
                                Say(QStringLiteral("cannot open the keyboard at %1 (%2)").arg(devnode, why));
                              })),
      controls_([this]() -> QWidget* { return mainWindow_.get(); }) {
  start_.destroy = options.destroy;
  start_.deleteConfiguration = options.deleteConfiguration;
  start_.showAtFirstDevice = options.showAtFirstDevice;
  start_.demo = options.demo;
  start_.beta = options.beta;
}

Application::~Application() {
  // Shutdown returns at once when there is no main window, so the release of the devices is
  // repeated here for that case.
  Shutdown();
  // Whatever the start reached: the devices and their pages go before the services they use.
  service_.ReleaseDevices();
  // RepeatSettings and SystemKeyNames are installed later than the flag is set, in CreateDevices,
  // but that runs only from StartupChecks, so this one flag covers all six.
  if (installed_) {
    Installed<DeviceShell>::Reset();
    Installed<TextShell>::Reset();
    Installed<SkinShell>::Reset();
    Installed<KeyboardUi>::Reset();
    Installed<RepeatSettings>::Reset();
    Installed<SystemKeyNames>::Reset();
  }
}

int Application::Run() {
  // The program's windows, in their order: main window (its checks show the
  // tray icon and build its skin), then the others in CreateDialogs.
  MainWindowHooks hooks;
  // tray_ does not exist yet: the main window is made first because the tray takes a reference to
  // it. The hook looks the pointer up when the window closes.
  hooks.formClose = [this] { return tray_->FormClose(); };
  hooks.messageBox = [this](const QString& skin, const QString& message, const QString& title,
                            const QString& message1) {
    return shellServices_.ShowMessageBox(skin, message, title, message1);
  };
  hooks.exportProfile = [this](int profile) { shellServices_.ExportProfile(profile); };
  hooks.importProfile = [this](int profile) { shellServices_.ImportProfile(profile); };
  hooks.openProfileManager = [this](const QRect& rect) { shellServices_.OpenProfileManager(0, rect); };
  hooks.openLightSync = [this] {
    RunLightSyncItem(
        devices_, lightSync_,
        [this](LightSyncRecord& working) {
          return settingDialog_->OpenLightSyncDialog(QStringLiteral("skin_synchronize.ini"), working);
        },
        [this] { shellServices_.SendTickCount(-1); });
    ReportFileProblems();
  };
  // Made ahead of the main window, since the firmwareOffered hook uses update_ without a null
  // test.
  update_ = std::make_unique<UpdateSupport>(devices_, shellServices_);
  hooks.openUpdateWindow = [this](bool fromUpdateButton) { update_->OpenFromMainWindow(fromUpdateButton); };
  hooks.firmwareOffered = [this](DeviceModel& device) { return update_->IsOffered(device); };
  hooks.sendTickCount = [this](int device) { shellServices_.SendTickCount(device); };
  hooks.afterApply = [this] { ReportFileProblems(); };
  mainWindow_ = std::make_unique<MainWindow>(devices_, shell_, start_, std::move(hooks));
  DialogOwner::Attach(*mainWindow_);
  // The other windows come after the main window's checks, which show the
  // tray icon: they are not needed before, and a second start needs none.
  shellServices_.SetWindows(mainWindow_.get(), nullptr, nullptr);
  TrayHooks trayHooks;
  trayHooks.removeKeyboardHook = [] { SetKeyboardHook(false); };
  trayHooks.closeOtherWindows = [this] { shellServices_.CloseAllWindows(false); };
  trayHooks.sendTickCount = [this] { shellServices_.SendTickCount(-1); };
  tray_ = std::make_unique<TrayIcon>(devices_, shell_, start_, *mainWindow_, std::move(trayHooks));

  typing_ = std::make_unique<XTestTyping>();
  launcher_ = std::make_unique<DesktopLauncher>();
  keyActions_ =
      std::make_unique<KeyActions>(devices_, *typing_, *launcher_, [](DeviceModel& device, int key, bool sendString) {
        // A device that is no KeyboardDevice has no key texts, so it gives an empty string.
        auto* keyboard = dynamic_cast<KeyboardDevice*>(&device);
        if (!keyboard) return QString();
        // The key's text in the profile the keyboard has active, in its current mode.
        uint8_t flag = 0;
        KeyboardModel& model = keyboard->Model();
        // sendString picks the key's string, otherwise its program is read. Null units become an
        // empty string. The flag is filled by the call but not used here.
        const Le16* units = sendString ? model.GetKeyString(key, &flag, keyboard->Selection.active)
                                       : model.GetKeyProgram(key, &flag, keyboard->Selection.active);
        return units ? ReadUtf16Field(units, PathUnits) : QString();
      });
  keyboardUi_ = std::make_unique<AppKeyboardUi>(devices_, shell_, *mainWindow_, *keyActions_);
  skinShell_ = std::make_unique<AppSkinShell>(shell_, *mainWindow_);
  recaption_ = std::make_unique<AppRecaption>(devices_, *mainWindow_, *tray_);
  reactions_ = std::make_unique<AppDeviceReactions>(start_, *mainWindow_, *tray_, shellServices_);
  service_.SetDeviceReactions(*reactions_);
  reactions_->recountFirmwareOffers = [this] { update_->RecountOffers(); };
  recaption_->SetMenuRecaption([this] { menus_.Recaption(); });
  lightSyncTicker_ = std::make_unique<LightSyncTicker>(
      [this] { return firmware_.updateInProgress || !shell_.IsIdle() || shell_.IsItemHandlerRunning(); },
      [this] { shellServices_.SendTickCount(-1); });
  shellServices_.SetLightSyncRestart([this] { lightSyncTicker_->Restart(); });
  Installed<KeyboardUi>::Install(*keyboardUi_);
  Installed<SkinShell>::Install(*skinShell_);
  Installed<TextShell>::Install(*recaption_);
  Installed<DeviceShell>::Install(*reactions_);
  // Set before StartupChecks, so a start that fails there still has its installed interfaces
  // removed by the destructor, before the objects behind them are destroyed.
  installed_ = true;
  gameSwitcher_ = std::make_unique<GameSwitcher>(devices_, MakeProgramStartSource(), [this](int device, int profile) {
    mainWindow_->PostSelectProfileAndApply(device, profile);
  });
  // The null test matters at the end: Shutdown destroys the switcher while the shell, and this
  // listener with it, lives on.
  shell_.SetGameSwitchingListener([this](bool active) {
    if (gameSwitcher_) gameSwitcher_->SetActive(active);
  });
  SetupSkinMenus(SkinMenuLook{});
  skinScrollBars_ = SetScrollBarPicture(QDir(GetSkinsFolder()).filePath(QStringLiteral("ScrollBar.bmp")));

  // Busy and idle notices must come in pairs, because Qt keeps override cursors on a stack: two
  // busy calls followed by one idle call would leave the wait cursor showing.
  shell_.AddBusyListener([this](bool busy) {
    if (busy) {
      shell_.SetGameSwitching(false, false);
      QApplication::setOverrideCursor(Qt::WaitCursor);
      tray_->SetReacting(false);
      mainWindow_->setEnabled(false);
    } else {
      mainWindow_->setEnabled(true);
      if (q905::Skin* skin = mainWindow_->Skin()) skin->Flush(true);
      shell_.SetGameSwitching(true, false);
      // The tray gets started rather than true, because a busy spell can end while the program is
      // still starting; StartRoutine turns the reactions on itself.
      tray_->SetReacting(start_.started);
      QApplication::restoreOverrideCursor();
    }
  });

  // A false result is not always an error: a second start and a Destroy request end here too. The
  // checks set exitStatus_ to 1 only where something failed.
  if (!StartupChecks()) {
    QApplication::processEvents();
    return exitStatus_;
  }
  // A signal during the start routine (which runs the event loop in its
  // waits) is remembered, since there is no main loop yet to end.
  bool quitRequested = false;
  // SIGTERM, SIGINT and SIGHUP (the session ending, a terminal closed) are a
  // real quit, so the program ends in order and saves what it must.
  quitSignals_ =
      std::make_unique<SignalNotifier>(std::initializer_list<int>{SIGTERM, SIGINT, SIGHUP}, [this, &quitRequested] {
        // Further signals are ignored once one has asked for the quit, so Quit is called from here
        // at most once.
        if (quitRequested) return;
        quitRequested = true;
        tray_->Quit();
      });
  CreateDialogs();
  StartRoutine();
  // A quit during the start (a Destroy message as well) has no loop to end yet.
  const int status = quitRequested || start_.realQuit ? 0 : QApplication::exec();
  // The handler refers to quitRequested, a local variable of this function, so the notifier must
  // be gone before Run returns.
  quitSignals_.reset();
  return status;
}

// Runs after StartupChecks, so a start that is turned away or fails makes none of these windows.
// Their position callbacks mostly give an empty rectangle while the main window is hidden.
void Application::CreateDialogs() {
  macroWindow_ = CreateMacroWindow(
      macros_, shellServices_, [this] { return mainWindow_->isVisible() ? mainWindow_->frameGeometry() : QRect(); });
  MessageBoxHooks boxHooks;
  boxHooks.markDialogOpen = [this](bool open) { shell_.MarkDialogOpen(open); };
  boxHooks.mainWindowRect = [this] { return mainWindow_->isVisible() ? mainWindow_->frameGeometry() : QRect(); };
  messageBox_ = std::make_unique<MessageBox>(std::move(boxHooks));
  SettingDialogHooks dialogHooks;
  dialogHooks.markDialogOpen = [this](bool open) { shell_.MarkDialogOpen(open); };
  dialogHooks.setGameSwitching = [this](bool on, bool remember) { shell_.SetGameSwitching(on, remember); };
  dialogHooks.mainWindowRect = [this] { return mainWindow_->frameGeometry(); };
  dialogHooks.openProfileManager = [this](int mode) { return shellServices_.OpenProfileManager(mode, QRect()); };
  dialogHooks.importProfile = [this](int profile) { shellServices_.ImportProfile(profile); };
  dialogHooks.exportProfile = [this](int profile) { shellServices_.ExportProfile(profile); };
  dialogHooks.chooseProgram = [this](const QString& current) {
    // settingDialog_ is still null when this hook is written; it is read when the user chooses a
    // program, by which time the dialog exists.
    return ChooseGameProgram(shell_, settingDialog_.get(), current);
  };
  dialogHooks.sendLightSync = [this](const LightSyncRecord* record, int mode, uint8_t flag, int type) {
    return SendLightSync(devices_, record, mode, flag, type);
  };
  dialogHooks.lightSyncDevices = [this] { return devices_.GetLightSyncDevices(); };
  dialogHooks.sendTickCount = [this](int device) { shellServices_.SendTickCount(device); };
  dialogHooks.ctrlDown = [] { return QApplication::keyboardModifiers().testFlag(Qt::ControlModifier); };
  settingDialog_ = std::make_unique<SettingDialog>(std::move(dialogHooks));
  textDialog_ =
      CreateTextDialog(shell_, [this] { return mainWindow_->isVisible() ? mainWindow_->frameGeometry() : QRect(); });
  // Replaces the null entries set in Run, so the shell services can reach the message box and the
  // setting dialog from here on.
  shellServices_.SetWindows(mainWindow_.get(), messageBox_.get(), settingDialog_.get());
  ConnectShellDialogs(shellServices_, macroWindow_.get(), textDialog_.get());
  update_->CreateWindow(*mainWindow_);
  // Set only if the scroll bar picture was accepted in Run; otherwise the two macro lists keep
  // their ordinary bars.
  if (skinScrollBars_) {
    AttachSkinScrollBars(macroWindow_->MacroList());
    AttachSkinScrollBars(macroWindow_->EventList());
  }
}

// The order matters: the instance lock comes before anything is written or shown, the
// configuration lock before the files are read, and the devices before the window. Each false
// return ends Run without dialogs or a main loop.
bool Application::StartupChecks() {
  instance_ = std::make_unique<SingleInstance>();
  const SingleInstance::Outcome outcome = instance_->TryAcquire();
  if (outcome == SingleInstance::Outcome::Failed) {
    Say(instance_->Error());
    exitStatus_ = 1;
    return false;
  }
  if (outcome == SingleInstance::Outcome::OtherRunning) {
    if (start_.destroy) {
      QuitRunningCopy(*instance_, start_.deleteConfiguration);
    } else {
      // The receiver looks at the code only for a quit message, so the value sent with a show
      // request has no effect.
      instance_->Send(kShowInstanceMessage, kInstanceQuitCode, kInstanceGuard);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    instance_.reset();
    return false;
  }
  // The delete request only ever travels in the quit message.
  start_.deleteConfiguration = false;
  // With no other copy running, a Destroy request has nothing to end, and it stops before the
  // configuration folder is created.
  if (start_.destroy) return false;
  // Listening begins before the wait for the configuration lock, so a quit message that arrives
  // during the wait can still be noticed through realQuit below.
  instance_->Listen([this](const InstanceMessage& message) { OnInstanceMessage(message); });

  QString why;
  if (!EnsureConfigFolder(&why)) {
    reactions_->ShowPlainMessage(
        QStringLiteral("The configuration folder %1 cannot be created: %2.").arg(GetConfigPath(), why));
    exitStatus_ = 1;
    return false;
  }
  // q905ctl must not write behind the program's back while it runs.
  configLock_ = ConfigLock::Acquire(GetConfigPath(), ConfigLockHolder::Program, kConfigLockCommandWaitMs);
  if (!configLock_.Held()) {
    if (start_.realQuit) return false;  // asked to quit while waiting: nothing to say
    reactions_->ShowPlainMessage(configLock_.Message());
    exitStatus_ = 1;
    return false;
  }
  // The icon first: it is what a start shows soonest, and a second start
  // was turned away above, so no copy shows one it does not keep.
  tray_->LoadIcons(GetTrayIconFolder());
  tray_->Show();
  // Cleaning up and loading both wait until the configuration lock is held, so q905ctl cannot be
  // in the middle of writing these files.
  RemoveStaleTemporaries(GetConfigPath(), 60);
  lightSync_.Load();

  if (!CreateDevices()) {
    reactions_->ShowPlainMessage(QStringLiteral("CreateClassDevice...Fail!!"));
    exitStatus_ = 1;
    return false;
  }
  bool built = false;
  {
    // The braces end the life of this object as soon as the pages are built.
    const KeyNameRun names;  // the pages' key captions
    built = mainWindow_->BuildMainWindow(GetSkinsFolder());
  }
  if (!built) {
    reactions_->ShowPlainMessage(QStringLiteral("Application Init Fail!!"));
    if (!LastSkinLoadFailure().isEmpty()) Say(LastSkinLoadFailure());
    exitStatus_ = 1;
    return false;
  }
  // The title a user sees in the task bar and window list; another copy finds
  // this one through the single-instance socket, not by the title.
  mainWindow_->setWindowTitle(QStringLiteral("Q905"));
  // The claim that comes before the window shows mostly waits: its pictures are read meanwhile.
  if (start_.showAtFirstDevice) mainWindow_->PrepareFirstShow();
  // From here on StartRoutine may run, and Shutdown saves the emulator state and honours a delete
  // request. After a failed start it does neither.
  start_.constructed = true;
  return true;
}

// Language, repeat settings and key names are put in place before the service makes the devices.
// False is returned only when that last step fails; trouble with the emulator's state file is
// reported and the start goes on.
bool Application::CreateDevices() {
  StartLanguage();
  repeat_ = std::make_unique<XkbRepeatSettings>();
  Installed<RepeatSettings>::Install(*repeat_);
  keyNames_ = XkbKeyNames::ForUser();
  // When no names could be made for the user, nothing is installed and the start continues.
  if (keyNames_) Installed<SystemKeyNames>::Install(*keyNames_);

  if (EmulatedKeyboard* emulator = service_.Emulator()) {
    // A program that runs for hours keeps no transfer log.
    emulator->logTransfers = false;
    QString unread;
    // The lock is held in a member, not a local variable, so it outlasts the load and still covers
    // the save in Shutdown.
    if (!options_.stateFile.isEmpty()) stateLock_ = LockStateFile(options_.stateFile, ConfigLockHolder::Program);
    if (!options_.stateFile.isEmpty() && !stateLock_.Held()) {
      Say(QStringLiteral("%1; the emulated keyboard starts in its factory state and the file is left alone")
              .arg(stateLock_.Message()));
      // Clearing the path does two things: the load below is skipped, and SaveEmulatorState later
      // returns early, so a file in use by another holder is not overwritten at exit.
      options_.stateFile.clear();
    }
    // A missing file is no error: the keyboard starts in its factory state and the file is written
    // at shutdown. Only an existing file that cannot be loaded is reported.
    if (!options_.stateFile.isEmpty() && QFileInfo::exists(options_.stateFile) &&
        !emulator->LoadState(options_.stateFile, &unread)) {
      Say(QStringLiteral("%1; the emulated keyboard starts in its factory state and the file is left alone")
              .arg(unread));
      // Without this, the shutdown would replace the unreadable file with the factory state and
      // lose its content.
      options_.stateFile.clear();
    }
  } else {
    AccessNoticeHooks noticeHooks;
    noticeHooks.show = [this](const QString& text) {
      shellServices_.ShowMessageBox(QStringLiteral("skin_message_hint.ini"), text, QStringLiteral("V-RWQ905"),
                                    QString());
    };
    // messageBox_ is null until CreateDialogs has run, and a box that does not exist counts as not
    // showing.
    noticeHooks.boxBusy = [this] { return messageBox_ && messageBox_->IsShowing(); };
    // The notice must exist before the service makes the devices, since nodes refused during that
    // call are reported through the callback given in the constructor.
    accessNotice_ = std::make_unique<AccessNotice>(std::move(noticeHooks));
  }
  const bool created = service_.CreateDevices();
  if (!created) return false;
  model_.ReapplyStoredRepeat();
  return true;
}

void Application::StartRoutine() {
  // A quit heard while the dialogs were being made can leave the pump terminating; then nothing is
  // connected and started stays false.
  if (!start_.constructed || pump_.Terminating()) return;
  GetTextShell().RecaptionAll();
  ChooseUiFont(false);
  tray_->AttachMenu();
  // Now a show message from another start opens the window, and the end of a busy spell turns the
  // tray's reactions back on.
  start_.started = true;
  if (service_.Emulated()) {
    // Test hook: SIGUSR1 pulls the emulated keyboard's cable, the next one
    // puts it back, so tests can unplug a running program's keyboard.
    plugToggle_ =
        std::make_unique<SignalNotifier>(std::initializer_list<int>{SIGUSR1}, [this, plugged = true]() mutable {
          plugged = !plugged;
          service_.SetEmulatorPlugged(plugged);
        });
  }
  service_.Connect();
  follower_ = std::make_unique<ServiceFollower>(service_, *mainWindow_);
  // Without a session bus or with its name taken the program runs as it would without one.
  bus_ = std::make_unique<KeyboardBus>(service_, [this] { return firmware_.updateInProgress || !shell_.IsIdle(); });
  if (const BusStartResult bus = bus_->Start(); bus.state != BusStart::Exported) Say(bus.message);
  shell_.AddBusyListener([this](bool) { bus_->CheckBusy(); });
  openRgb_ = std::make_unique<sdk::ServerControl>(
      service_, service_.Emulated() ? QStringLiteral("emulated") : QStringLiteral("hidraw"));
  openRgb_->Apply(sdk::ReadServerSettings(sdk::SettingsFile()));
  tray_->SetReacting(true);
  // The devices are made once: without a tick report among them the tick
  // would only wake the program every 10 s.
  if (AnyDeviceSendsTicks(devices_)) lightSyncTicker_->Start();
  // Problems met while files were loaded during the start are collected by their stores and shown
  // only now, when the message box exists.
  ReportFileProblems();
}

// Gathers what the three stores have to report, prints each line and shows them together in one
// box. With one notice and two unwritten files that makes three printed lines and a single box of
// three lines. With nothing to report no box opens, so it can be called after every apply.
void Application::ReportFileProblems() {
  QStringList lines = model_.TakeNotices();
  // Both %1 marks in the text are replaced by the one argument, so the path is named twice.
  if (macros_.TakeDamagedReset())
    lines << QStringLiteral("%1 was damaged and has been emptied (kept as %1.damaged)").arg(MacroStore::FilePath());
  QStringList unwritten = model_.TakeWriteFailures();
  if (macros_.TakeSaveFailure()) unwritten << MacroStore::FilePath();
  if (lightSync_.TakeSaveFailure()) unwritten << LightSyncStore::FilePath();
  for (const QString& file : unwritten)
    lines << QStringLiteral("%1; the change is kept only until the program ends.").arg(WriteFailure(file));
  if (lines.isEmpty()) return;
  for (const QString& line : lines) Say(line);
  shellServices_.ShowMessageBox(QStringLiteral("skin_message_hint.ini"), lines.join(QStringLiteral("\n")),
                                QStringLiteral("V-RWQ905"), QString());
}

void Application::OnInstanceMessage(const InstanceMessage& message) {
  switch (message.number) {
    case kQuitInstanceMessage:
      // The flag is set before Quit because Shutdown reads it to decide whether to delete. A plain
      // quit code leaves it as it is.
      if (message.code == kInstanceQuitDeleteCode) start_.deleteConfiguration = true;
      tray_->Quit();
      break;
    case kShowInstanceMessage:
      // A show request that arrives before the start has finished is dropped, not kept for later.
      if (start_.started && start_.constructed) {
        if (start_.noTray && !mainWindow_->isVisible() && !tray_->ConfigEnabled())
          Say(QStringLiteral("another start asked for the window, but no keyboard is connected"));
        tray_->OpenMainWindow(true, false);
      }
      break;
    case kRestartLedTimersMessage: mainWindow_->RestartLedTimers(); break;
    default: break;
  }
}

void Application::SaveEmulatorState() {
  EmulatedKeyboard* emulator = service_.Emulator();
  // The path is empty when none was given, or when CreateDevices cleared it because the file was
  // locked or unreadable; either way the file is left alone.
  if (!emulator || options_.stateFile.isEmpty()) return;
  if (!emulator->SaveState(options_.stateFile))
    Say(QStringLiteral("the emulator state: %1").arg(WriteFailure(options_.stateFile)));
}

void Application::DeleteConfiguration() {
  // File names are appended to this path without a separator, so it has to end in a slash.
  const QString folder = GetConfigPath();
  for (const char* name : {"config_main.ini", "lightSyncData.bin", "customDefineColor.txt", "macro.vek"})
    QFile::remove(folder + QLatin1String(name));
  // The devices remove their own files, so this must happen before they are released.
  for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->DeleteConfigFiles();
  // The lock file goes with the folder; the lock itself is released with the program.
  QFile::remove(folder + QLatin1String(kConfigLockFileName));
  // rmdir removes only an empty folder, so one that holds other files stays, with those files in
  // it.
  QDir().rmdir(folder);
}

void Application::Shutdown() {
  // The main window is destroyed last and its pointer then is null, so a second call returns here.
  // The same test covers an Application whose Run was never called.
  if (!mainWindow_) return;
  if (start_.constructed) {
    ChooseUiFont(true);
    shell_.SetGameSwitching(false, true);
    SetKeyboardHook(false);
    SaveEmulatorState();
  }
  mainWindow_->ReleaseSkins();
  // Deletion comes after the saving above, so nothing saved there is left behind, and before
  // ReleaseDevices, because it walks the device list. The configuration lock is still held.
  if (start_.constructed && start_.deleteConfiguration) DeleteConfiguration();
  // The bus and the follower both work on the service, so they go before its devices are released.
  bus_.reset();
  follower_.reset();
  service_.ReleaseDevices();
  instance_.reset();
  configLock_.Release();
  keyActions_.reset();
  gameSwitcher_.reset();
  if (lightSyncTicker_) lightSyncTicker_->Stop();
  // The tray refers to the main window and must be destroyed before it.
  tray_.reset();
  // The shell services hold plain pointers to these windows, so they are cleared before the first
  // of the windows is destroyed.
  shellServices_.SetWindows(nullptr, nullptr, nullptr);
  settingDialog_.reset();
  SetKeyboardHookTarget({});
  textDialog_.reset();
  macroWindow_.reset();
  messageBox_.reset();
  // Last of the windows, because the others' position callbacks call it without a null test.
  mainWindow_.reset();
}

}  // namespace q905
