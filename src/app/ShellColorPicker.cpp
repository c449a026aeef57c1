/*
 * Builds three channel edits, a colour panel and its bar as children of the owner, registers them
 * and only then fills the caller's slot. An edit is guarded twice: a key filter while typing, and
 * a correction of the whole text on each change, which also catches pasted text. A failure on the
 * way deletes what was made and leaves the slot empty.
 */
#include "app/ShellColorPicker.h"

#include "controls/ColorPanel.h"

#include <QKeyEvent>

#include <memory>

namespace q905 {

// Text that does not convert counts as 0, so an empty edit becomes "0"; "300" becomes "255", while
// "007" stands because its value is in range.
std::optional<QString> CorrectedChannelText(const QString& text) {
  bool number = false;
  const int value = text.toInt(&number);
  if (!number || value < 0) return QStringLiteral("0");
  if (value > 255) return QStringLiteral("255");
  return std::nullopt;
}

namespace {

void DressPart(QWidget& part) {
  part.hide();
  part.setFocusPolicy(part.focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
  part.setCursor(Qt::PointingHandCursor);
  QPalette palette = part.palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::Base, Qt::black);
  part.setPalette(palette);
  part.setAutoFillBackground(true);
}

// Answers true for a key to be refused. Control characters below 0x20, such as the backspace,
// pass, so the text can still be edited.
bool DigitsOnly(QLineEdit&, QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;  // navigation and editing keys
  for (const QChar c : text)
    if (!c.isDigit() && c.unicode() >= 0x20) return true;
  return false;
}

}  // namespace

bool CreateShellColorPicker(ControlRegistry& registry, ColorPickerParts& slot, QWidget* owner,
                            std::function<void()> onColourChange, std::function<void(QLineEdit& edit)> onEditChange) {
  // A filled slot is left as it is: the answer is true, but the callbacks of this call are not
  // taken.
  if (slot.panel) return true;
  if (!owner || !registry.HasRoom(ControlRegistry::ColorPickers)) return false;

  ColorPickerParts parts;
  std::array<QPointer<CenterEdit>, 3> edits;
  // Shared with the handlers, which outlive this call. It is set around setText, so that a change
  // reported by the correction itself is not handled as another edit and onEditChange sees the
  // corrected text once.
  auto correcting = std::make_shared<bool>(false);
  auto editChange = std::make_shared<std::function<void(QLineEdit&)>>(onEditChange);
  const auto freeAll = [&] {
    for (auto& edit : edits)
      if (edit) edit->deleteLater();
    if (parts.panel) parts.panel->deleteLater();
    if (parts.bar) parts.bar->deleteLater();
  };
  for (auto& edit : edits) {
    const bool made =
        registry.CreateCenterEdit(edit, false, 3, owner, DigitsOnly, [correcting, editChange](QLineEdit& e) {
          if (*correcting) return;
          if (const auto corrected = CorrectedChannelText(e.text())) {
            *correcting = true;
            e.setText(*corrected);
            *correcting = false;
          }
          if (*editChange) (*editChange)(e);
        });
    if (!made) {
      freeAll();
      return false;
    }
    DressPart(*edit);
  }
  auto* panel = new ColorPanel(owner);  // owned by the owner window
  auto* bar = new ColorBar(owner);
  parts.panel = panel;
  parts.bar = bar;
  panel->SetAxes(AxesXZY());
  panel->SetReversed(true, true);
  panel->SetCrossColour(0xFFFFFF);
  bar->SetPanel(panel);
  bar->SetArrowWidth(5);
  panel->setFocusPolicy(Qt::NoFocus);
  bar->setFocusPolicy(Qt::NoFocus);
  DressPart(*panel);
  DressPart(*bar);
  if (onColourChange) {
    // A picked colour reaches the owner when the button is let go; while it is
    // held the cross follows the pointer even where the owner takes it back.
    QObject::connect(panel, &ColorPanel::ColourChanged, panel, [panel, onColourChange] {
      if (!panel->Held()) onColourChange();
    });
    QObject::connect(panel, &ColorPanel::Released, panel, [onColourChange] { onColourChange(); });
  }
  for (int i = 0; i < 3; ++i) parts.edits[size_t(i)] = edits[size_t(i)].data();
  parts.onColourChange = std::move(onColourChange);
  parts.onEditChange = std::move(onEditChange);
  if (!registry.RegisterColorPicker(parts)) {
    freeAll();
    return false;
  }
  slot = std::move(parts);
  return true;
}

}  // namespace q905
