#pragma once
// A view of a fixed-capacity UTF-16 text field stored as little-endian
// 16-bit units, as the device models' records keep their paths and strings.
// The view does not own the field; an empty view stands for none.

#include <QString>

#include <cstdint>

namespace q905 {

class Utf16Field {
 public:
  Utf16Field() = default;
  // capacity: units of the field, the terminating zero included.
  Utf16Field(uint8_t* bytes, int capacity) : bytes_(bytes), capacity_(bytes && capacity > 0 ? capacity : 0) {}

  explicit operator bool() const { return capacity_ > 0; }
  int Capacity() const { return capacity_; }

  // Unit i; 0 outside the field.
  char16_t At(int i) const {
    if (i < 0 || i >= capacity_) return 0;
    return char16_t(bytes_[2 * i] | (bytes_[2 * i + 1] << 8));
  }
  void Set(int i, char16_t unit) {
    if (i < 0 || i >= capacity_) return;
    bytes_[2 * i] = uint8_t(unit);
    bytes_[2 * i + 1] = uint8_t(unit >> 8);
  }

  // The text up to the first zero unit, or the whole field without one.
  QString Text() const {
    QString text;
    for (int i = 0; i < capacity_; ++i) {
      const char16_t unit = At(i);
      if (unit == 0) break;
      text.append(QChar(unit));
    }
    return text;
  }
  // Writes the text, cut to leave room for the terminating zero, and clears the rest.
  void SetText(const QString& text) {
    for (int i = 0; i < capacity_; ++i) Set(i, i < capacity_ - 1 && i < text.size() ? text.at(i).unicode() : 0);
  }

 private:
  uint8_t* bytes_ = nullptr;
  int capacity_ = 0;
};

}  // namespace q905
