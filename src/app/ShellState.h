#pragma once
// The shell's own state that every window and timer consults: the nested
// busy state, the dialog counter and the item-handler counter. Busy entry
// and exit are reported to the listeners that act on them (the main window
// disables its controls, the tray stops reacting, game switching pauses).

#include <functional>
#include <vector>

namespace q905 {

class ShellState {
 public:
  using BusyListener = std::function<void(bool busy)>;

  // Only the outermost entry and the matching exit reach the listeners;
  // leaving while not busy does nothing.
  void EnterBusy();
  void LeaveBusy();
  // False while the busy state is on, also after an inner exit of a nested entry.
  bool IsIdle() const { return busyDepth_ == 0; }
  int BusyDepth() const { return busyDepth_; }
  void AddBusyListener(BusyListener listener) { listeners_.push_back(std::move(listener)); }

  // Pairs of these are a DialogScope.
  void MarkDialogOpen(bool open);
  bool IsDialogOpen() const { return dialogs_ > 0; }
  void MarkItemHandler(bool running);
  bool IsItemHandlerRunning() const { return itemHandlers_ > 0; }

  // Game switching: the wanted state and whether the watcher runs; the
  // watcher (when there is one) follows through the listener.
  void SetGameSwitching(bool on, bool remember);
  bool GameSwitchingWanted() const { return gameWanted_; }
  bool GameSwitchingActive() const { return gameActive_; }
  void SetGameSwitchingListener(std::function<void(bool active)> listener) { gameListener_ = std::move(listener); }

 private:
  void Tell(bool busy);

  int busyDepth_ = 0;
  int dialogs_ = 0;
  int itemHandlers_ = 0;
  std::vector<BusyListener> listeners_;
  bool gameWanted_ = false;
  bool gameActive_ = false;
  std::function<void(bool)> gameListener_;
};

// A dialog counted as open for a scope.
class DialogScope {
 public:
  explicit DialogScope(ShellState& state) : state_(state) { state_.MarkDialogOpen(true); }
  ~DialogScope() { state_.MarkDialogOpen(false); }
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;

 private:
  ShellState& state_;
};

}  // namespace q905
