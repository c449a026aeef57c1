#pragma once
// The rules of a macro's record and playback settings as the macro window's
// radios and entries set them: how recording keeps delays, where it records,
// how playback repeats, and the ranges the entries accept.

#include "macro/MacroRecord.h"

#include <cstdint>

namespace q905 {

// The "DELAY TIME" box and its three radios.
enum class DelayChoice { Box, Recorded, Without, Fixed };

// Which of them the recording flags check.
struct DelayChecks {
  bool box = false;
  bool recorded = false;
  bool without = false;
  bool fixed = false;
};
DelayChecks DelayChecksOf(uint8_t recordFlags);

// The flags after a click on the box (which toggles on its own, to
// boxChecked) or on a radio (which chooses one way).
uint8_t DelayFlagsAfterClick(uint8_t recordFlags, DelayChoice clicked, bool boxChecked);

// The flags with recording after (true) or before the selected row.
uint8_t RecordFlagsWithAfter(uint8_t recordFlags, bool after);

// Playback: 0 a number of times, 1 until the key is pressed again, 2 while it is held.
void ChooseRepeatMode(MacroHeader& header, int mode);

struct EntryRange {
  int minimum = 0;
  int maximum = 0;
};
// The repeat count and the fixed delay of the macro manager (which needs at
// least one) and of the other modes.
EntryRange RepeatRange(bool manager);
EntryRange FixedDelayRange(bool manager);

}  // namespace q905
