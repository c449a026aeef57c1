#include "macro/RecordSettings.h"

#include "macro/MacroRecorder.h"

namespace q905 {

DelayChecks DelayChecksOf(uint8_t flags) {
  DelayChecks checks;
  checks.box = flags & RecordDelays;
  checks.recorded = (flags & RecordDelays) && !(flags & RecordFixedDelay);
  checks.without = !(flags & (RecordDelays | RecordFixedDelay));
  checks.fixed = flags & RecordFixedDelay;
  return checks;
}

uint8_t DelayFlagsAfterClick(uint8_t flags, DelayChoice clicked, bool boxChecked) {
  if (clicked == DelayChoice::Box) return uint8_t((flags & ~RecordDelays) | (boxChecked ? RecordDelays : 0));
  flags &= uint8_t(~(RecordDelays | RecordFixedDelay));
  if (clicked == DelayChoice::Recorded) flags |= RecordDelays;
  if (clicked == DelayChoice::Fixed) flags |= RecordDelays | RecordFixedDelay;
  return flags;
}

uint8_t RecordFlagsWithAfter(uint8_t flags, bool after) {
  return uint8_t((flags & ~RecordAfter) | (after ? RecordAfter : 0));
}

void ChooseRepeatMode(MacroHeader& h, int mode) {
  h.modeTimes = mode == 0;
  h.modeUntilPress = mode == 1;
  h.modeUntilRelease = mode == 2;
}

EntryRange RepeatRange(bool manager) { return {manager ? 1 : 0, 255}; }

EntryRange FixedDelayRange(bool manager) { return manager ? EntryRange{1, MaxFixedDelayMs} : EntryRange{0, 255}; }

}  // namespace q905
