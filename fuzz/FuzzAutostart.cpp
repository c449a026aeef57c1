// The autostart entry reader against any bytes, and the entry the program
// writes for any program path.

#include "cli/Autostart.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)q905::cli::AutostartEntryEnabled(bytes);
  (void)q905::cli::AutostartEntry(QString::fromLocal8Bit(bytes));
  return 0;
}
