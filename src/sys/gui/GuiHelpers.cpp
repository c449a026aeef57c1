#include "sys/gui/GuiHelpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>

namespace q905 {

bool BringWindowToFront(QWidget* window) {
  if (!window) return false;
  if (window->isActiveWindow() && window->isVisible() && !window->isMinimized()) return true;
  if (window->isMinimized())
    window->showNormal();
  else
    window->show();
  window->raise();
  window->activateWindow();
  return true;
}

bool IsLeftButtonDown(LogicalButton button) {
  // Qt reports buttons after the platform has applied a swapped-button
  // setting, so the logical buttons map directly.
  const Qt::MouseButtons down = QGuiApplication::mouseButtons();
  return down.testFlag(button == LogicalButton::Left ? Qt::LeftButton : Qt::RightButton);
}

}  // namespace q905
