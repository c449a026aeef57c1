/*
 * Brings the settings of a profile record back into their allowed ranges, whether the record came
 * from a file or from the keyboard. Header bytes are checked against a table, the repeat words and
 * the user colour one by one. Each bad value is replaced by a fixed factory value and described in
 * the returned list, so an empty list means the record was not touched.
 */
#include "keyboard/ProfileRanges.h"

#include "keyboard/LightingTables.h"
#include "keyboard/ProfileRecord.h"
#include "sys/RepeatSettings.h"

namespace q905 {
namespace {

// last is the highest allowed value itself. The bytes are unsigned, so no lower bound is needed.
struct HeaderRange {
  int byte;
  int last;
  uint8_t factory;
  const char* name;
};

// Limits taken from tables follow their size: nine basic colours give a last value of 8, seven
// effects give 6.
constexpr HeaderRange HeaderRanges[] = {
    {header_byte::GameMode, 1, 0, "game mode"},
    {header_byte::Brightness, MaxBrightness, 5, "brightness"},
    {header_byte::BasicColor, int(BasicColors.size()) - 1, 8, "colour"},
    {header_byte::EffectSpeed, MaxEffectSpeed, 2, "effect speed"},
    {header_byte::CurrentMode, ModeCount - 1, 0, "current mode"},
    {header_byte::Effect0, int(LightingEffects.size()) - 1, 0, "mode 1 effect"},
    {header_byte::Effect0 + 1, int(LightingEffects.size()) - 1, 1, "mode 2 effect"},
    {header_byte::Effect0 + 2, int(LightingEffects.size()) - 1, 2, "mode 3 effect"},
    {header_byte::Effect0 + 3, int(LightingEffects.size()) - 1, 4, "mode 4 effect"},
};

// Unlike the header bytes, a word can be negative, so both ends are checked.
void RepairWord(Le32& field, int last, int factory, const char* name, QStringList& repaired) {
  const int value = field.Get();
  if (value >= 0 && value <= last) return;
  repaired << QStringLiteral("%1 %2 (now %3)").arg(QLatin1String(name)).arg(value).arg(factory);
  field.Set(factory);
}

}  // namespace

QStringList RepairProfileRanges(ProfileRecord& record) {
  QStringList repaired;
  uint8_t* settings = record.header.settings;
  for (const HeaderRange& range : HeaderRanges) {
    if (settings[range.byte] <= range.last) continue;
    repaired
        << QStringLiteral("%1 %2 (now %3)").arg(QLatin1String(range.name)).arg(settings[range.byte]).arg(range.factory);
    settings[range.byte] = range.factory;
  }
  // The header's sum lies within the record and must be renewed before the record's own sum, which
  // covers it.
  if (!repaired.isEmpty()) record.header.UpdateChecksum();
  RepairWord(record.repeatDelay, MaxRepeatDelay, 1, "repeat delay", repaired);
  RepairWord(record.repeatSpeed, MaxRepeatSpeed, 31, "repeat speed", repaired);
  if (record.userColor > 8) {
    repaired << QStringLiteral("user colour %1 (now 0)").arg(record.userColor);
    record.userColor = 0;
  }
  if (!repaired.isEmpty()) record.UpdateChecksum();
  return repaired;
}

}  // namespace q905
