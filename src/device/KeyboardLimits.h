#pragma once
// The keyboard's fixed counts and text capacities, defined once for every
// layer: the device object, the records, the emulator, the windows and q905ctl.

namespace q905 {

inline constexpr int ProfileCount = 5;
inline constexpr int ModeCount = 4;
inline constexpr int MacroKeyCount = 6;
inline constexpr int KeyPositionCount = 48;
// The keyboard's pages: performance, lighting, assignment.
inline constexpr int KeyboardPageCount = 3;
inline constexpr int ProfileNameMaxChars = 20;
inline constexpr int ProfileNameUnits = ProfileNameMaxChars + 1;  // and a terminator
// A game program, a key's program to launch or its string to send.
inline constexpr int PathMaxChars = 520;
inline constexpr int PathUnits = PathMaxChars + 1;  // and a terminator

}  // namespace q905
