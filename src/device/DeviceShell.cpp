/*
 * Supplies the headless behaviour of the shell, where selecting a device only moves the table's
 * current index, and hands out the installed shell or this default.
 */
#include "device/DeviceShell.h"

#include "device/DeviceTable.h"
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

bool DeviceShell::SelectDevice(DeviceTable& table, int index, bool force) {
  TClassDevice* device = table.Get(index);
  if (!device || !device->IsUsable(true)) return false;
  table.SetCurrentIndex(index);
  return true;
}

bool DeviceShell::SelectNextDevice(DeviceTable& table) {
  const int count = table.Count();
  // The last step lands on the current device itself: with 3 devices and index 1 current, the
  // order is 2, 0, 1. An empty table skips the loop, so the modulo never sees zero.
  for (int step = 1; step <= count; ++step)
    if (SelectDevice(table, (table.CurrentIndex() + step) % count, false)) return true;
  return false;
}

void DeviceShell::SendTickCount(DeviceTable& table, int deviceIndex) { table.SendTickReports(deviceIndex); }

DeviceShell& GetDeviceShell() { return Installed<DeviceShell>::GetOr(HeadlessShell()); }

}  // namespace q905
