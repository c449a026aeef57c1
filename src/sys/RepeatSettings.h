#pragma once
// The system's keyboard repeat delay and speed, in the steps
// the profiles store. A back end (X11/XKB on Linux) is installed by the
// program as Installed<RepeatSettings>; without one every read fails and
// every write does nothing.

#include "sys/Installed.h"

#include <optional>

namespace q905 {

enum class RepeatValue { Delay, Speed };

inline constexpr int MaxRepeatDelay = 3;
inline constexpr int MaxRepeatSpeed = 31;

// The seconds before the first repeat at a delay step, and the characters a
// second at a speed step (taken as double: a profile file may hold any value).
constexpr double RepeatDelaySeconds(double delay) { return (delay + 1) * 0.25; }
constexpr double RepeatCharactersPerSecond(double speed) { return speed * 27.5 / MaxRepeatSpeed + 2.5; }
// The highest step of the value.
constexpr int MaxRepeatValue(RepeatValue which) {
  return which == RepeatValue::Delay ? MaxRepeatDelay : MaxRepeatSpeed;
}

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
