#pragma once
// Where the news of programs starting comes from: the X11 window list of the
// window manager, or, without one, new process ids in /proc. The game
// profile switching listens while it is active.

#include <QString>

#include <functional>
#include <memory>
#include <sys/types.h>

namespace q905 {

enum class ProgramEvent { WindowCreated = 1, WindowDestroyed = 2 };

class ProgramStartSource {
 public:
  using Listener = std::function<void(ProgramEvent event, pid_t pid)>;
  virtual ~ProgramStartSource() = default;

  // Starts watching; what is already running is not reported. False when
  // the source cannot watch (no display, no window list).
  virtual bool Start(Listener listener) = 0;
  virtual void Stop() = 0;
  virtual bool Running() const = 0;
  // "X11 window list" or "/proc scan", for the debug trace.
  virtual QString Name() const = 0;
};

// At every start: the X11 watcher when the session has an X display, is no
// Wayland session and its window manager keeps _NET_CLIENT_LIST; the /proc
// scan otherwise.
std::unique_ptr<ProgramStartSource> MakeProgramStartSource();

}  // namespace q905
