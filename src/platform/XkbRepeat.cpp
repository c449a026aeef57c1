/*
 * Converts between small delay and speed steps and the milliseconds XKB uses, and reads or writes
 * them for the X server's core keyboard. The connection is opened at first need and kept until
 * destruction. Opening is tried once: after a failure, later reads fail at once, and so do writes.
 */
#include "platform/XkbRepeat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Xlib comes last: its macros (None, Bool, Status ...) clash with Qt names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace q905 {

// Step 0 is 250 ms, step 3 is 1000 ms.
int RepeatDelayMs(int delay) { return (delay + 1) * 250; }

// A rate of 30 characters per second would give 33 ms.
int RepeatIntervalMs(int speed) { return int(std::lround(1000.0 / RepeatCharactersPerSecond(speed))); }

// On a tie the lower step stays: 375 ms is 125 away from both 250 and 500, so the result is 0.
int NearestRepeatDelay(int delayMs) {
  int best = 0;
  for (int d = 1; d <= MaxRepeatDelay; ++d)
    if (std::abs(RepeatDelayMs(d) - delayMs) < std::abs(RepeatDelayMs(best) - delayMs)) best = d;
  return best;
}

// Distance is measured in milliseconds, not in characters per second.
int NearestRepeatSpeed(int intervalMs) {
  int best = 0;
  for (int s = 1; s <= MaxRepeatSpeed; ++s)
    if (std::abs(RepeatIntervalMs(s) - intervalMs) < std::abs(RepeatIntervalMs(best) - intervalMs)) best = s;
  return best;
}

struct XkbRepeatSettings::Connection {
  Display* display = nullptr;
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

XkbRepeatSettings::XkbRepeatSettings(QByteArray displayName) : displayName_(std::move(displayName)) {}

XkbRepeatSettings::~XkbRepeatSettings() = default;

XkbRepeatSettings::Connection* XkbRepeatSettings::Open() {
  if (connection_ || triedOpen_) return connection_.get();
  triedOpen_ = true;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  int reason = 0;
  Display* display =
      XkbOpenDisplay(displayName_.isEmpty() ? nullptr : displayName_.data(), nullptr, nullptr, &major, &minor, &reason);
  if (!display) {
    std::fprintf(stderr, "q905: no X display with XKB; keyboard repeat settings are left alone\n");
    return nullptr;
  }
  connection_ = std::make_unique<Connection>();
  connection_->display = display;
  return connection_.get();
}

std::optional<int> XkbRepeatSettings::Read(RepeatValue which) {
  Connection* c = Open();
  if (!c) return std::nullopt;
  unsigned int delay = 0;
  unsigned int interval = 0;
  if (!XkbGetAutoRepeatRate(c->display, XkbUseCoreKbd, &delay, &interval)) return std::nullopt;
  return which == RepeatValue::Delay ? NearestRepeatDelay(int(delay)) : NearestRepeatSpeed(int(interval));
}

bool XkbRepeatSettings::Write(RepeatValue which, int value) {
  // Checked first, so a value out of range opens no connection.
  if (value < 0 || value > MaxRepeatValue(which)) return false;
  Connection* c = Open();
  if (!c) return false;
  unsigned int delay = 0;
  unsigned int interval = 0;
  // XKB sets both values in one request, so the one not being changed is read and sent back as it
  // was.
  if (!XkbGetAutoRepeatRate(c->display, XkbUseCoreKbd, &delay, &interval)) return false;
  if (which == RepeatValue::Delay)
    delay = unsigned(RepeatDelayMs(value));
  else
    interval = unsigned(RepeatIntervalMs(value));
  if (!XkbSetAutoRepeatRate(c->display, XkbUseCoreKbd, delay, interval)) return false;
  // Sends the buffered request and waits until the server has processed it.
  XSync(c->display, False);
  return true;
}

}  // namespace q905
