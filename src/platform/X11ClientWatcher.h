#pragma once
// Programs starting, seen as new top-level windows in the window manager's
// _NET_CLIENT_LIST on the root window: property-change events on an own
// display connection, no polling. The window's _NET_WM_PID names the process.

#include "platform/ProgramStartSource.h"

#include <QString>

#include <memory>
#include <set>
#include <vector>

class QSocketNotifier;

namespace q905 {

class X11ClientWatcher : public ProgramStartSource {
 public:
  explicit X11ClientWatcher(QString displayName = {});
  ~X11ClientWatcher() override;

  // True when the display's window manager announces _NET_CLIENT_LIST in
  // _NET_SUPPORTED; asked over the watcher's own connection, opened when
  // needed. False without a display.
  bool ManagerKeepsClientList();
  bool Start(Listener listener) override;
  void Stop() override;
  bool Running() const override { return running_; }
  QString Name() const override { return QStringLiteral("X11 window list"); }

 private:
  bool Connect();
  void HandleEvents();
  std::vector<unsigned long> ReadClientList();
  pid_t WindowPid(unsigned long window);
  void Refresh();

  QString displayName_;
  void* display_ = nullptr;  // Display*, kept out of the header for Xlib's macros
  unsigned long root_ = 0;
  unsigned long clientListAtom_ = 0;
  unsigned long pidAtom_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::set<unsigned long> known_;
  Listener listener_;
  bool running_ = false;
};

}  // namespace q905
