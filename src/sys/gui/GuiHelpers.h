#pragma once
#include <QString>

class QWidget;

namespace q905 {

// Makes the window the active, raised window, restoring it when minimised.
// True when it already was the active window or could be activated.
bool BringWindowToFront(QWidget* window);
// The system's folder dialog preselecting the initial folder; true when a
// non-empty folder was chosen, which is then stored in chosen.
bool BrowseForFolder(const QString& initial, QString& chosen, QWidget* owner = nullptr);
// Qt always paints through a back buffer; this only keeps widgets from
// painting on screen directly.
void SetDoubleBuffered(QWidget* widget, bool on);

enum class LogicalButton { Left, Right };
// Whether the logical button is down now, honouring swapped mouse buttons
// where the platform reports them.
bool IsLeftButtonDown(LogicalButton button = LogicalButton::Left);

}  // namespace q905
