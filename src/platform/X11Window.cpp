/*
 * Asks the X server which process owns a window, over a connection opened for that one question
 * and closed on return.
 */
#include "platform/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace q905 {
namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// Errors for windows that vanished meanwhile are expected; they must not end the process.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

pid_t OpenWindowProcess(unsigned long window) {
  if (window == 0) return 0;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return 0;
  auto* previous = XSetErrorHandler(IgnoreXError);
  // True means the atom is not created: None shows that the server knows no such name, so no
  // window can carry the property.
  const Atom pidAtom = XInternAtom(display.get(), "_NET_WM_PID", True);
  pid_t pid = 0;
  if (pidAtom != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display.get(), window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
      // Xlib hands format 32 items back as unsigned longs, 8 bytes each on 64-bit Linux, hence the
      // cast below.
      if (type == XA_CARDINAL && format == 32 && count == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
      XFree(data);
    }
  }
  // Handles late errors while IgnoreXError is still installed.
  XSync(display.get(), False);
  XSetErrorHandler(previous);
  return pid;
}

}  // namespace q905
