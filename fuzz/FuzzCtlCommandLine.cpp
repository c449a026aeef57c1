// q905ctl's command line against any words: the input split at NUL bytes
// is the argument list after the program's name.

#include "cli/CliOptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QStringList arguments;
  for (const QByteArray& word : QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0'))
    arguments << QString::fromLocal8Bit(word);
  QString error;
  const auto options = q905::cli::ParseCliOptions(arguments, error);
  // Every refusal says why.
  if (!options && error.isEmpty()) __builtin_trap();
  return 0;
}
