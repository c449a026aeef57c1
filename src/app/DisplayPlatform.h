#pragma once
// Which Qt platform q905 runs on. Window shapes, XTest typing, the EWMH
// game watch and keyboard grabs need X11, so in a Wayland session the
// program runs on xcb through XWayland, unless the user chose a platform.

#include <QByteArray>
#include <QString>

#include <vector>

namespace q905 {

struct DisplayChoice {
  // The value for QT_QPA_PLATFORM; empty to leave it as it is.
  QString platform;
  // For the debug trace; empty when there is nothing to say.
  QString trace;
  // The one line to end with when there is no display to run on.
  QString error;
};

// From QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY as the environment has them.
DisplayChoice ChooseDisplayPlatform(const QString& qpaPlatform, const QString& waylandDisplay, const QString& display);
// The same from the process environment.
DisplayChoice ChooseDisplayPlatform();

// The command line QApplication gets: the program's own with "-platform
// NAME" after the program name when a platform was chosen. The choice goes
// to Qt this way, not through QT_QPA_PLATFORM, so the programs that G keys
// start (and the desktop's opener) inherit the user's environment as it was.
// Count() and Values() stay valid, as QApplication requires, for the
// object's lifetime.
class QtArguments {
 public:
  QtArguments(int argc, char** argv, const QString& platform);
  QtArguments(const QtArguments&) = delete;
  QtArguments& operator=(const QtArguments&) = delete;
  int& Count() { return count_; }
  char** Values() { return values_.data(); }

 private:
  QByteArray option_ = "-platform";
  QByteArray platform_;
  std::vector<char*> values_;
  int count_ = 0;
};

}  // namespace q905
