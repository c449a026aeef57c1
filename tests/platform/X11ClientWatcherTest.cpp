// The X11 watcher on a real X server, with the test playing the window
// manager: it keeps _NET_CLIENT_LIST and _NET_SUPPORTED on the root window.

// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "XvfbServer.h"
#include "platform/X11ClientWatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace q905 {
namespace {

// A private X server per test, with one client connection playing the window manager. The watcher
// under test gets only the server's name, so what the helpers do reaches it through the server
// alone.
class FakeWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << "Xvfb is not available";
    display_ = XOpenDisplay(server_.Display().toLocal8Bit().constData());
    ASSERT_NE(display_, nullptr);
    root_ = DefaultRootWindow(display_);
  }
  void TearDown() override {
    // TearDown also runs after a skipped or failed SetUp, where display_ is still null.
    if (display_) XCloseDisplay(display_);
  }
  // A pid of 0 leaves _NET_WM_PID off the window. The requests may stay in Xlib's buffer until the
  // XSync in SetClientList, so the pid is on the server before the list names the window.
  Window MakeWindow(unsigned long pid) {
    const Window window = XCreateSimpleWindow(display_, root_, 0, 0, 10, 10, 0, 0, 0);
    if (pid)
      XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&pid), 1);
    return window;
  }
  void SetClientList(const std::vector<Window>& windows) {
    // Xlib takes format 32 data as an array of C longs, 8 bytes each on 64-bit Linux, so the items
    // must be unsigned long and not a 32-bit type.
    std::vector<unsigned long> items(windows.begin(), windows.end());
    XChangeProperty(display_, root_, XInternAtom(display_, "_NET_CLIENT_LIST", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
    XSync(display_, False);
  }
  void Announce() {
    const unsigned long atom = XInternAtom(display_, "_NET_CLIENT_LIST", False);
    XChangeProperty(display_, root_, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&atom), 1);
    XSync(display_, False);
  }
  // Runs for the full time even when the expected event comes early, so a surplus event has time
  // to arrive and fail the size checks.
  void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  test::XvfbServer server_;
  Display* display_ = nullptr;
  Window root_ = 0;
};

TEST_F(FakeWindowManager, NewClientWindowsReportTheirProcessesAndClosedOnesAreReportedWithout) {
  X11ClientWatcher watcher(server_.Display());
  EXPECT_FALSE(watcher.ManagerKeepsClientList());
  Announce();
  // The same watcher changes its answer after Announce, so the answer cannot be fixed at
  // construction.
  EXPECT_TRUE(watcher.ManagerKeepsClientList());
  EXPECT_FALSE(X11ClientWatcher(QStringLiteral(":9999")).ManagerKeepsClientList());

  const Window before = MakeWindow(4000);
  // Listed before Start, so this window belongs to the starting state and must not be reported.
  SetClientList({before});
  std::vector<std::pair<ProgramEvent, pid_t>> events;
  ASSERT_TRUE(watcher.Start([&events](ProgramEvent event, pid_t pid) { events.push_back({event, pid}); }));
  EXPECT_TRUE(watcher.Running());

  const Window game = MakeWindow(4242);
  const Window noPid = MakeWindow(0);
  SetClientList({before, game, noPid});
  Pump(300);
  // Only the new window with a pid; the window that was there at the start is not news.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(ProgramEvent::WindowCreated, pid_t(4242)));

  events.clear();
  // The game window still exists on the server; it only leaves the list. The event therefore
  // follows the list and not the window's destruction.
  SetClientList({before, noPid});
  Pump(300);
  ASSERT_EQ(events.size(), 1u);
  // Only the kind of event is compared here, not the pid.
  EXPECT_EQ(events[0].first, ProgramEvent::WindowDestroyed);

  watcher.Stop();
  events.clear();
  const Window whilePaused = MakeWindow(4343);
  SetClientList({before, noPid, whilePaused});
  Pump(200);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(watcher.Running());

  // Started again, what came while it was paused is there already; what
  // comes now is news again.
  ASSERT_TRUE(watcher.Start([&events](ProgramEvent event, pid_t pid) { events.push_back({event, pid}); }));
  Pump(100);
  EXPECT_TRUE(events.empty());
  // MakeWindow runs before SetClientList is entered, so the new window has its pid by the time the
  // list changes.
  SetClientList({before, noPid, whilePaused, MakeWindow(4444)});
  Pump(300);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(ProgramEvent::WindowCreated, pid_t(4444)));
}

TEST_F(FakeWindowManager, AListenerThatPausesTheWatcherHearsNoMoreOfThatChange) {
  Announce();
  SetClientList({});
  X11ClientWatcher watcher(server_.Display());
  std::vector<pid_t> pids;
  ASSERT_TRUE(watcher.Start([&](ProgramEvent, pid_t pid) {
    pids.push_back(pid);
    watcher.Stop();
  }));
  // Both windows arrive in one property change. The listener stops the watcher at the first, so
  // the second must be dropped although it belongs to the same change.
  SetClientList({MakeWindow(5001), MakeWindow(5002)});
  Pump(300);
  EXPECT_EQ(pids.size(), 1u);
  EXPECT_FALSE(watcher.Running());
}

TEST(X11ClientWatcher, WithoutADisplayItDoesNotStart) {
  X11ClientWatcher watcher(QStringLiteral(":9999"));
  EXPECT_FALSE(watcher.Start([](ProgramEvent, pid_t) {}));
  EXPECT_FALSE(watcher.Running());
}

}  // namespace
}  // namespace q905
