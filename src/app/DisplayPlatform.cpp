/*
 * Picks the platform from three environment strings in order of precedence; which field of the
 * result is filled tells the outcome, and an empty platform without an error leaves Qt's own
 * choice alone.
 */
#include "app/DisplayPlatform.h"

namespace q905 {

DisplayChoice ChooseDisplayPlatform(const QString& qpaPlatform, const QString& waylandDisplay, const QString& display) {
  DisplayChoice choice;
  if (!qpaPlatform.isEmpty()) {
    choice.trace = QStringLiteral("the Qt platform is %1, as QT_QPA_PLATFORM chooses").arg(qpaPlatform);
    return choice;
  }
  // Tested before the Wayland case because XWayland is reached through DISPLAY too.
  if (display.isEmpty()) {
    choice.error = QStringLiteral("q905 needs an X11 display; under Wayland it runs through XWayland");
    return choice;
  }
  choice.platform = QStringLiteral("xcb");
  if (!waylandDisplay.isEmpty())
    choice.trace = QStringLiteral("Wayland session: running on X11 through XWayland (DISPLAY=%1)").arg(display);
  return choice;
}

DisplayChoice ChooseDisplayPlatform() {
  return ChooseDisplayPlatform(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("WAYLAND_DISPLAY"),
                               qEnvironmentVariable("DISPLAY"));
}

}  // namespace q905
