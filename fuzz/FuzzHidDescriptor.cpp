// The report-descriptor parser against any bytes, as a device hands them over.

#include "device/HidDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto info = q905::ParseReportDescriptor(std::span<const uint8_t>(data, size), &error);
  if (info) {
    if (info->collections.empty()) std::abort();
    for (auto type : {q905::HidReportType::Input, q905::HidReportType::Output, q905::HidReportType::Feature}) {
      for (const auto& report : info->Reports(type)) (void)report;
      (void)info->ValueReportIds(type);
      // A collection's reports are parts of the whole descriptor's.
      for (const auto& collection : info->collections)
        if (collection.ReportByteLength(type) > info->ReportByteLength(type)) std::abort();
    }
  }
  return 0;
}
