/*
 * Counts nested busy entries, open dialogs and running item handlers, and calls its listeners when
 * the busy or game switching state really changes.
 */
#include "app/ShellState.h"

namespace q905 {

// Two entries take the depth from 0 to 2 and two exits bring it back; listeners hear the first
// entry and the last exit.
void ShellState::SetBusy(bool idle) {
  if (!idle) {
    if (busyDepth_++ != 0) return;
  } else {
    if (busyDepth_ == 0) return;
    if (--busyDepth_ != 0) return;
  }
  // Copied: a listener may add listeners or re-enter.
  const auto listeners = listeners_;
  for (const BusyListener& listener : listeners) listener(!idle);
}

void ShellState::MarkDialogOpen(bool open) {
  if (open)
    ++dialogs_;
  else if (dialogs_ > 0)
    --dialogs_;
}

void ShellState::MarkItemHandler(bool running) {
  if (running)
    ++itemHandlers_;
  else if (itemHandlers_ > 0)
    --itemHandlers_;
}

void ShellState::SetGameSwitching(bool on, bool remember) {
  if (remember) gameWanted_ = on;
  // A temporary on (remember false) has no effect while the wanted state is off.
  const bool active = on && gameWanted_;
  if (active == gameActive_) return;
  gameActive_ = active;
  if (gameListener_) gameListener_(active);
}

}  // namespace q905
