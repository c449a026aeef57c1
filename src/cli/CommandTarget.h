#pragma once
// What q905ctl's commands work on: the keyboard service of this run, or the
// running program's own when it runs them for q905ctl over the bus.

#include "keyboard/KeyboardDevice.h"
#include "session/KeyboardService.h"

namespace q905::cli {

class CommandTarget {
 public:
  explicit CommandTarget(KeyboardService& service) : service_(service) {}

  KeyboardService& Service() { return service_; }
  KeyboardDevice& Keyboard() { return *service_.Keyboard(); }
  KeyboardModel& Model() { return service_.Model(); }
  HidController& Controller() { return *service_.Controller(); }
  bool KeyboardReady() const { return service_.KeyboardReady(); }
  // Why the keyboard cannot be used, for an error line.
  QString KeyboardProblem() const { return service_.KeyboardProblem(); }
  // Matching keyboard nodes that could not be opened, with the way to allow access.
  bool HasRefusedNodes() const { return !service_.RefusedNodes().isEmpty(); }
  QString AccessProblem() const { return service_.AccessProblem(); }

 private:
  KeyboardService& service_;
};

}  // namespace q905::cli
