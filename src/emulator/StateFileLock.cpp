/*
 * Locks an emulator state file through a companion file beside it, not through the state file
 * itself.
 */
#include "emulator/StateFileLock.h"

namespace q905 {

// The suffix follows the whole name, so kb.txt is locked through kb.txt.lock.
ConfigLock LockStateFile(const QString& stateFile, ConfigLockHolder holder) {
  return ConfigLock::AcquireFile(stateFile + QStringLiteral(".lock"),
                                 QStringLiteral("the emulator state file %1").arg(stateFile), holder,
                                 kConfigLockCommandWaitMs);
}

}  // namespace q905
