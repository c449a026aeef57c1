#include "macro/MacroRecorder.h"

#include "sys/KeyNames.h"

#include <algorithm>

namespace q905 {

namespace {
constexpr int FlagUp = 0x80;
// Extended, injected and release: what tells a repeated press from a new one.
constexpr int RepeatFlagsMask = 0x91;
constexpr uint16_t KeyHangul = 0x90;
constexpr uint16_t KeyHanja = 0x91;

bool Remove(std::vector<uint16_t>& keys, uint16_t key) {
  const auto found = std::find(keys.begin(), keys.end(), key);
  if (found == keys.end()) return false;
  keys.erase(found);
  return true;
}
}  // namespace

KeyConversion ProgramKeyConversion(const RecordedKey& key) {
  const KeyNameByVirtualKey named = GetKeyNameByVirtualKey(key.virtualKey, key.scanCode, key.variant);
  return {named.name, uint16_t(named.usage)};
}

MacroRecorder::MacroRecorder(MacroEventRows& rows, KeyConverter convert) : rows_(rows), convert_(std::move(convert)) {}

void MacroRecorder::SetRecordingFlag(bool on) {
  if (on && !recording_) {
    held_.clear();
    dropped_.clear();
  }
  recording_ = on;
}

bool MacroRecorder::Fits(int rows, bool delays) const {
  // A release takes its row and, with delays, the delay row before it.
  const int reserved = int(held_.size()) * (delays ? 2 : 1);
  return rows_.Count() + rows + reserved <= MaxEventRows;
}

void MacroRecorder::ResetHookMemory() {
  lastKey_ = 0;
  lastFlags_ = 0;
  firstEvent_ = true;
  lastTime_ = 0;
}

bool MacroRecorder::AddAtCursor(uint16_t word, bool delay, int ms) {
  const bool append = cursor_ < 0;
  const bool added = delay ? rows_.AddDelayRow(cursor_, ms, append) : rows_.AddKeyRow(cursor_, word, append);
  if (!added) return false;
  if (append) {
    if (!delay) {
      rows_.SelectOnly(rows_.Count() - 1);
      rows_.ScrollToEnd();
    }
    return true;
  }
  // A delay row leaves the selection alone but still advances the cursor, so the key that follows
  // lands below it.
  if (!delay) {
    rows_.SelectOnly(cursor_);
    rows_.ScrollToMiddle(cursor_);
  }
  ++cursor_;
  return true;
}

HookOutcome MacroRecorder::OnHookKey(const RecordedKey& key, HookSituation situation, const MacroHeader& settings) {
  HookOutcome outcome;
  const bool recording = recording_;
  outcome.swallow = situation.windowActive && (situation.keyCapture || recording);

  const KeyConversion converted = convert_ ? convert_(key) : KeyConversion{};
  const uint16_t k = converted.usage;
  bool down = (key.flags & FlagUp) == 0;
  const bool selfReleasing = k == KeyHangul || k == KeyHanja;
  if (selfReleasing) {
    lastKey_ = 0;
    down = true;
  }
  const int flags = key.flags & RepeatFlagsMask;
  if (k == 0 || (k == lastKey_ && flags == lastFlags_)) return outcome;
  lastKey_ = k;
  lastFlags_ = flags;
  if (firstEvent_) {
    lastTime_ = key.time;
    firstEvent_ = false;
  }
  const int gap = int(std::min<uint32_t>(key.time - lastTime_, LongestGapMs));
  lastTime_ = key.time;
  const uint16_t word = MakeKeyEvent(k, !down);

  if (situation.keyCapture) {
    if (down) {
      outcome.captured = true;
      outcome.captureName = converted.name;
      outcome.captureWord = word;
    }
    return outcome;
  }
  if (!recording) return outcome;

  const bool delays = (settings.recordFlags & RecordDelays) != 0;
  int delay = gap;
  if (delays && (settings.recordFlags & RecordFixedDelay) && gap != 0) {
    const int32_t fixed = int32_t(settings.fixedDelay.Get());
    delay = fixed > 0 ? std::min<int32_t>(fixed, DelayLimitMs) : 1;
  }
  const int delayRows = delays && delay != 0 ? 1 : 0;
  // A press goes in only with room for its release (and the releases of the
  // keys still held): a macro must never end with a key down. Once one is
  // left out, the recording ends when the last held key is released.
  if (down) {
    const int rows = delayRows + (selfReleasing ? (delays ? 3 : 2) : 1 + (delays ? 2 : 1));
    if (!Fits(rows, delays)) {
      if (!selfReleasing && std::find(dropped_.begin(), dropped_.end(), k) == dropped_.end()) dropped_.push_back(k);
      outcome.pressDropped = true;
      outcome.full = held_.empty();
      return outcome;
    }
  } else if (Remove(dropped_, k)) {
    outcome.full = held_.empty();
    return outcome;
  } else if (!Remove(held_, k) && !Fits(delayRows + 1, delays)) {
    // The release of a key pressed before the recording began has no
    // reserved room.
    return outcome;
  }
  if (delayRows) AddAtCursor(0, true, delay);
  const bool added = AddAtCursor(word, false, 0);
  if (added && down && selfReleasing) {
    if (delays) AddAtCursor(0, true, SelfReleaseDelayMs);
    AddAtCursor(uint16_t((word & 0x3FFF) | macro_event::PhaseUp), false, 0);
  } else if (added && down) {
    held_.push_back(k);
  }
  outcome.full = rows_.Count() >= MaxEventRows || (!dropped_.empty() && held_.empty());
  return outcome;
}

}  // namespace q905
