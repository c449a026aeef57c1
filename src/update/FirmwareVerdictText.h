#pragma once
// The one line that sums up a judged firmware file: version, sum and the
// verdict, as q905ctl prints it and the bus answers it.

#include "update/FirmwareService.h"

#include <QString>

namespace q905 {

QString FirmwareVerdictLine(const FirmwareFileVerdict& verdict);

}  // namespace q905
