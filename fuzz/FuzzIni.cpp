// The INI reader against any bytes, read the way skin files are read.

#include "sys/Ini.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  q905::IniDocument ini;
  ini.Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  for (const char* key : {"Normal", "Over", "Mask", "TransparentColor", "OffsetX"}) ini.ReadString("SCREEN", key);
  for (const auto& entry : ini.Entries("BUTTONPOS")) (void)entry;
  for (const QString& section : ini.Sections()) ini.Keys(section);
  ini.SetValue("SCREEN", "Normal", "x.bmp");
  ini.Serialize();
  return 0;
}
