#pragma once
// The firmware-update state shared by the shell's update service (which sets
// it), the transport (which refuses ordinary transfers to the updating device
// while its transfer runs) and the keyboard model.

namespace q905 {

class TClassDevice;

struct FirmwareUpdateState {
  bool updateInProgress = false;
  bool transferActive = false;
  TClassDevice* updatingDevice = nullptr;
};

FirmwareUpdateState& FirmwareUpdate();

}  // namespace q905
