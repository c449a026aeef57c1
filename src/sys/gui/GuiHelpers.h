#pragma once
#include <QString>

class QWidget;

namespace q905 {

// Makes the window the active, raised window, restoring it when minimised.
// True when it already was the active window or could be activated.
bool BringWindowToFront(QWidget* window);

enum class LogicalButton { Left, Right };
// Whether the logical button is down now, honouring swapped mouse buttons
// where the platform reports them.
bool IsLeftButtonDown(LogicalButton button = LogicalButton::Left);

}  // namespace q905
