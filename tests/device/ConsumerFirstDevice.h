#pragma once
// A keyboard-shaped interface whose vendor collection is not the first: a
// consumer control collection (input report 2) comes before the 0xFF19
// collection (report 8), as on interfaces that carry media keys too. Every
// command is answered on report 8 with its code.

#include "emulator/DescriptorBuilder.h"
#include "emulator/EmulatedDevice.h"

namespace q905::testing {

inline std::vector<uint8_t> ConsumerThenKeyboardDescriptor() {
  DescriptorBuilder consumer;
  consumer.UsagePage(0x000C).Usage(0x0001).Collection(0x01).ReportId(2);
  consumer.LogicalMinimum(0).LogicalMaximum(0x03FF).ReportSize(16).ReportCount(1).Input(0x00).EndCollection();
  std::vector<uint8_t> bytes = consumer.Bytes();
  const std::vector<uint8_t> keyboard = VendorInterfaceDescriptor(0xFF19, 0xFF19, 8, 63, 63, {{0x42, 1028}});
  bytes.insert(bytes.end(), keyboard.begin(), keyboard.end());
  return bytes;
}

class ConsumerFirstDevice : public EmulatedDevice {
 public:
  ConsumerFirstDevice()
      : EmulatedDevice(EmulatedIdentity{HidAttributes{0x1209, 0x0001, 0x0104}, QStringLiteral("media keyboard"),
                                        ConsumerThenKeyboardDescriptor()}) {}

  void SendConsumerReport(uint16_t usage) { SendInput(2, {uint8_t(usage), uint8_t(usage >> 8)}); }
  void SendKeyboardReport(uint8_t code) {
    std::vector<uint8_t> report(63, 0);
    report[0] = code;
    SendInput(8, std::move(report));
  }
  // A report id that no collection declares.
  void SendUndeclaredReport() { SendInput(9, {0x01}); }

 protected:
  void OnOutputReport(const uint8_t* data, size_t length) override {
    if (length > 1) SendKeyboardReport(data[1]);
  }
};

}  // namespace q905::testing
