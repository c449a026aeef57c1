#pragma once
// The firmware-update state shared by the shell's update service (which sets
// it), the transport (which refuses ordinary transfers to the updating device
// while its transfer runs) and the keyboard model.

#include "sys/Installed.h"

namespace q905 {

class DeviceModel;

struct FirmwareUpdateState {
  bool updateInProgress = false;
  bool transferActive = false;
  DeviceModel* updatingDevice = nullptr;
};

// The installed state (Installed<FirmwareUpdateState>, owned by the
// composition root), or a state of the process's own where none is.
FirmwareUpdateState& GetFirmwareUpdateState();

}  // namespace q905
