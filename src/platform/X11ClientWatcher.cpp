#include "platform/X11ClientWatcher.h"

#include "platform/ProcScanWatcher.h"

#include <QSocketNotifier>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace q905 {
namespace {

constexpr long kMaxClients = 16384;

// Windows vanish between the event and our question; such errors are expected.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class ErrorsIgnored {
 public:
  ErrorsIgnored() : previous_(XSetErrorHandler(IgnoreXError)) {}
  ~ErrorsIgnored() { XSetErrorHandler(previous_); }

 private:
  int (*previous_)(Display*, XErrorEvent*);
};

Display* Dpy(void* display) { return static_cast<Display*>(display); }

Display* OpenDisplay(const QString& name) {
  const QByteArray bytes = name.toLocal8Bit();
  return XOpenDisplay(name.isEmpty() ? nullptr : bytes.constData());
}

// The 32-bit items of a root property (XIDs and atoms come back as longs).
std::vector<unsigned long> ReadLongs(Display* display, Window window, Atom property, Atom type) {
  std::vector<unsigned long> values;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, kMaxClients, False, type, &actual, &format, &count, &after,
                         &data) != Success)
    return values;
  if (data && actual == type && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

}  // namespace

X11ClientWatcher::X11ClientWatcher(QString displayName) : displayName_(std::move(displayName)) {}

X11ClientWatcher::~X11ClientWatcher() {
  Stop();
  notifier_.reset();
  if (display_) XCloseDisplay(Dpy(display_));
}

bool X11ClientWatcher::Connect() {
  if (display_) return true;
  Display* display = OpenDisplay(displayName_);
  if (!display) return false;
  display_ = display;
  root_ = DefaultRootWindow(display);
  clientListAtom_ = XInternAtom(display, "_NET_CLIENT_LIST", False);
  pidAtom_ = XInternAtom(display, "_NET_WM_PID", False);
  notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
  notifier_->setEnabled(false);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { HandleEvents(); });
  return true;
}

bool X11ClientWatcher::ManagerKeepsClientList() {
  if (!Connect()) return false;
  ErrorsIgnored guard;
  Display* display = Dpy(display_);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  bool keeps = false;
  if (supported != None)
    for (unsigned long atom : ReadLongs(display, root_, supported, XA_ATOM))
      if (atom == clientListAtom_) keeps = true;
  XSync(display, False);
  return keeps;
}

bool X11ClientWatcher::Start(Listener listener) {
  Stop();
  // The connection outlives a pause: game switching pauses around every
  // write to the keyboard, and a new connection each time costs more than
  // the write's own work.
  if (!Connect()) return false;
  Display* display = Dpy(display_);
  listener_ = std::move(listener);
  XSelectInput(display, root_, PropertyChangeMask);
  // What changed while paused is not news: those events go, and the list
  // read now is what is already there.
  XSync(display, True);
  const std::vector<unsigned long> present = ReadClientList();
  known_ = {present.begin(), present.end()};
  XFlush(display);
  running_ = true;
  notifier_->setEnabled(true);
  return true;
}

void X11ClientWatcher::Stop() {
  if (!running_) return;
  running_ = false;
  // Stop may run inside the notifier's own signal; disabling it there is safe.
  notifier_->setEnabled(false);
  known_.clear();
  // Paused, the root window's property changes are not wanted at all:
  // unread, they would pile up in the connection.
  XSelectInput(Dpy(display_), root_, NoEventMask);
  XFlush(Dpy(display_));
}

std::vector<unsigned long> X11ClientWatcher::ReadClientList() {
  ErrorsIgnored guard;
  std::vector<unsigned long> windows = ReadLongs(Dpy(display_), root_, clientListAtom_, XA_WINDOW);
  XSync(Dpy(display_), False);
  return windows;
}

pid_t X11ClientWatcher::WindowPid(unsigned long window) {
  ErrorsIgnored guard;
  const std::vector<unsigned long> pid = ReadLongs(Dpy(display_), window, pidAtom_, XA_CARDINAL);
  XSync(Dpy(display_), False);
  return pid.size() == 1 ? static_cast<pid_t>(pid[0]) : 0;
}

void X11ClientWatcher::HandleEvents() {
  // Replies read while refreshing can bring further events into Xlib's queue,
  // where the socket notifier would not see them: drain until it is empty.
  for (;;) {
    bool listChanged = false;
    while (running_ && XPending(Dpy(display_)) > 0) {
      XEvent event;
      XNextEvent(Dpy(display_), &event);
      if (event.type == PropertyNotify && event.xproperty.window == root_ && event.xproperty.atom == clientListAtom_)
        listChanged = true;
    }
    if (!listChanged || !running_) return;
    Refresh();
  }
}

void X11ClientWatcher::Refresh() {
  const std::vector<unsigned long> now = ReadClientList();
  std::set<unsigned long> current(now.begin(), now.end());
  std::vector<unsigned long> created;
  std::vector<unsigned long> destroyed;
  for (unsigned long window : now)
    if (!known_.count(window)) created.push_back(window);
  for (unsigned long window : known_)
    if (!current.count(window)) destroyed.push_back(window);
  known_ = std::move(current);
  // The listener may stop this watcher (a switch makes the shell busy).
  for (size_t i = 0; i < destroyed.size(); ++i) {
    if (!running_) return;
    if (listener_) listener_(ProgramEvent::WindowDestroyed, 0);
  }
  for (unsigned long window : created) {
    if (!running_) return;
    const pid_t pid = WindowPid(window);
    if (pid > 0 && listener_) listener_(ProgramEvent::WindowCreated, pid);
  }
}

namespace {

// Chooses at every start, so a window manager that comes up after the
// program is still used.
class SessionStartSource : public ProgramStartSource {
 public:
  bool Start(Listener listener) override {
    Stop();
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    const bool wayland = session == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty();
    if (!wayland && !qgetenv("DISPLAY").isEmpty() && x11_.ManagerKeepsClientList()) {
      current_ = &x11_;
      if (x11_.Start(listener)) return true;
    }
    current_ = &scan_;
    return scan_.Start(std::move(listener));
  }
  void Stop() override {
    if (current_) current_->Stop();
  }
  bool Running() const override { return current_ && current_->Running(); }
  QString Name() const override {
    return current_ ? current_->Name() : x11_.Name() + QStringLiteral(" or ") + scan_.Name();
  }

 private:
  X11ClientWatcher x11_;
  ProcScanWatcher scan_;
  ProgramStartSource* current_ = nullptr;
};

}  // namespace

std::unique_ptr<ProgramStartSource> MakeProgramStartSource() { return std::make_unique<SessionStartSource>(); }

}  // namespace q905
