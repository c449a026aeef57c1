#pragma once
// Every dialog of the program belongs to the main window while that window
// is shown: the window manager then keeps it above the main window and gives
// it no task-bar entry of its own. The program's dialogs are windows without
// a parent widget (their lifetimes are the shell's), so their transient
// parent is set as each one is shown.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace q905 {

class DialogOwner final : public QObject {
 public:
  // A watcher of every widget of the application, owned by the main window
  // as its child object; once per main window.
  static void Attach(QWidget& mainWindow);
  ~DialogOwner() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit DialogOwner(QWidget& mainWindow);
  QPointer<QWidget> main_;
};

}  // namespace q905
