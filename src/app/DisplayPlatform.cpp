/*
 * Decides from three environment values whether to pick xcb, leave Qt's platform alone or report
 * an error, then builds the argument list that carries the choice to Qt. A set QT_QPA_PLATFORM
 * wins before DISPLAY is even looked at.
 */
#include "app/DisplayPlatform.h"

namespace q905 {

DisplayChoice ChooseDisplayPlatform(const QString& qpaPlatform, const QString& waylandDisplay, const QString& display) {
  DisplayChoice choice;
  if (!qpaPlatform.isEmpty()) {
    choice.trace = QStringLiteral("the Qt platform is %1, as QT_QPA_PLATFORM chooses").arg(qpaPlatform);
    return choice;
  }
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

QtArguments::QtArguments(int argc, char** argv, const QString& platform) : platform_(platform.toLatin1()) {
  values_.assign(argv, argv + argc);
  // The inserted pointers lead into this object's own byte arrays, so it must outlive their use.
  if (!platform_.isEmpty() && !values_.empty()) values_.insert(values_.begin() + 1, {option_.data(), platform_.data()});
  // Counted before the terminator goes in: one argument plus a platform gives 3, and Values()[3]
  // is null.
  count_ = int(values_.size());
  values_.push_back(nullptr);
}

}  // namespace q905
