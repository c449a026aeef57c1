/*
 * Writes a menu choice into the key's record and then clears the key's custom usage, so the two
 * don't compete. Each assignment looks the record up first and returns false without a change when
 * there is none.
 */
#include "keyboard/KeyAssignment.h"

#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyboardModel.h"
#include "macro/MacroStore.h"

namespace q905 {

namespace {
// A negative position means the place is unknown, and the table is left alone.
void ClearUserKey(KeyboardModel& model, int position) {
  if (position >= 0) model.SetUserKeyUsage(position, -1, 0);
}
}  // namespace

bool AssignKeyAction(KeyboardModel& model, int key, const ActionImage& image, int userKeyPosition) {
  MacroRecord* record = model.GetKeyRecord(key);
  if (!record) return false;
  record->image = image;
  ClearUserKey(model, userKeyPosition);
  return true;
}

bool AssignKeyRecord(KeyboardModel& model, int key, const MacroRecord& given, int userKeyPosition) {
  MacroRecord* record = model.GetKeyRecord(key);
  if (!record) return false;
  *record = given;
  ClearUserKey(model, userKeyPosition);
  return true;
}

bool AssignKeyText(KeyboardModel& model, int key, bool sendString, const QString& text, const ActionImage& image,
                   int userKeyPosition) {
  MacroRecord* record = model.GetKeyRecord(key);
  uint8_t flag = 0;
  Le16* destination = sendString ? model.GetKeyString(key, &flag) : model.GetKeyProgram(key, &flag);
  // Everything is checked before the first write, so a refusal leaves text and action as they
  // were.
  if (!record || !destination || text.isEmpty()) return false;
  WriteUtf16Field(destination, PathUnits, PathMaxChars, text);
  // The flag filled in by the lookup above serves as the key index in the event word.
  record->image = WithKeyIndex(image, flag);
  ClearUserKey(model, userKeyPosition);
  return true;
}

MacroRecord MakeAssignmentScratch(int dialogMode, const MacroRecord* key, const ActionImage& image) {
  MacroRecord scratch{};
  if (key) {
    if (dialogMode == 1 || dialogMode == 2)
      scratch.image = key->image;
    else
      scratch = *key;
  }
  // An action of the same kind is kept, so the dialog opens on the user's present settings.
  if (scratch.image.Kind() != image.Kind()) scratch.image = image;
  return scratch;
}

void RegisterImportedProfileMacros(ProfileRecord& profile, MacroStore& store) {
  // The loops go by reference because the store may rename the record in place.
  for (auto& mode : profile.keys)
    for (MacroRecord& key : mode)
      if (key.image.Kind() == KindMacro) store.RegisterImportedMacro(key);
}

}  // namespace q905
