// The report-descriptor parser against any bytes, as a device hands them over.

#include "device/HidDescriptor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto info = q905::ParseReportDescriptor(std::span<const uint8_t>(data, size), &error);
  if (info) {
    for (auto type : {q905::HidReportType::Input, q905::HidReportType::Output, q905::HidReportType::Feature}) {
      for (const auto& report : info->Reports(type)) (void)report;
      (void)info->ValueReportIds(type);
    }
  }
  return 0;
}
