#pragma once
// A small, strict parser of HID report descriptors. It computes what the
// device layer needs from a descriptor: every report per report type with
// its size, the report lengths counted as HID capabilities count them (report
// id byte included), for the whole descriptor and for each top-level
// application collection, which a HID host presents as a device of its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace q905 {

enum class HidReportType { Input = 0, Output = 1, Feature = 2 };

struct HidReportInfo {
  uint8_t id = 0;     // 0 where the descriptor declares no report ids
  uint32_t bits = 0;  // all fields of the report, padding included
  // At least one value field: data (not constant), variable, wider than one
  // bit. One-bit fields and arrays are buttons to a HID host.
  bool hasValue = false;
  uint32_t DataBytes() const { return (bits + 7) / 8; }
};

// A usage with the reports declared under it.
struct HidCollectionInfo {
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  std::vector<HidReportInfo> reports[3];  // indexed by HidReportType, ordered by id

  const std::vector<HidReportInfo>& Reports(HidReportType type) const { return reports[static_cast<int>(type)]; }
  // 1 for the report id byte plus the longest report of the type; 0 without reports.
  uint16_t ReportByteLength(HidReportType type) const;
  // The ids of the reports of the type that carry value fields, as a HID
  // host lists them in its value capabilities.
  std::vector<uint8_t> ValueReportIds(HidReportType type) const;
  bool DeclaresReport(HidReportType type, uint8_t id) const;
};

// The whole descriptor: the usage of its first top-level application
// collection and every report of the descriptor, plus each top-level
// application collection on its own, in descriptor order. Main items outside
// any application collection count to the one before them (the first one
// when none came before).
struct HidDescriptorInfo : HidCollectionInfo {
  std::vector<HidCollectionInfo> collections;  // never empty
};

// Limits beyond which a descriptor is refused as malformed.
inline constexpr uint32_t kHidMaxReportSize = 256;     // bits of one field
inline constexpr uint32_t kHidMaxReportCount = 12288;  // fields of one main item
inline constexpr uint32_t kHidMaxReportBytes = 16384;  // one report, id byte excluded
inline constexpr int kHidMaxGlobalStack = 16;
inline constexpr int kHidMaxCollectionDepth = 64;
inline constexpr int kHidMaxTopCollections = 64;

// Parses the descriptor; nullopt for a malformed one, with the reason in
// error when given.
std::optional<HidDescriptorInfo> ParseReportDescriptor(std::span<const uint8_t> descriptor,
                                                       std::string* error = nullptr);

}  // namespace q905
