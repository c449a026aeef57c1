#include "app/DialogOwner.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace q905 {

void DialogOwner::Attach(QWidget& mainWindow) {
  // Owned by the main window, as its child object.
  new DialogOwner(mainWindow);
}

DialogOwner::DialogOwner(QWidget& mainWindow) : QObject(&mainWindow), main_(&mainWindow) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

DialogOwner::~DialogOwner() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool DialogOwner::eventFilter(QObject* watched, QEvent* event) {
  // The show event comes before the window is mapped, so the window manager
  // sees the transient parent from the start.
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!main_ || widget == main_ || !widget->isWindow() || widget->windowType() != Qt::Dialog) return false;
  // A dialog opened from another dialog (a file dialog from the program
  // dialog) belongs to that one. A hidden main window (the program in the
  // tray) would hide its dialogs with it under some window managers; they
  // stay on their own then.
  QWidget* active = QApplication::activeWindow();
  QWidget* ownerWidget = active && active != widget && active->isVisible() ? active
                         : main_->isVisible()                              ? main_.data()
                                                                           : nullptr;
  QWindow* own = widget->windowHandle();
  QWindow* owner = ownerWidget ? ownerWidget->windowHandle() : nullptr;
  if (own && owner && !own->transientParent()) own->setTransientParent(owner);
  return false;
}

}  // namespace q905
