// The hid-recorder text format: what the emulator reads of a recording and
// what q905ctl record writes.

#include "device/HidRecording.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

// The vendor and product id are written as four lower-case digits, so 0x000a becomes 000a, and the
// R line starts with the number of bytes, here 8. The event time is given in milliseconds and
// written in seconds: 61234 becomes 000061.234000.
TEST(HidRecording, WrittenHeaderAndEventsReadBack) {
  HidRecordedDevice device;
  device.name = QStringLiteral("V-RWQ905");
  device.physicalPath = QStringLiteral("usb-0000:00:14.0-2/input1");
  device.bus = 3;
  device.vendorId = 0x1209;
  device.productId = 0x000a;
  device.descriptor = {0x06, 0x19, 0xff, 0x09, 0x01, 0xa1, 0x01, 0xc0};
  const QByteArray header = FormatHidRecordingHeader(device);
  EXPECT_EQ(header.toStdString(),
            "N: V-RWQ905\nP: usb-0000:00:14.0-2/input1\nI: 3 1209 000a\nR: 8 06 19 ff 09 01 a1 01 c0\n");
  const uint8_t report[] = {0x08, 0x01, 0xab};
  EXPECT_EQ(FormatHidRecordingEvent(61234, report, 3).toStdString(), "E: 000061.234000 3 08 01 ab\n");

  // The reader has to skip the comment and the D line, accept CRLF as well as LF, and keep the
  // first descriptor although a second R line follows.
  const std::optional<HidRecordedDevice> back =
      ParseHidRecording("# comment\r\nD: 0\r\n" + header + FormatHidRecordingEvent(5, report, 3) + "R: 2 05 01\n");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, device.name);
  EXPECT_EQ(back->physicalPath, device.physicalPath);
  EXPECT_EQ(back->vendorId, device.vendorId);
  EXPECT_EQ(back->productId, device.productId);
  EXPECT_EQ(back->descriptor, device.descriptor);  // the first device's
}

TEST(HidRecording, MalformedLinesAreRefusedWithTheirLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "no \"R:\" line with a report descriptor"},
      {"N: x\nE: 0.0 1 00\n", "no \"R:\" line with a report descriptor"},
      {"R: 3 05 01\n", "line 1: 2 descriptor bytes where the line declares 3"},
      {"R: 0\n", "line 1: the descriptor length is not 1 to 4096"},
      {"R: 4097 00\n", "line 1: the descriptor length is not 1 to 4096"},
      {"# c\nR: 2 05 zz\n", "line 2: \"zz\" is not a hexadecimal byte"},
      {"R: 2 05 100\n", "line 1: \"100\" is not a hexadecimal byte"},
      {"I: 3 12345 0001\nR: 1 c0\n", "line 1: \"I:\" needs a bus, a vendor and a product id in hexadecimal"},
      {"hello\n", "line 1: not a hid-recorder line"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(ParseHidRecording(c.text, &error)) << c.text;
    EXPECT_EQ(error.toStdString(), c.error) << c.text;
  }
}

}  // namespace
}  // namespace q905
