#pragma once
// The emulated keyboard described by the report descriptor of a
// hid-recorder file (--emulate-descriptor=FILE): a real keyboard's
// descriptor, so matching and claiming meet what a real device declares.

#include <QString>

namespace q905 {
class EmulatedDevice;
}

namespace q905::cli {

// False, with the reason in error, when the file is not a hid-recorder file
// or its descriptor is malformed.
bool LoadEmulatedDescriptor(EmulatedDevice& device, const QString& path, QString& error);

}  // namespace q905::cli
