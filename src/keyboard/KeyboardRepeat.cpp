// The repeat delay and speed that go with each profile.
#include "keyboard/KeyboardModel.h"
#include "device/Q905Device.h"
#include "sys/Ini.h"
#include "sys/Paths.h"

namespace q905 {

namespace {
const QString SettingSection = QStringLiteral("Setting");
const QString DelayKey = QStringLiteral("RepeatDelay");
const QString SpeedKey = QStringLiteral("RepeatSpeed");

bool InRange(RepeatValue which, int value) { return value >= 0 && value <= MaxRepeatValue(which); }
}  // namespace

// Stores the value in the model's configuration file if persist is set, then hands it to the
// system. force skips the check for an open, compatible keyboard, but not the range check.
void KeyboardModel::SetWindowsRepeat(RepeatValue which, int value, bool persist, bool force) {
  const KeyboardShell& shell = Shell();
  if (!force && (!shell.IsKeyboardOpen() || !shell.IsKeyboardCompatible())) return;
  // Profiles from files may hold anything; the system only takes its own range.
  if (!InRange(which, value)) return;
  if (persist && EnsureConfigFolder()) {
    const QString file = ModelConfigFile();
    const QString& key = which == RepeatValue::Delay ? DelayKey : SpeedKey;
    // A missing key reads as -1, which no value in range equals, so it gets written.
    if (ReadIniInteger(file, SettingSection, key, -1) != value)
      NoteWrite(file, WriteIniInteger(file, SettingSection, key, value));
  }
  NoRepeatSettings none;
  RepeatSettings& system = Installed<RepeatSettings>::GetOr(none);
  const std::optional<int> current = system.Read(which);
  // Where the system's value cannot be read, it is not written either.
  if (!current || *current == value) return;
  system.Write(which, value);
}

void KeyboardModel::ApplyRepeatSettings(int p) {
  p = ResolveProfile(p);
  if (p < 0) return;
  // The committed values are set even when the calls below return early, as they do while the
  // keyboard is closed.
  committedDelay_ = Profile(p).repeatDelay.Get();
  committedSpeed_ = Profile(p).repeatSpeed.Get();
  SetWindowsRepeat(RepeatValue::Delay, committedDelay_, true, false);
  SetWindowsRepeat(RepeatValue::Speed, committedSpeed_, true, false);
}

bool KeyboardModel::ReapplyStoredRepeat() {
  const QString path = ModelConfigFile();
  const int delay = ReadIniInteger(path, SettingSection, DelayKey, -1);
  const int speed = ReadIniInteger(path, SettingSection, SpeedKey, -1);
  // Both values must be in range before either is applied; a missing one reads as -1 and fails
  // here.
  if (!InRange(RepeatValue::Delay, delay) || !InRange(RepeatValue::Speed, speed)) return false;
  // The values come from the file, so they are not persisted again, and force applies them without
  // an open keyboard.
  SetWindowsRepeat(RepeatValue::Delay, delay, false, true);
  SetWindowsRepeat(RepeatValue::Speed, speed, false, true);
  return true;
}

}  // namespace q905
