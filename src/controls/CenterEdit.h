#pragma once
// The small fields laid over skin items for numbers and key names: a plain
// single-line edit without a frame whose text stays horizontally centred.
// Digit filtering, clamping and maximum lengths are the owning window's.

#include <QLineEdit>

namespace q905 {

// For numbers and other plain text.
class TCenterEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TCenterEdit(QWidget* parent = nullptr);
};

// For key names and other text in any script; Qt edits are Unicode
// throughout, so it differs from TCenterEdit only by its type.
class TTntCenterEdit : public TCenterEdit {
  Q_OBJECT
 public:
  using TCenterEdit::TCenterEdit;
};

}  // namespace q905
