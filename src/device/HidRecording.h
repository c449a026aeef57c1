#pragma once
// The text format of hid-tools' hid-recorder, which hid-decode and
// hid-replay read: per device "N:" name, "P:" physical path, "I:" bus,
// vendor and product (hexadecimal), "R:" the report descriptor's length and
// bytes, then "E:" input events (seconds.microseconds, length, bytes);
// "#" lines are comments, "D:" numbers the devices of a multi-device file.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace q905 {

// The largest descriptor the kernel keeps (HID_MAX_DESCRIPTOR_SIZE).
inline constexpr size_t kHidRecordingMaxDescriptor = 4096;
// A recording file larger than this is not read.
inline constexpr qint64 kHidRecordingMaxFileBytes = 16 * 1024 * 1024;

struct HidRecordedDevice {
  QString name;
  QString physicalPath;
  uint32_t bus = 0;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::vector<uint8_t> descriptor;
};

// The first device's header of a recording's text; nullopt, with the line
// and reason in error, when it has no well-formed "R:" line.
std::optional<HidRecordedDevice> ParseHidRecording(const QByteArray& text, QString* error = nullptr);
// The same from a file, which must be a regular file of a sane size.
std::optional<HidRecordedDevice> ReadHidRecording(const QString& path, QString* error = nullptr);

// The header lines of one device (N:, P:, I:, R:), each ending in '\n'.
QByteArray FormatHidRecordingHeader(const HidRecordedDevice& device);
// One "E:" line of an input report (report id byte included) at ms after
// the start of the recording.
QByteArray FormatHidRecordingEvent(uint64_t ms, const uint8_t* report, size_t length);

}  // namespace q905
