#include "update/FirmwareImage.h"

#include "sys/RegularFile.h"

namespace q905 {
namespace {

// A HEX file of a 64 KB image with full records stays far below this.
constexpr qint64 kMaxHexFileSize = 4 * 1024 * 1024;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr int kEndOfFileRecord = 1;

// The record's type, or -1 for a line that is not a valid record.
int ReadHexLine(FirmwareImage& image, const QString& line) {
  constexpr int Refused = -1;
  if (line.size() > kMaxHexLineLength || !line.startsWith(QLatin1Char(':'))) return Refused;
  const QByteArray text = line.mid(1).toLatin1();
  // A lone digit at the end cannot make a byte.
  if (text.size() % 2 != 0) return Refused;
  QByteArray bytes;
  bytes.reserve(text.size() / 2);
  uint8_t sum = 0;
  for (qsizetype i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return Refused;
    const auto byte = static_cast<uint8_t>(high * 16 + low);
    bytes.append(static_cast<char>(byte));
    sum = static_cast<uint8_t>(sum + byte);
  }
  if (sum != 0 || bytes.size() < 5) return Refused;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
  const int count = b[0];
  const int address = b[1] * 256 + b[2];
  const int type = b[3];
  // Exactly the count's bytes of data and the sum: anything after them is
  // no part of the record.
  if (bytes.size() != 4 + count + 1) return Refused;
  if (type != 0) return type;
  if (address + count > static_cast<int>(kFirmwareImageSize)) return Refused;
  std::copy(b + 4, b + 4 + count, image.bytes.begin() + address);
  return type;
}

}  // namespace

// The total cannot overflow 32 bits, being at most 65536 * 255 = 0xFF0000; the cast keeps its low
// 16 bits.
void FirmwareImage::ComputeSum() {
  uint32_t total = 0;
  for (uint8_t byte : bytes) total += byte;
  sum = static_cast<uint16_t>(total);
}

QStringList SplitHexFile(const QByteArray& contents) {
  QStringList lines;
  QByteArray current;
  for (char c : contents) {
    // A blank line is kept as an empty string, which the line reader refuses for lack of a colon.
    if (c == '\n') {
      lines << QString::fromLatin1(current);
      current.clear();
    } else if (c != '\r') {
      current.append(c);
    }
  }
  if (!current.isEmpty()) lines << QString::fromLatin1(current);
  return lines;
}

bool ReadHexLines(FirmwareImage& image, const QStringList& lines) {
  image.Clear();
  bool ended = false;
  for (const QString& line : lines) {
    // Nothing follows the end-of-file record.
    if (ended) return false;
    const int type = ReadHexLine(image, line);
    if (type < 0) return false;
    ended = type == kEndOfFileRecord;
  }
  image.ComputeSum();
  return true;
}

bool LoadFirmwareImage(FirmwareImage& image, const QString& path, const QStringList* lines, const uint8_t* raw,
                       size_t rawLength) {
  if (path.isEmpty()) return false;
  const QString extension = path.right(3);
  if (extension != QLatin1String("hex") && extension != QLatin1String("HEX")) return false;
  if (raw) {
    image.Clear();
    if (rawLength == 0 || rawLength >= kFirmwareImageSize) return false;
    std::copy(raw, raw + rawLength, image.bytes.begin());
    image.ComputeSum();
    return true;
  }
  if (lines) return ReadHexLines(image, *lines);
  // Never blocks: a FIFO or device named as the image is refused at once.
  const std::optional<QByteArray> contents = ReadRegularFile(path, kMaxHexFileSize);
  if (!contents) return false;
  return ReadHexLines(image, SplitHexFile(*contents));
}

}  // namespace q905
