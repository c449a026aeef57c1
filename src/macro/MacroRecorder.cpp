/*
 * Each hook keystroke is converted to a usage code, filtered against the previous one and timed,
 * and then either reported as a captured key or written to the event rows. OnHookKey runs that
 * path and AddAtCursor does the insertion and moves the cursor. Repeat memory and the gap clock
 * are updated before the capture and recording checks, so a keystroke that adds no row still
 * counts for the next gap.
 */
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
}  // namespace

KeyConversion ProgramKeyConversion(const RecordedKey& key) {
  const KeyNameByVirtualKey named = GetKeyNameByVirtualKey(key.virtualKey, key.scanCode, key.variant);
  return {named.name, uint16_t(named.usage)};
}

MacroRecorder::MacroRecorder(MacroEventRows& rows, KeyConverter convert) : rows_(rows), convert_(std::move(convert)) {}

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
  // Forgetting the last key makes a second press of such a key count as new; its flags would
  // otherwise match the first and it would be dropped.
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
  // The unsigned subtraction survives a wrap of the clock: 0x00000010 after 0xFFFFFFF0 gives 32
  // ms.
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
  // A zero gap, as on the first key after a reset, adds no delay row even with a fixed delay.
  if (delays && (settings.recordFlags & RecordFixedDelay) && gap != 0) {
    const int32_t fixed = int32_t(settings.fixedDelay.Get());
    delay = fixed > 0 ? std::min<int32_t>(fixed, DelayLimitMs) : 1;
  }
  if (delays && delay != 0) AddAtCursor(0, true, delay);
  const bool added = AddAtCursor(word, false, 0);
  if (added && down && selfReleasing) {
    if (delays) AddAtCursor(0, true, SelfReleaseDelayMs);
    AddAtCursor(uint16_t((word & 0x3FFF) | macro_event::PhaseUp), false, 0);
  }
  outcome.full = rows_.Count() >= MaxEventRows;
  return outcome;
}

}  // namespace q905
