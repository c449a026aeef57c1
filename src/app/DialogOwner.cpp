#include "app/DialogOwner.h"

#include <QCoreApplication>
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
  // A hidden main window (the program in the tray) would hide its dialogs
  // with it under some window managers; they stay on their own then.
  QWindow* own = widget->windowHandle();
  QWindow* owner = main_->windowHandle();
  if (own && owner && main_->isVisible() && !own->transientParent()) own->setTransientParent(owner);
  return false;
}

}  // namespace q905
