#include "macro/MacroRecord.h"

#include <cstring>

namespace q905 {

bool ActionImage::SameEvents(const ActionImage& other) const {
  if (eventCount != other.eventCount) return false;
  // Words past the count are ignored, so leftovers there do not matter; UsedEvents keeps the
  // comparison within the array.
  return std::memcmp(events, other.events, size_t(UsedEvents()) * 2) == 0;
}

bool ActionImage::operator==(const ActionImage& other) const {
  // Compares all 254 bytes, including event words past the count.
  return std::memcmp(this, &other, sizeof(ActionImage)) == 0;
}

void MacroRecord::CopyNameFrom(const MacroRecord& other) {
  std::memcpy(header.name, other.header.name, sizeof(header.name));
}

ActionImage DefaultMacroImage() {
  ActionImage image{};
  image.kind = KindMacro;
  image.function = DefaultMacroFunction;
  image.repeat = 1;
  image.eventCount = 0;
  // The word is set although the count is 0, so it does not count as an event.
  image.SetEvent(0, InertEventWord);
  return image;
}

void ResetMacroRecord(MacroRecord& record) {
  record = MacroRecord{};
  record.header.repeatCount = 1;
  // Bits 0 and 2: delays are recorded, and as they occur, since the fixed delay bit is off despite
  // the 20 ms below.
  record.header.recordFlags = 0x05;
  record.header.fixedDelay.Set(20);
  record.header.modeTimes = 1;
  record.image = DefaultMacroImage();
}

MacroRecord MakeDefaultMacroRecord() {
  MacroRecord record;
  ResetMacroRecord(record);
  return record;
}

QString MacroRecordRangeProblem(const MacroRecord& record) {
  const MacroHeader& h = record.header;
  const ActionImage& image = record.image;
  if (image.eventCount > MaxMacroEvents)
    return QStringLiteral("it has %1 events, more than the %2 a macro holds").arg(image.eventCount).arg(MaxMacroEvents);
  if (h.repeatCount < 1) return QStringLiteral("its repeat count is 0");
  if (h.recordFlags & ~0x07)
    return QStringLiteral("its recording flags 0x%1 are not known").arg(h.recordFlags, 2, 16, QLatin1Char('0'));
  const int32_t delay = int32_t(h.fixedDelay.Get());
  if (delay < 1 || delay > MaxFixedDelayMs)
    return QStringLiteral("its fixed delay %1 ms is outside 1..%2").arg(delay).arg(MaxFixedDelayMs);
  const uint8_t flags[] = {h.modeTimes, h.modeUntilPress, h.modeUntilRelease, h.comboNone,
                           h.comboCtrl, h.comboShift,     h.comboAlt,         h.comboWin};
  for (uint8_t flag : flags)
    if (flag > 1) return QStringLiteral("a setting that is on or off holds %1").arg(flag);
  if (h.modeTimes + h.modeUntilPress + h.modeUntilRelease != 1)
    return QStringLiteral("it has not exactly one repeat mode");
  return {};
}

}  // namespace q905
