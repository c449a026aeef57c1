#pragma once
// Intel HEX text made from raw bytes, for the firmware fixtures.

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace q905::testing {

// Intel HEX text of raw bytes placed at address 0, 16 bytes a record.
inline QByteArray ToHex(const std::vector<uint8_t>& raw) {
  QByteArray text;
  for (size_t at = 0; at < raw.size(); at += 16) {
    const size_t count = std::min<size_t>(16, raw.size() - at);
    uint8_t sum = static_cast<uint8_t>(count + (at >> 8) + (at & 0xFF));
    QByteArray line = QByteArray(":") + QByteArray::number(uint(count), 16).rightJustified(2, '0') +
                      QByteArray::number(uint(at), 16).rightJustified(4, '0') + "00";
    for (size_t i = 0; i < count; ++i) {
      line += QByteArray::number(raw[at + i], 16).rightJustified(2, '0');
      sum = static_cast<uint8_t>(sum + raw[at + i]);
    }
    line += QByteArray::number(uint8_t(-sum), 16).rightJustified(2, '0');
    text += line.toUpper() + "\r\n";
  }
  return text + ":00000001FF\r\n";
}

}  // namespace q905::testing
