/*
 * Picks the installed shell or a process-wide headless one, which is built on the first call even
 * when another is installed.
 */
#include "device/DeviceShell.h"

#include "sys/Installed.h"

#include <cstdio>

namespace q905 {
namespace {

DeviceShell& HeadlessShell() {
  static DeviceShell shell;
  return shell;
}

}  // namespace

void DeviceShell::ShowPlainMessage(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

DeviceShell& GetDeviceShell() { return Installed<DeviceShell>::GetOr(HeadlessShell()); }

}  // namespace q905
