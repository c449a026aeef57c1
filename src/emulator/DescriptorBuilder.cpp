/*
 * Composes one application collection whose input and output reports share an id, followed by the
 * feature reports.
 */
#include "emulator/DescriptorBuilder.h"

namespace q905 {

std::vector<uint8_t> VendorInterfaceDescriptor(uint16_t usagePage, uint16_t usage, uint8_t reportId,
                                               uint16_t inputDataBytes, uint16_t outputDataBytes,
                                               const std::vector<FeatureReportLayout>& features) {
  DescriptorBuilder d;
  d.UsagePage(usagePage).Usage(usage).Collection(0x01);
  // Report size is a global HID item and holds for the reports below; a usage is local and ends
  // with its main item, so each report states its own.
  d.LogicalMinimum(0).LogicalMaximum(0xFF).ReportSize(8);
  d.ReportId(reportId).Usage(0x01).ReportCount(inputDataBytes).Input();
  d.Usage(0x02).ReportCount(outputDataBytes).Output();
  for (const FeatureReportLayout& feature : features)
    d.ReportId(feature.id).Usage(feature.id).ReportCount(feature.dataBytes).Feature();
  d.EndCollection();
  return d.Bytes();
}

}  // namespace q905
