#include "cli/CliSession.h"

#include "cli/CliExit.h"
#include "cli/EmulatedDescriptor.h"
#include "cli/ReadOnlyCommand.h"

#include "emulator/EmulatedKeyboard.h"
#include "emulator/StateFileLock.h"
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
#include <unistd.h>

namespace q905::cli {

// The debug switch is process-wide, so its earlier value is kept here and put back by the
// destructor. The environment can turn tracing on even without --debug.
CliSession::CliSession(const CliOptions& options) : options_(options), debugBefore_(DebugOutput()) {
  if (options_.debug) SetDebugOutput(true);
  EnableDebugFromEnvironment();
}

CliSession::~CliSession() {
  service_.reset();
  SetDebugOutput(debugBefore_);
}

bool CliSession::Start(QString& error) {
  if (!options_.configDir.isEmpty()) {
    QString folder = QDir(options_.configDir).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    SetConfigFolderOverride(folder);
  }
  KeyboardServiceOptions serviceOptions;
  serviceOptions.emulate = options_.emulate;
  service_ = std::make_unique<KeyboardService>(std::move(serviceOptions));
  error = ConfigPathEncodingProblem();
  if (!error.isEmpty()) return false;
  if (!LockConfigFolder(error)) return false;
  StartLanguage();

  if (service_->Emulator() && !options_.stateFile.isEmpty()) {
    stateLock_ = LockStateFile(options_.stateFile, ConfigLockHolder::Command);
    if (!stateLock_.Held()) {
      error = stateLock_.Message();
      return false;
    }
  }
  if (EmulatedKeyboard* emulator = service_->Emulator();
      emulator && !options_.stateFile.isEmpty() && QFileInfo::exists(options_.stateFile)) {
    if (!emulator->LoadState(options_.stateFile, &error)) {
      return false;
    }
    savedState_ = emulator->State().Serialize();
  }
  if (EmulatedKeyboard* emulator = service_->Emulator();
      emulator && !options_.descriptorFile.isEmpty() &&
      !LoadEmulatedDescriptor(*emulator, options_.descriptorFile, error))
    return false;
  // A node that cannot be opened is named in the one error line of a
  // command that needs the keyboard, not on a line of its own.
  if (!service_->CreateDevices()) {
    error = QStringLiteral("the keyboard object cannot be made");
    return false;
  }
  service_->Connect();
  Pump().PumpMessages(0);
  service_->CheckForChanges();
  return true;
}

bool CliSession::LockConfigFolder(QString& error) {
  // The configuration folder itself is the one folder a command creates.
  const QString folder = GetConfigPath();
  QString why;
  if (!EnsureConfigFolder(&why)) {
    error = QStringLiteral("cannot create the configuration folder %1: %2").arg(folder, why);
    return false;
  }
  // A command that only reads is not held up by a program or command that writes.
  if (IsReadOnlyCommand(options_.command)) return true;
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
  KeyboardModel& model = service_->Model();
  MacroStore& macros = service_->Macros();
  for (const QString& notice : model.TakeNotices())
    std::fprintf(stderr, "q905ctl: %s\n", notice.toLocal8Bit().constData());
  if (macros.TakeDamagedReset()) {
    const QByteArray file = QFile::encodeName(MacroStore::FilePath());
    std::fprintf(stderr, "q905ctl: %s was damaged and has been emptied (kept as %s.damaged)\n", file.constData(),
                 file.constData());
  }
  QStringList unwritten = model.TakeWriteFailures();
  if (macros.TakeSaveFailure()) unwritten << MacroStore::FilePath();
  if (!unwritten.isEmpty() && status == ExitOk) {
    QStringList reasons;
    for (const QString& file : unwritten) reasons << WriteFailure(file);
    error = reasons.join(QStringLiteral("; "));
    status = ExitFailed;
  }
  // The state file changes only when the keyboard's state did.
  EmulatedKeyboard* emulator = service_->Emulator();
  if (emulator && !options_.stateFile.isEmpty()) {
    const QByteArray state = emulator->State().Serialize();
    if (state != savedState_) {
      if (emulator->SaveState(options_.stateFile)) {
        savedState_ = state;
      } else if (status == ExitOk) {
        error = QStringLiteral("the emulator state: %1").arg(WriteFailure(options_.stateFile));
        status = ExitFailed;
      }
    }
  }
  return status;
}

}  // namespace q905::cli
