#include "macro/MacroRecord.h"

#include <cstring>

namespace q905 {

bool ActionImage::SameEvents(const ActionImage& other) const {
  if (eventCount != other.eventCount) return false;
  return std::memcmp(events, other.events, size_t(UsedEvents()) * 2) == 0;
}

bool ActionImage::operator==(const ActionImage& other) const {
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
  image.SetEvent(0, InertEventWord);
  return image;
}

void ResetMacroRecord(MacroRecord& record) {
  record = MacroRecord{};
  record.header.repeatCount = 1;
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

}  // namespace q905
