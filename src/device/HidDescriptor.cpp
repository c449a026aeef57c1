/*
 * Turns the bytes of a HID report descriptor into the ids and sizes of its reports, for the whole
 * descriptor and for each top-level application collection. A Parser walks the items once: global
 * items change a state that persists, usages collect until the next main item, and each input,
 * output or feature item adds its bits both to whole_ and to the collection it counts to. Results
 * are copied out only after the entire walk has succeeded, so a malformed descriptor yields a
 * reason and no partial result. A Parser is good for one run, since nothing resets its state.
 */
#include "device/HidDescriptor.h"

#include <algorithm>
#include <map>

namespace q905 {
namespace {

// Covers all four values of the two type bits, so the switch in Parse has a case for whatever a
// prefix holds.
enum ItemType : uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

enum MainTag : uint8_t { TagInput = 8, TagOutput = 9, TagCollection = 10, TagFeature = 11, TagEndCollection = 12 };
enum GlobalTag : uint8_t {
  TagUsagePage = 0,
  TagReportSize = 7,
  TagReportId = 8,
  TagReportCount = 9,
  TagPush = 10,
  TagPop = 11
};
enum LocalTag : uint8_t { TagUsage = 0 };

// Has to be tested before the normal decoding, where the same byte would read as a reserved item
// type and fail the descriptor.
constexpr uint8_t kLongItemPrefix = 0xFE;
constexpr uint32_t kApplicationCollection = 1;
constexpr uint32_t kConstantFlag = 0x01;
constexpr uint32_t kVariableFlag = 0x02;

// Stays in force across main items until changed, and is saved and restored as a whole by push and
// pop. A reportId of 0 means that no id was declared; GlobalItem refuses an explicit 0, so the two
// cannot be confused.
struct GlobalState {
  uint32_t usagePage = 0;
  uint32_t reportSize = 0;
  uint32_t reportCount = 0;
  uint32_t reportId = 0;
};

// The sum is 64 bits wide so that a field can be added first and checked against the limit
// afterwards without wrapping.
struct Report {
  uint64_t bits = 0;
  bool hasValue = false;
};

// The reports of the whole descriptor or of one top-level collection.
struct Part {
  uint32_t usage = 0;  // page in the high word
  // Keyed by report id; the map's order gives the lists in HidCollectionInfo their order by id.
  std::map<uint32_t, Report> reports[3];

  // The narrowing casts lose nothing: GlobalItem keeps ids at 255 or less, and Field keeps a
  // report at 16384 * 8 = 131072 bits or less.
  void Fill(HidCollectionInfo& info) const {
    info.usagePage = static_cast<uint16_t>(usage >> 16);
    info.usage = static_cast<uint16_t>(usage & 0xFFFF);
    for (int type = 0; type < 3; ++type)
      for (const auto& [id, report] : reports[type])
        info.reports[type].push_back(
            HidReportInfo{static_cast<uint8_t>(id), static_cast<uint32_t>(report.bits), report.hasValue});
  }
};

// Adds the bits of one main item to a report.
void AddField(Report& report, uint64_t bits, bool value) {
  report.bits += bits;
  report.hasValue |= value;
}

class Parser {
 public:
  explicit Parser(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::optional<HidDescriptorInfo> Run(std::string* error) {
    if (!Parse()) {
      if (error) *error = error_;
      return std::nullopt;
    }
    HidDescriptorInfo info;
    // Field gathers reports in whole_ but no usage, so the first collection lends its own. Parse
    // has failed already if tops_ is empty, so front() exists.
    whole_.usage = tops_.front().usage;
    whole_.Fill(info);
    info.collections.resize(tops_.size());
    for (size_t i = 0; i < tops_.size(); ++i) tops_[i].Fill(info.collections[i]);
    return info;
  }

 private:
  bool Fail(const char* reason) {
    error_ = reason;
    return false;
  }

  // A short item's prefix holds the size code in bits 0-1, the type in bits 2-3 and the tag in
  // bits 4-7. For example 75 08 has size code 1, type 1 (Global) and tag 7, which sets the report
  // size to 8.
  bool Parse() {
    if (bytes_.empty()) return Fail("empty descriptor");
    size_t pos = 0;
    while (pos < bytes_.size()) {
      const uint8_t prefix = bytes_[pos];
      if (prefix == kLongItemPrefix) {
        // Long items carry no information this parser uses; skip them whole.
        if (pos + 3 > bytes_.size()) return Fail("truncated long item");
        // The prefix is followed by a data size, a tag byte and the data: a size byte of 5 makes
        // an item of 3 + 5 = 8 bytes.
        const size_t size = bytes_[pos + 1];
        if (pos + 3 + size > bytes_.size()) return Fail("truncated long item");
        pos += 3 + size;
        continue;
      }
      // Size code 3 stands for four bytes, not three.
      static constexpr size_t kSizes[4] = {0, 1, 2, 4};
      const size_t size = kSizes[prefix & 0x03];
      if (pos + 1 + size > bytes_.size()) return Fail("truncated item");
      uint32_t value = 0;
      // Data is little-endian and taken as unsigned: 34 12 becomes 0x1234, and an item without
      // data has the value 0.
      for (size_t i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes_[pos + 1 + i]) << (8 * i);
      const auto type = static_cast<ItemType>((prefix >> 2) & 0x03);
      const uint8_t tag = prefix >> 4;
      pos += 1 + size;

      bool ok = true;
      switch (type) {
        case Main: ok = MainItem(tag, value); break;
        case Global: ok = GlobalItem(tag, value); break;
        case Local: LocalItem(tag, value, size); break;
        case Reserved: return Fail("reserved item type");
      }
      if (!ok) return false;
    }
    // Catches collections left open at the end; a surplus end is caught in MainItem, before depth_
    // could go negative.
    if (depth_ != 0) return Fail("unbalanced collections");
    if (tops_.empty()) return Fail("no application collection");
    return true;
  }

  bool MainItem(uint8_t tag, uint32_t value) {
    bool ok = true;
    switch (tag) {
      case TagInput: ok = Field(HidReportType::Input, value); break;
      case TagOutput: ok = Field(HidReportType::Output, value); break;
      case TagFeature: ok = Field(HidReportType::Feature, value); break;
      case TagCollection:
        if (depth_ >= kHidMaxCollectionDepth) return Fail("collections nested too deep");
        // Only an application collection at depth 0 becomes a device of its own; nested ones just
        // raise the depth. This must run before usages_ is cleared below, because the collection
        // takes its usage from there.
        if (depth_ == 0 && value == kApplicationCollection && !OpenTopCollection()) return false;
        ++depth_;
        break;
      case TagEndCollection:
        if (depth_ == 0) return Fail("end collection without collection");
        --depth_;
        break;
      default:
        // Reserved main tags are ignored, as HID hosts do.
        break;
    }
    // Local items apply to the next main item only, whatever its tag; without this a field's
    // usages would leak into a later collection.
    usages_.clear();
    return ok;
  }

  // Size and count are checked before they are multiplied, so one item adds at most 256 * 12288 =
  // 3145728 bits. Constant padding adds bits too, as it takes up room in the report.
  bool Field(HidReportType type, uint32_t flags) {
    if (global_.reportSize > kHidMaxReportSize) return Fail("report size too large");
    if (global_.reportCount > kHidMaxReportCount) return Fail("report count too large");
    const uint64_t bits = uint64_t{global_.reportSize} * global_.reportCount;
    // Size 8, count 63 and flags 0x02 make a value field; flags 0x03 (constant), flags 0x00
    // (array) or size 1 do not.
    const bool value =
        global_.reportSize > 1 && global_.reportCount > 0 && !(flags & kConstantFlag) && (flags & kVariableFlag);
    const int t = static_cast<int>(type);
    Report& whole = whole_.reports[t][global_.reportId];
    AddField(whole, bits, value);
    // The whole report bounds every part of it.
    if (whole.bits > uint64_t{kHidMaxReportBytes} * 8) return Fail("report too long");
    Part& part = tops_.empty() ? beforeTop_ : tops_.back();
    AddField(part.reports[t][global_.reportId], bits, value);
    return true;
  }

  bool OpenTopCollection() {
    if (static_cast<int>(tops_.size()) >= kHidMaxTopCollections) return Fail("too many collections");
    Part part;
    // With several usages the first one counts. With none, page 0xFF00 gives 0xFF000000, that is
    // usage 0 on that page.
    part.usage = usages_.empty() ? global_.usagePage << 16 : usages_.front();
    // Only the first collection inherits the earlier items; from then on tops_ is never empty and
    // Field no longer uses beforeTop_.
    if (tops_.empty())
      for (int type = 0; type < 3; ++type) part.reports[type] = std::move(beforeTop_.reports[type]);
    tops_.push_back(std::move(part));
    return true;
  }

  bool GlobalItem(uint8_t tag, uint32_t value) {
    switch (tag) {
      case TagUsagePage: global_.usagePage = value & 0xFFFF; break;
      case TagReportSize: global_.reportSize = value; break;
      case TagReportCount: global_.reportCount = value; break;
      case TagReportId:
        if (value == 0 || value > 255) return Fail("invalid report id");
        // Going back to an id used before continues that report, because Field adds to the
        // existing map entry.
        global_.reportId = value;
        break;
      case TagPush:
        if (static_cast<int>(stack_.size()) >= kHidMaxGlobalStack) return Fail("push stack overflow");
        stack_.push_back(global_);
        break;
      case TagPop:
        if (stack_.empty()) return Fail("pop without push");
        global_ = stack_.back();
        stack_.pop_back();
        break;
      default:
        // Logical and physical ranges and units (1..6) do not change report
        // sizes; tags above Pop are reserved.
        if (tag > TagPop) return Fail("reserved global item");
        break;
    }
    return true;
  }

  // Other local tags, such as usage ranges, are dropped. Usage 6 in one byte on page 1 is stored
  // as 0x00010006.
  void LocalItem(uint8_t tag, uint32_t value, size_t size) {
    if (tag != TagUsage) return;
    // A four-byte usage names its page itself; a shorter one uses the current page.
    usages_.push_back(size == 4 ? value : (global_.usagePage << 16) | (value & 0xFFFF));
  }

  std::span<const uint8_t> bytes_;
  std::string error_;
  GlobalState global_;
  std::vector<GlobalState> stack_;
  std::vector<uint32_t> usages_;
  Part whole_;
  std::vector<Part> tops_;
  Part beforeTop_;  // main items before the first application collection
  int depth_ = 0;
};

}  // namespace

// The longest report decides: 12 bits round up to 2 data bytes and give 3. The largest possible
// result, 16384 + 1, still fits 16 bits.
uint16_t HidCollectionInfo::ReportByteLength(HidReportType type) const {
  const auto& list = Reports(type);
  if (list.empty()) return 0;
  uint32_t longest = 0;
  for (const HidReportInfo& report : list) longest = std::max(longest, report.DataBytes());
  return static_cast<uint16_t>(longest + 1);
}

std::vector<uint8_t> HidCollectionInfo::ValueReportIds(HidReportType type) const {
  std::vector<uint8_t> ids;
  for (const HidReportInfo& report : Reports(type))
    if (report.hasValue) ids.push_back(report.id);
  return ids;
}

bool HidCollectionInfo::DeclaresReport(HidReportType type, uint8_t id) const {
  const auto& list = Reports(type);
  return std::any_of(list.begin(), list.end(), [id](const HidReportInfo& report) { return report.id == id; });
}

std::optional<HidDescriptorInfo> ParseReportDescriptor(std::span<const uint8_t> descriptor, std::string* error) {
  return Parser(descriptor).Run(error);
}

}  // namespace q905
