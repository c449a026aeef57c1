// The stored-file parsers (profile, macro store, macro export) against any
// bytes: a file is taken whole or refused, never read past its end.

#include "keyboard/ProfileRecord.h"
#include "macro/MacroStore.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)q905::ParseProfile(bytes);
  (void)q905::MacroStore::ParseStore(bytes);
  (void)q905::ParseMacroExport(bytes);
  return 0;
}
