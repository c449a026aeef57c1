#pragma once
// The small fields laid over skin items for numbers and key names: a plain
// single-line edit without a frame whose text stays horizontally centred.
// Digit filtering, clamping and maximum lengths are the owning window's.

#include <QLineEdit>

namespace q905 {

// For numbers and other plain text.
class CenterEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CenterEdit(QWidget* parent = nullptr);
};

}  // namespace q905
