#include "cli/CliSession.h"

#include "cli/CliCommands.h"

#include "device/DeviceDiscovery.h"
#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "emulator/StateFileLock.h"
#include "emulator/SyntheticFirmware.h"
#include "platform/HidrawController.h"
#include "sys/AtomicFile.h"
#include "sys/ConfigLock.h"
#include "sys/EventPump.h"
#include "sys/Paths.h"
#include "sys/SystemHelpers.h"
#include "sys/Trace.h"
#include "text/Language.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace q905::cli {

CliSession::CliSession(const CliOptions& options) : options_(options), debugBefore_(DebugOutput()) {
  if (options_.debug) SetDebugOutput(true);
  EnableDebugFromEnvironment();
}

CliSession::~CliSession() {
  if (HidController* controller = GetHidController()) DisconnectDeviceEvents(*controller);
  table_.Clear();
  SetDebugOutput(debugBefore_);
}

HidController& CliSession::Controller() {
  if (emulatedController_) return *emulatedController_;
  return *hidraw_;
}

bool CliSession::Start(QString& error) {
  if (!options_.configDir.isEmpty()) {
    QString folder = QDir(options_.configDir).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    SetConfigFolderOverride(folder);
  }
  error = ConfigPathEncodingProblem();
  if (!error.isEmpty()) return false;
  if (!LockConfigFolder(error)) return false;
  StartLanguage();

  if (options_.emulate) {
    emulatedController_ = std::make_unique<EmulatedController>();
    emulatedKeyboard_ = std::make_unique<EmulatedKeyboard>();
    if (!options_.stateFile.isEmpty()) {
      stateLock_ = LockStateFile(options_.stateFile, ConfigLockHolder::Command);
      if (!stateLock_.Held()) {
        error = stateLock_.Message();
        return false;
      }
    }
    if (!options_.stateFile.isEmpty() && QFileInfo::exists(options_.stateFile)) {
      if (!emulatedKeyboard_->LoadState(options_.stateFile, &error)) {
        return false;
      }
      savedState_ = emulatedKeyboard_->State().Serialize();
    }
    controllerInstall_.emplace(*emulatedController_);
    emulatedFirmware_.unlock = EmulatedUnlockSequence();
    emulatedFirmware_.image = SyntheticFirmwareImage();
    emulatedFirmwareInstall_.emplace(emulatedFirmware_);
  } else {
    auto hidraw = std::make_unique<HidrawController>();
    // Only nodes with the keyboard's ids are opened at all.
    hidraw->SetNodeFilter([ids = ReadKeyboardUsbIds()](const HidAttributes& attributes) {
      return attributes.vendorId == ids.vendorId && attributes.productId == ids.productId;
    });
    // A node that cannot be opened is named in the one error line of a
    // command that needs the keyboard, not on a line of its own.
    hidraw->SetRefusalReporter([this](const QString& devnode, const QString& why) {
      refusedNodes_ << QStringLiteral("%1: %2").arg(devnode, why);
    });
    hidraw_ = std::move(hidraw);
    controllerInstall_.emplace(*hidraw_);
  }

  auto keyboard = std::make_unique<KeyboardDevice>(model_, macros_);
  keyboard_ = keyboard.get();
  table_.Append(std::move(keyboard));
  // All five profiles, as the pages have them at start-up.
  model_.LoadProfiles(-1);
  ConnectDeviceEvents(Controller(), table_);
  if (emulatedKeyboard_) emulatedController_->Plug(*emulatedKeyboard_);
  Controller().DeviceChange();
  Pump().PumpMessages(0);
  claimedAtStart_ = keyboard_->IsOpen();
  return true;
}

bool CliSession::LockConfigFolder(QString& error) {
  // The configuration folder itself is the one folder a command creates.
  const QString folder = GetConfigPath();
  if (!QDir().mkpath(folder)) {
    error = QStringLiteral("cannot create the configuration folder %1").arg(folder);
    return false;
  }
  configLock_ = ConfigLock::Acquire(folder, ConfigLockHolder::Command, kConfigLockCommandWaitMs);
  if (configLock_.Held()) {
    // Leftovers of a run that was killed in the middle of a write.
    RemoveStaleTemporaries(folder, 60);
    return true;
  }
  // Nobody can write a folder that is not writable, so there is nothing to
  // lock against; each write that fails names its file.
  if (configLock_.Result() == ConfigLockResult::Failed && ::access(QFile::encodeName(folder).constData(), W_OK) != 0)
    return true;
  error = configLock_.Message();
  return false;
}

int CliSession::Finish(int status, QString& error) {
  for (const QString& notice : model_.TakeNotices()) std::fprintf(stderr, "q905ctl: %s\n", notice.toLocal8Bit().constData());
  if (macros_.TakeDamagedReset()) {
    const QByteArray file = QFile::encodeName(MacroStore::FilePath());
    std::fprintf(stderr, "q905ctl: %s was damaged and has been emptied (kept as %s.damaged)\n", file.constData(),
                 file.constData());
  }
  QStringList unwritten = model_.TakeWriteFailures();
  if (macros_.TakeSaveFailure()) unwritten << MacroStore::FilePath();
  if (!unwritten.isEmpty() && status == ExitOk) {
    QStringList reasons;
    for (const QString& file : unwritten) reasons << WriteFailure(file);
    error = reasons.join(QStringLiteral("; "));
    status = ExitFailed;
  }
  // The state file changes only when the keyboard's state did.
  if (emulatedKeyboard_ && !options_.stateFile.isEmpty()) {
    const QByteArray state = emulatedKeyboard_->State().Serialize();
    if (state != savedState_) {
      if (emulatedKeyboard_->SaveState(options_.stateFile)) {
        savedState_ = state;
      } else if (status == ExitOk) {
        error = QStringLiteral("the emulator state: %1").arg(WriteFailure(options_.stateFile));
        status = ExitFailed;
      }
    }
  }
  return status;
}

bool CliSession::KeyboardReady() const {
  return keyboard_->IsOpen() && keyboard_->Compatible && keyboard_->SettingsLoaded && keyboard_->SettingsRead();
}

QString CliSession::KeyboardProblem() const {
  if (!keyboard_->IsOpen()) {
    if (claimedAtStart_) return QStringLiteral("the keyboard was disconnected");
    if (!refusedNodes_.isEmpty()) return AccessProblem();
    return QStringLiteral("no Q905 keyboard is connected");
  }
  if (!keyboard_->Compatible)
    return QStringLiteral("the keyboard's firmware %1 is not supported")
        .arg(VersionText(uint16_t(keyboard_->DeviceVersion)));
  return QStringLiteral("the keyboard's settings could not be read");
}

QString CliSession::AccessProblem() const {
  return QStringLiteral("cannot open the Q905 keyboard (%1); install the udev rule that \"q905ctl udev-rule\" prints (README: Access to the keyboard)")
      .arg(refusedNodes_.join(QStringLiteral("; ")));
}

QString CliSession::WriteProblem() const {
  if (!KeyboardReady()) return KeyboardProblem();
  return QStringLiteral("writing profile %1 to the keyboard failed").arg(keyboard_->CurrentProfile + 1);
}

bool CliSession::KeyboardHoldsCurrentProfile() {
  if (!KeyboardReady()) return false;
  const KeyboardImage image = model_.Profile(keyboard_->CurrentProfile).Image();
  return std::memcmp(&image, &model_.Mirror(), sizeof image) == 0;
}

}  // namespace q905::cli
