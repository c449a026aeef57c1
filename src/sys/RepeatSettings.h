#pragma once
// The system's keyboard repeat delay (0..3) and speed (0..31), in the units
// the profiles store. A back end (X11/XKB on Linux) is installed by the
// program as Installed<RepeatSettings>; without one every read fails and
// every write does nothing.

#include "sys/Installed.h"

#include <optional>

namespace q905 {

enum class RepeatValue { Delay, Speed };

class RepeatSettings {
 public:
  virtual ~RepeatSettings() = default;
  // The current value, or none when it cannot be read.
  virtual std::optional<int> Read(RepeatValue which) = 0;
  // Sets the value for the session; false when it could not be set.
  virtual bool Write(RepeatValue which, int value) = 0;
};

class NoRepeatSettings : public RepeatSettings {
 public:
  std::optional<int> Read(RepeatValue) override { return std::nullopt; }
  bool Write(RepeatValue, int) override { return false; }
};

// A back end in memory, for tests and for running without a display.
class MemoryRepeatSettings : public RepeatSettings {
 public:
  std::optional<int> Read(RepeatValue which) override {
    if (!readable) return std::nullopt;
    return which == RepeatValue::Delay ? delay : speed;
  }
  bool Write(RepeatValue which, int value) override {
    ++writes;
    (which == RepeatValue::Delay ? delay : speed) = value;
    return true;
  }
  int delay = 1;
  int speed = 31;
  int writes = 0;
  bool readable = true;
};

}  // namespace q905
