#include "sys/gui/GuiHelpers.h"

#include <QApplication>
#include <QFileDialog>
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

bool BrowseForFolder(const QString& initial, QString& chosen, QWidget* owner) {
  const QString folder = QFileDialog::getExistingDirectory(owner, QString(), initial, QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return false;
  chosen = folder;
  return true;
}

void SetDoubleBuffered(QWidget* widget, bool on) {
  if (!widget) return;
  widget->setAttribute(Qt::WA_PaintOnScreen, false);
  (void)on;  // painting through the back buffer cannot be switched off
  for (QWidget* child : widget->findChildren<QWidget*>()) child->setAttribute(Qt::WA_PaintOnScreen, false);
}

bool IsLeftButtonDown(LogicalButton button) {
  // Qt reports buttons after the platform has applied a swapped-button
  // setting, so the logical buttons map directly.
  const Qt::MouseButtons down = QGuiApplication::mouseButtons();
  return down.testFlag(button == LogicalButton::Left ? Qt::LeftButton : Qt::RightButton);
}

}  // namespace q905
