#pragma once
// Which Qt platform q905 runs on. Window shapes, XTest typing, the EWMH
// game watch and keyboard grabs need X11, so in a Wayland session the
// program runs on xcb through XWayland, unless the user chose a platform.

#include <QString>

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

}  // namespace q905
