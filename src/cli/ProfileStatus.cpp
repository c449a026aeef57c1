/*
 * Prints one profile record as "name: value" lines on the caller's text stream. The entry point
 * takes most values from the header bytes by index, shows numbers that are stored from zero one
 * higher, and leaves the option bits and the effect number to two helpers. Repeat settings and
 * macro keys follow the header lines.
 */
#include "cli/ProfileStatus.h"

#include "keyboard/KeyActionCaption.h"
#include "keyboard/KeyboardModel.h"
#include "keyboard/LightingTables.h"
#include "sys/RepeatSettings.h"
#include "text/Texts.h"

#include <QStringList>

namespace q905::cli {

namespace {

// Bits outside 0x47 are ignored: 0x05 gives "no Shift+Tab, no Alt+F4", while 0x80 alone gives
// "none".
QString GameOptionsText(uint8_t options) {
  QStringList parts;
  if (options & 0x01) parts << QStringLiteral("no Shift+Tab");
  if (options & 0x02) parts << QStringLiteral("no Alt+Tab");
  if (options & 0x04) parts << QStringLiteral("no Alt+F4");
  if (options & 0x40) parts << QStringLiteral("WASD and arrows exchanged");
  return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

// The number comes straight from the record, so its range is checked before the table is indexed.
// A known effect is shown one higher than stored, an unknown one exactly as stored.
QString EffectName(int effect) {
  if (effect < 0 || effect >= int(LightingEffects.size())) return QStringLiteral("unknown (%1)").arg(effect);
  return QStringLiteral("%1 (%2)").arg(effect + 1).arg(GetText(LightingEffects[size_t(effect)].captionText));
}

}  // namespace

void WriteProfileStatus(KeyboardModel& model, int p, bool presetKeyCaption, QTextStream& out) {
  const ProfileRecord& profile = model.Profile(p);
  const uint8_t* header = profile.header.settings;
  out << "active profile: " << p + 1 << " (" << profile.Name() << ")\n";
  out << "current mode: " << header[header_byte::CurrentMode] + 1 << "\n";
  // The modes' effect bytes lie one after another from Effect0, so the mode number is the offset.
  for (int m = 0; m < ModeCount; ++m)
    out << "mode " << m + 1 << " effect: " << EffectName(header[header_byte::Effect0 + m]) << "\n";
  out << "user lighting: " << (header[header_byte::UserMode] ? "on" : "off") << "\n";
  // QTextStream has no overload for unsigned char: the byte is promoted to int and printed as a
  // number, not as a character.
  out << "brightness: " << header[header_byte::Brightness] << "\n";
  out << "speed: " << header[header_byte::EffectSpeed] << "\n";
  out << "colour: " << header[header_byte::BasicColor] + 1 << "\n";
  out << "game mode: " << (header[header_byte::GameMode] ? "on" : "off") << "\n";
  out << "game mode options: " << GameOptionsText(header[header_byte::GameOptions]) << "\n";
  // A file may hold any 32-bit value here: the seconds and characters are
  // worked out in double, where no value overflows.
  const int32_t delay = profile.repeatDelay.Get();
  const int32_t speed = profile.repeatSpeed.Get();
  out << "repeat delay: " << delay << QStringLiteral(" (%1 s)").arg(RepeatDelaySeconds(delay), 0, 'f', 2) << "\n";
  out << "repeat speed: " << speed
      << QStringLiteral(" (%1 characters/s)").arg(RepeatCharactersPerSecond(speed), 0, 'f', 2) << "\n";
  for (int k = 0; k < MacroKeyCount; ++k)
    out << "G" << k + 1 << ": " << DescribeKeyAction(model, k, p, presetKeyCaption).text << "\n";
}

}  // namespace q905::cli
