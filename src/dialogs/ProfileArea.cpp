#include "dialogs/ProfileArea.h"

#include <algorithm>

namespace q905 {
namespace {

template <size_t N>
QString Read(const std::array<char16_t, N>& field) {
  // The bound on N keeps a completely filled field without a terminator readable.
  size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return QString::fromUtf16(field.data(), qsizetype(length));
}

template <size_t N>
void Write(std::array<char16_t, N>& field, const QString& text) {
  field.fill(0);
  // One unit stays zero as terminator: 25 units written to a 21-unit name field store 20.
  const size_t units = std::min(size_t(text.size()), N - 1);
  for (size_t i = 0; i < units; ++i) field[i] = text.at(qsizetype(i)).unicode();
}

bool Valid(int p) { return p >= 0 && p < ProfileCount; }

}  // namespace

QString ProfileArea::Name(int p) const { return Valid(p) ? Read(names[size_t(p)]) : QString(); }
QString ProfileArea::Path(int p) const { return Valid(p) ? Read(paths[size_t(p)]) : QString(); }

void ProfileArea::SetName(int p, const QString& text) {
  if (Valid(p)) Write(names[size_t(p)], text);
}

void ProfileArea::SetPath(int p, const QString& text) {
  if (Valid(p)) Write(paths[size_t(p)], text);
}

}  // namespace q905
