/*
 * Reads and writes the text lines of a hid-recorder recording. ReadHidRecording loads a file
 * within the size limit and passes its text to ParseHidRecording, which goes through it line by
 * line and stops where the first device's header is over. The two Format functions build the same
 * layout, so a formatted header followed by events forms a recording. On failure the parser gives
 * the line and the reason, and the file reader puts the path in front.
 */
#include "device/HidRecording.h"

#include "sys/RegularFile.h"

#include <QList>

namespace q905 {
namespace {

// Puts a space before every byte, so the result can follow a length directly: 05 and 0a give " 05
// 0a".
QByteArray HexBytes(const uint8_t* bytes, size_t length) {
  QByteArray text;
  text.reserve(qsizetype(length * 3));
  for (size_t i = 0; i < length; ++i) {
    text += ' ';
    text += QByteArray::number(bytes[i], 16).rightJustified(2, '0');
  }
  return text;
}

void Fail(QString* error, int line, const QString& why) {
  if (error) *error = QStringLiteral("line %1: %2").arg(line).arg(why);
}

// "R: N b0 b1 ..." after its prefix; empty with the reason when malformed.
std::optional<std::vector<uint8_t>> ParseDescriptorLine(const QByteArray& rest, QString& why) {
  // Runs of blanks are collapsed first, so they do not count as words. An empty line still gives
  // one empty word, which fails as a length.
  const QList<QByteArray> words = rest.simplified().split(' ');
  bool ok = false;
  const uint declared = words.value(0).toUInt(&ok);
  if (!ok || declared == 0 || declared > kHidRecordingMaxDescriptor) {
    why = QStringLiteral("the descriptor length is not 1 to %1").arg(kHidRecordingMaxDescriptor);
    return std::nullopt;
  }
  // The first word is the length itself: "3 05 01 09" has four words and declares three bytes.
  if (uint(words.size() - 1) != declared) {
    why = QStringLiteral("%1 descriptor bytes where the line declares %2").arg(words.size() - 1).arg(declared);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(declared);
  for (qsizetype i = 1; i < words.size(); ++i) {
    const uint value = words[i].toUInt(&ok, 16);
    // The size test also refuses forms that the conversion would take, such as "0x5" or "005"; a
    // single digit is accepted.
    if (!ok || words[i].size() > 2) {
      why = QStringLiteral("\"%1\" is not a hexadecimal byte").arg(QString::fromLatin1(words[i].left(16)));
      return std::nullopt;
    }
    bytes.push_back(uint8_t(value));
  }
  return bytes;
}

}  // namespace

std::optional<HidRecordedDevice> ParseHidRecording(const QByteArray& text, QString* error) {
  HidRecordedDevice device;
  bool haveDescriptor = false;
  // Counts blank and comment lines as well, so an error names the line as an editor shows it.
  int number = 0;
  for (const QByteArray& raw : text.split('\n')) {
    ++number;
    // Accepts files with CR LF line ends.
    const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line.size() < 2 || line[1] != ':') {
      Fail(error, number, QStringLiteral("not a hid-recorder line"));
      return std::nullopt;
    }
    const char kind = line[0];
    const QByteArray rest = line.mid(2).trimmed();
    // The first device's header is read; its events and later devices are not needed.
    if (kind == 'D' && haveDescriptor) break;
    if (kind == 'E') {
      if (haveDescriptor) break;
      continue;
    }
    if (kind == 'R') {
      // A second descriptor belongs to another device, also in a file without "D:" lines.
      if (haveDescriptor) break;
      QString why;
      std::optional<std::vector<uint8_t>> bytes = ParseDescriptorLine(rest, why);
      if (!bytes) {
        Fail(error, number, why);
        return std::nullopt;
      }
      device.descriptor = std::move(*bytes);
      haveDescriptor = true;
    } else if (kind == 'N') {
      device.name = QString::fromUtf8(rest.left(256));
    } else if (kind == 'P') {
      device.physicalPath = QString::fromUtf8(rest.left(256));
    } else if (kind == 'I') {
      const QList<QByteArray> words = rest.simplified().split(' ');
      bool busOk = false, vendorOk = false, productOk = false;
      const uint bus = words.value(0).toUInt(&busOk, 16);
      const uint vendor = words.value(1).toUInt(&vendorOk, 16);
      const uint product = words.value(2).toUInt(&productOk, 16);
      // The conversion accepts 32 bits, so the ids are range-checked before they are narrowed; "3
      // 1234 abcd" gives bus 3, vendor 0x1234 and product 0xABCD.
      if (words.size() != 3 || !busOk || !vendorOk || !productOk || vendor > 0xFFFF || product > 0xFFFF) {
        Fail(error, number, QStringLiteral("\"I:\" needs a bus, a vendor and a product id in hexadecimal"));
        return std::nullopt;
      }
      device.bus = bus;
      device.vendorId = uint16_t(vendor);
      device.productId = uint16_t(product);
    }
  }
  // Only the descriptor is required; without the other lines the name and path stay empty and the
  // numbers 0.
  if (!haveDescriptor) {
    if (error) *error = QStringLiteral("no \"R:\" line with a report descriptor");
    return std::nullopt;
  }
  return device;
}

std::optional<HidRecordedDevice> ReadHidRecording(const QString& path, QString* error) {
  QString why;
  const std::optional<QByteArray> bytes = ReadRegularFile(path, kHidRecordingMaxFileBytes, &why);
  if (!bytes) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, why);
    return std::nullopt;
  }
  std::optional<HidRecordedDevice> device = ParseHidRecording(*bytes, &why);
  if (!device && error) *error = QStringLiteral("%1 is not a hid-recorder file: %2").arg(path, why);
  return device;
}

QByteArray FormatHidRecordingHeader(const HidRecordedDevice& device) {
  QByteArray text;
  text += "N: " + device.name.toUtf8() + '\n';
  text += "P: " + device.physicalPath.toUtf8() + '\n';
  text += "I: " + QByteArray::number(device.bus, 16) + ' ' +
          QByteArray::number(device.vendorId, 16).rightJustified(4, '0') + ' ' +
          QByteArray::number(device.productId, 16).rightJustified(4, '0') + '\n';
  // No blank is written after the length because HexBytes starts with one: the bytes 05 01 give
  // "R: 2 05 01".
  text += "R: " + QByteArray::number(qulonglong(device.descriptor.size())) +
          HexBytes(device.descriptor.data(), device.descriptor.size()) + '\n';
  return text;
}

// The fraction is in microseconds though the input is in milliseconds: at 12345 ms the report 01
// ff becomes "E: 000012.345000 2 01 ff". Seconds beyond six digits are written in full, not cut.
QByteArray FormatHidRecordingEvent(uint64_t ms, const uint8_t* report, size_t length) {
  const QByteArray seconds = QByteArray::number(qulonglong(ms / 1000)).rightJustified(6, '0');
  const QByteArray micro = QByteArray::number(qulonglong(ms % 1000) * 1000).rightJustified(6, '0');
  return "E: " + seconds + '.' + micro + ' ' + QByteArray::number(qulonglong(length)) + HexBytes(report, length) + '\n';
}

}  // namespace q905
