// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "XvfbServer.h"
#include "platform/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

namespace q905 {
namespace {

TEST(OpenWindowProcess, ReadsTheWindowsPidOnARealServer) {
  test::XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << "Xvfb is not available";
  qputenv("DISPLAY", server.Display().toUtf8());

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window withPid = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  const Window withoutPid = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(display, withPid, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XSync(display, False);

  EXPECT_EQ(OpenWindowProcess(withPid), getpid());
  EXPECT_EQ(OpenWindowProcess(withoutPid), 0);
  EXPECT_EQ(OpenWindowProcess(0x7ffffff0), 0);  // no such window: no crash, no pid
  XCloseDisplay(display);

  qputenv("DISPLAY", ":9999");
  EXPECT_EQ(OpenWindowProcess(withPid), 0);  // no display
}

}  // namespace
}  // namespace q905
