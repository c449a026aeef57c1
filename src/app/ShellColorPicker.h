#pragma once
// The shell's colour picker set: a colour panel, its colour bar and three
// centred edits for red, green and blue, registered in the control registry.

#include "app/ControlRegistry.h"

namespace q905 {

// Fills an empty slot with hidden parts owned by the owner window (nothing
// is registered when a part cannot be made). The edits take digits only and
// correct what they hold to 0..255 before onEditChange runs. Returns whether
// the slot holds a picker afterwards.
bool CreateShellColorPicker(ControlRegistry& registry, ColorPickerParts& slot, QWidget* owner,
                            std::function<void()> onColourChange, std::function<void(QLineEdit& edit)> onEditChange);

// The text an edit is corrected to: a value that is not a number or below 0
// becomes "0", 256 and above "255"; none when the text stands as it is.
std::optional<QString> CorrectedChannelText(const QString& text);

}  // namespace q905
