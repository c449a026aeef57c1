#pragma once
// Builds HID report descriptors item by item, each value in the shortest
// encoding. The emulated devices describe themselves with it.

#include <cstdint>
#include <vector>

namespace q905 {

class DescriptorBuilder {
 public:
  DescriptorBuilder& UsagePage(uint16_t page) { return Item(0x04, page); }
  DescriptorBuilder& Usage(uint16_t usage) { return Item(0x08, usage); }
  DescriptorBuilder& LogicalMinimum(uint32_t value) { return Item(0x14, value); }
  DescriptorBuilder& LogicalMaximum(uint32_t value) { return Item(0x24, value); }
  DescriptorBuilder& ReportSize(uint32_t bits) { return Item(0x74, bits); }
  DescriptorBuilder& ReportId(uint8_t id) { return Item(0x84, id); }
  DescriptorBuilder& ReportCount(uint32_t count) { return Item(0x94, count); }
  DescriptorBuilder& Collection(uint8_t kind) { return Item(0xA0, kind); }
  DescriptorBuilder& EndCollection() { return Raw({0xC0}); }
  DescriptorBuilder& Input(uint8_t flags = 0x02) { return Item(0x80, flags); }
  DescriptorBuilder& Output(uint8_t flags = 0x02) { return Item(0x90, flags); }
  DescriptorBuilder& Feature(uint8_t flags = 0x02) { return Item(0xB0, flags); }
  DescriptorBuilder& Raw(std::initializer_list<uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  // tagAndType is the prefix without its size bits.
  DescriptorBuilder& Item(uint8_t tagAndType, uint32_t value) {
    if (value <= 0xFF) {
      bytes_.push_back(tagAndType | 1);
      bytes_.push_back(static_cast<uint8_t>(value));
    } else if (value <= 0xFFFF) {
      bytes_.push_back(tagAndType | 2);
      bytes_.push_back(static_cast<uint8_t>(value));
      bytes_.push_back(static_cast<uint8_t>(value >> 8));
    } else {
      bytes_.push_back(tagAndType | 3);
      for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    return *this;
  }

  std::vector<uint8_t> bytes_;
};

// A vendor-defined interface in the keyboard's shape: one application
// collection, one input and one output report of the given data sizes under
// the report id, and byte-array feature reports (id, data bytes).
struct FeatureReportLayout {
  uint8_t id;
  uint16_t dataBytes;
};
std::vector<uint8_t> VendorInterfaceDescriptor(uint16_t usagePage, uint16_t usage, uint8_t reportId,
                                               uint16_t inputDataBytes, uint16_t outputDataBytes,
                                               const std::vector<FeatureReportLayout>& features);

}  // namespace q905
