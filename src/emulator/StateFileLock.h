#pragma once
// One user of an emulator state file at a time: two runs that load the
// same state and save it at their end would lose each other's changes.

#include "sys/ConfigLock.h"

#include <QString>

namespace q905 {

// The lock on STATEFILE.lock beside the state file (made when missing),
// held from before the state is read until after it is saved. q905 holding
// it refuses a command at once; another command is waited for, bounded.
ConfigLock LockStateFile(const QString& stateFile, ConfigLockHolder holder);

}  // namespace q905
