/*
 * Counts nested busy, dialog and item-handler marks without going below zero, and calls listeners
 * only when busy or game switching really changes.
 */
#include "app/ShellState.h"

namespace q905 {

void ShellState::EnterBusy() {
  if (busyDepth_++ == 0) Tell(true);
}

void ShellState::LeaveBusy() {
  if (busyDepth_ == 0 || --busyDepth_ != 0) return;
  Tell(false);
}

void ShellState::Tell(bool busy) {
  // Copied: a listener may add listeners or re-enter.
  const auto listeners = listeners_;
  for (const BusyListener& listener : listeners) listener(busy);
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
  // After (true, true), the call (false, false) pauses and (true, false) resumes. After (false,
  // true), the call (true, false) stays off.
  const bool active = on && gameWanted_;
  if (active == gameActive_) return;
  gameActive_ = active;
  if (gameListener_) gameListener_(active);
}

}  // namespace q905
