// q905_map_timer: how long a program takes from its exec to its first
// windows mapped, heard from the X server's MapNotify events rather than
// found by polling.
//
//   q905_map_timer [--wait tray|window|both] [--timeout MS] [--verbose] -- PROGRAM ARGS...
//
// It watches the root window's children (SubstructureNotify), forks, stamps
// the monotonic clock in the child just before exec, and reports the first
// MapNotify of a window of class "q905" no larger than 64 x 64 (the tray icon,
// which the tray reparents into itself and maps, as XEmbed has it) and of a
// larger one (the main window, mapped inside the window manager's frame).
// Each window created on the root is watched itself (StructureNotify), and so
// is the parent it is reparented into, so its map is heard wherever it
// happens. Then it ends the program with SIGTERM (its real quit) and waits
// for it. Prints "tray_ms=N window_ms=N" (or "none") and exits 0 when what
// was waited for was mapped, 1 otherwise, 2 for a wrong call.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>

namespace {

int64_t NowUs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

int Usage() {
  std::fputs("usage: q905_map_timer [--wait tray|window|both] [--timeout MS] [--verbose] -- PROGRAM ARGS...\n", stderr);
  return 2;
}

// A window that vanished between its event and the question answers nothing.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

struct Seen {
  std::optional<int64_t> trayUs, windowUs;
};

// The class of the mapped window or of a child of it: Qt names the program's
// windows by its name, and a frame's client is its child.
bool IsProgramWindow(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool match = (hint.res_name && std::strcmp(hint.res_name, "q905") == 0) ||
                     (hint.res_class && std::strcmp(hint.res_class, "q905") == 0);
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return match;
}

// The window an event is about (the structure events name it apart from
// the window they were heard on).
Window Subject(const XEvent& event) {
  switch (event.type) {
    case CreateNotify: return event.xcreatewindow.window;
    case MapNotify: return event.xmap.window;
    case UnmapNotify: return event.xunmap.window;
    case ReparentNotify: return event.xreparent.window;
    case ConfigureNotify: return event.xconfigure.window;
    case DestroyNotify: return event.xdestroywindow.window;
    default: return event.xany.window;
  }
}

void Watch(Display* display, Window window, long mask, std::set<Window>& watched) {
  if (!watched.insert(window).second) return;
  XSelectInput(display, window, mask);
}

// Sorts one mapped window of the program into tray icon or main window.
void Classify(Display* display, Window window, int64_t atUs, Seen& seen) {
  if (!IsProgramWindow(display, window)) return;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return;
  const bool small = attributes.width <= 64 && attributes.height <= 64;
  std::optional<int64_t>& slot = small ? seen.trayUs : seen.windowUs;
  if (!slot) slot = atUs;
}

}  // namespace

int main(int argc, char** argv) {
  std::string wait = "both";
  long timeoutMs = 20000;
  bool verbose = false;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--") {
      ++first;
      break;
    }
    if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--wait" && first + 1 < argc) {
      wait = argv[++first];
    } else if (arg == "--timeout" && first + 1 < argc) {
      char* end = nullptr;
      timeoutMs = std::strtol(argv[++first], &end, 10);
      if (!end || *end || timeoutMs <= 0) return Usage();
    } else {
      return Usage();
    }
  }
  if (first >= argc || (wait != "tray" && wait != "window" && wait != "both")) return Usage();

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("q905_map_timer: cannot open the display\n", stderr);
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  std::set<Window> watched;
  Watch(display, root, SubstructureNotifyMask, watched);
  // The selection is in force before the program exists.
  XSync(display, False);

  int stamp[2];
  if (pipe(stamp) != 0) return 2;
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    close(stamp[0]);
    close(ConnectionNumber(display));
    const int64_t at = NowUs();
    if (write(stamp[1], &at, sizeof at) != ssize_t(sizeof at)) _exit(127);
    close(stamp[1]);
    execvp(argv[first], argv + first);
    _exit(127);
  }
  close(stamp[1]);
  int64_t execUs = 0;
  if (read(stamp[0], &execUs, sizeof execUs) != ssize_t(sizeof execUs)) execUs = NowUs();
  close(stamp[0]);

  Seen seen;
  const auto done = [&] {
    if (wait == "tray") return seen.trayUs.has_value();
    if (wait == "window") return seen.windowUs.has_value();
    return seen.trayUs && seen.windowUs;
  };
  const int64_t deadline = execUs + int64_t(timeoutMs) * 1000;
  const long childMask = StructureNotifyMask | SubstructureNotifyMask;
  bool childEnded = false;
  while (!done() && !childEnded) {
    while (XPending(display) && !done()) {
      XEvent event;
      XNextEvent(display, &event);
      const int64_t at = NowUs();
      // The events' order on stderr, with the exec stamp, for a look at what
      // the window manager and the tray do.
      if (verbose)
        std::fprintf(stderr, "%lld us: event %d of window 0x%lx heard on 0x%lx (exec at %lld us)\n",
                     (long long)(at - execUs), event.type, Subject(event), event.xany.window, (long long)execUs);
      switch (event.type) {
        case CreateNotify:
          // Watched at once: the window manager's or the tray's reply to
          // its map comes after a round trip through them.
          if (event.xcreatewindow.parent == root) Watch(display, event.xcreatewindow.window, childMask, watched);
          break;
        case ReparentNotify: Watch(display, event.xreparent.parent, childMask, watched); break;
        case MapNotify: Classify(display, event.xmap.window, at, seen); break;
        default: break;
      }
    }
    if (done()) break;
    const int64_t left = deadline - NowUs();
    if (left <= 0) break;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, int(left / 1000) + 1);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) childEnded = true;
  }

  const auto ms = [execUs](const std::optional<int64_t>& at) {
    return at ? std::to_string((*at - execUs + 500) / 1000) : std::string("none");
  };
  std::printf("tray_ms=%s window_ms=%s\n", ms(seen.trayUs).c_str(), ms(seen.windowUs).c_str());
  std::fflush(stdout);
  const bool ok = done();

  if (!childEnded) {
    kill(child, SIGTERM);
    for (int i = 0; i < 1500; ++i) {
      if (waitpid(child, nullptr, WNOHANG) == child) {
        childEnded = true;
        break;
      }
      usleep(10000);
    }
    if (!childEnded) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  }
  XCloseDisplay(display);
  return ok ? 0 : 1;
}
