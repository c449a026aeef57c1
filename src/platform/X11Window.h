#pragma once
// Window helpers over the X server: which process owns a top-level window.

#include <sys/types.h>

namespace q905 {

// The process that owns the X window, from its _NET_WM_PID property; 0 when
// there is no display, no such window or no such property. The pid is the
// handle that IsProcessRunning waits on.
pid_t OpenWindowProcess(unsigned long window);

}  // namespace q905
