// Prints where the program looks for its data, one folder a line: skins,
// tray icons, firmware. The data folder test runs a copy of it from a tree
// of its own.
#include "sys/Paths.h"
#include "update/FirmwareProvision.h"

#include <cstdio>

int main() {
  using namespace q905;
  std::printf("%s\n%s\n%s\n", qPrintable(GetSkinsFolder()), qPrintable(GetTrayIconFolder()),
              qPrintable(InstalledFirmwareFolder()));
  return 0;
}
