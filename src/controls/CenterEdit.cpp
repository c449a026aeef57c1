#include "controls/CenterEdit.h"

namespace q905 {

CenterEdit::CenterEdit(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  // The owners offer no context menu on these fields.
  setContextMenuPolicy(Qt::NoContextMenu);
}

}  // namespace q905
