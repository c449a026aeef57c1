// Matching macros that arrive in key assignments (from the keyboard or from
// an imported profile) with the store.
#include "macro/MacroStore.h"

#include <cstring>

namespace q905 {

void MacroStore::RegisterDeviceMacro(MacroRecord& assignment) {
  if (assignment.image.eventCount == 0) return;
  const MacroRecord incoming = assignment;
  LoadMacroStore(false);

  // The keyboard keeps no header; rebuild it from the image.
  MacroHeader& header = assignment.header;
  // Bytes 0..40 start from zero; the key combination bytes are kept.
  std::memset(static_cast<void*>(&header), 0, offsetof(MacroHeader, comboNone));
  header.recordFlags = 0x05;
  header.fixedDelay.Set(20);
  const uint8_t repeat = assignment.image.repeat;
  header.repeatCount = repeat == 0 ? 1 : repeat;
  if (assignment.image.kind & KindUntilPressFlag)
    header.modeUntilPress = 1;
  else if (repeat != 0)
    header.modeTimes = 1;
  else
    header.modeUntilRelease = 1;

  const int found = FindMacroByImage(assignment.image, 0);
  if (found != -1) {
    assignment.CopyNameFrom(store_.records[found]);
  } else {
    QString name;
    for (int k = 0; k < MacroStoreCapacity && name.isEmpty(); ++k) {
      const QString candidate = QStringLiteral("[%1]").arg(k, 5, 10, QLatin1Char('0'));
      if (FindMacroByName(candidate) == -1) name = candidate;
    }
    if (name.isEmpty()) return;
    const int slot = AddGivenRecord(name, incoming);
    if (slot != -1) {
      assignment.CopyNameFrom(store_.records[slot]);
      SaveMacroStore();
    }
  }
  if (view_) view_->StoreChangedOutside();
}

int MacroStore::AddImportedUnder(const QString& name, MacroRecord& assignment) {
  const int slot = AddGivenRecord(name, assignment);
  if (slot == -1) return -1;
  assignment.CopyNameFrom(store_.records[slot]);
  // An imported macro keeps its own header settings.
  store_.records[slot].header = assignment.header;
  SaveMacroStore();
  if (view_) view_->StoreChangedOutside();
  return slot;
}

void MacroStore::RegisterImportedMacro(MacroRecord& assignment) {
  if (assignment.image.eventCount == 0) return;
  LoadMacroStore(false);
  const QString name = assignment.Name();
  const int a = FindMacroByName(name);
  if (a == -1) {
    AddImportedUnder(name, assignment);
    return;
  }
  const int b = FindMacroByImage(assignment.image, a);
  if (b == a) return;
  for (int k = 1; k <= MacroStoreCapacity; ++k) {
    const QString candidate = SuffixedMacroName(name, k);
    const int owner = FindMacroByName(candidate);
    if (owner == -1) {
      AddImportedUnder(candidate, assignment);
      return;
    }
    if (owner == b) {
      assignment.CopyNameFrom(store_.records[b]);
      return;
    }
  }
}

}  // namespace q905
