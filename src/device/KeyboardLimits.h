#pragma once
// The keyboard's fixed counts and text capacities, defined once for the
// device object (its copies of the game paths) and the records above it.

namespace q905 {

inline constexpr int ProfileCount = 5;
inline constexpr int ModeCount = 4;
inline constexpr int MacroKeyCount = 6;
inline constexpr int KeyPositionCount = 48;
inline constexpr int ProfileNameUnits = 21;  // 20 characters and a terminator
inline constexpr int ProfileNameMaxChars = 20;
inline constexpr int PathUnits = 521;        // 520 characters and a terminator
inline constexpr int PathMaxChars = 520;

}  // namespace q905
