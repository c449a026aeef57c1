#pragma once
// Applying a choice of the assignment menu to a macro key of the current
// profile. The dialogs belong to the windows; these are the record changes
// before and after them.

#include "macro/MacroRecord.h"

#include <QString>

namespace q905 {

class KeyboardModel;
class MacroStore;
struct ProfileRecord;

// A plain choice: the template becomes the key's action image. True when
// the key record exists. A macro key given a function keeps no custom usage:
// the user key table entry at its position (0..47, from the key map; -1
// when not known) is cleared in the current mode.
bool AssignKeyAction(KeyboardModel& model, int key, const ActionImage& image, int userKeyPosition = -1);

// A whole record (a stored macro) becomes the key's record, as above.
bool AssignKeyRecord(KeyboardModel& model, int key, const MacroRecord& record, int userKeyPosition = -1);

// A confirmed launch-program or send-string dialog: the text (cut to
// PathMaxChars characters) becomes the key's path or string, the template its action with
// the key index ORed into its first event. False, changing nothing, for an
// empty text or a missing key.
bool AssignKeyText(KeyboardModel& model, int key, bool sendString, const QString& text, const ActionImage& image,
                   int userKeyPosition = -1);

// The 300-byte record the macro window edits for dialog mode m: zero, then
// the key's action (modes 1 and 2) or whole record (modes 0, 3, 4); the
// template replaces the action when its kind differs.
MacroRecord MakeAssignmentScratch(int dialogMode, const MacroRecord* key, const ActionImage& image);

// After a profile import: every macro assignment of the profile (all modes)
// is matched with the macro store, which may rename it.
void RegisterImportedProfileMacros(ProfileRecord& profile, MacroStore& store);

}  // namespace q905
