/*
 * Turns a key's stored action into display text and a code. Kinds edited in a dialog are described
 * from their record, launch and string actions show their stored text, and what remains is named
 * through the function code, with separate wording for unset and disabled keys.
 */
#include "keyboard/KeyActionCaption.h"

#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyboardModel.h"

#include <QFileInfo>

namespace q905 {

namespace {
// Equal to 0x4D, the function code of the KeyDisabled template.
constexpr int ButtonOffText = 77;
constexpr int PresetKeyText = 292;
// These two must match the function codes of the AssignLaunch and AssignString templates.
constexpr uint8_t LaunchFunction = 0x4C;
constexpr uint8_t StringFunction = 0x65;

QString EntryCaption(std::string_view name, const TextLookup& text) {
  const AssignmentMenuEntry* entry = FindAssignmentEntry(name);
  return entry ? text(TextIndex(entry->captionText)) : QString();
}
}  // namespace

KeyActionCaption DescribeKeyAction(KeyboardModel& model, int key, int profile, bool presetKeyCaption,
                                   const TextLookup& text, const KeyNameLookup& keyName) {
  const MacroRecord* record = model.GetKeyRecord(key, profile);
  if (!record) return {};
  const ActionImage& image = record->image;
  KeyActionCaption result;
  result.code = image.function;
  switch (image.kind & 0x0F) {
    case KindMouseFire: result.text = DescribeAssignment(DialogMouseFire, *record, text, keyName); return result;
    case KindKeyCombination:
      result.text = DescribeAssignment(DialogKeyCombination, *record, text, keyName);
      return result;
    case KindKeyboardFire: result.text = DescribeAssignment(DialogKeyboardFire, *record, text, keyName); return result;
    case KindMacro: result.text = DescribeAssignment(DialogMacroSelect, *record, text, keyName); return result;
    default: break;
  }
  if (image.function == LaunchFunction || image.function == StringFunction) {
    const bool launch = image.function == LaunchFunction;
    uint8_t flag = 0;
    const Le16* buffer = launch ? model.GetKeyProgram(key, &flag, profile) : model.GetKeyString(key, &flag, profile);
    const QString value = buffer ? ReadUtf16Field(buffer, PathMaxChars) : QString();
    result.text = launch ? QFileInfo(value).fileName() : value;
    // Without a stored path or string, the menu caption stands in, so the key is not shown blank.
    if (result.text.isEmpty()) result.text = EntryCaption(launch ? "AssignLaunch" : "AssignString", text);
    return result;
  }
  if (image.function == 0 && image.repeat == 0 && image.eventCount == 0 && image.Kind() == KindKeyboardFunction) {
    result = {text(PresetKeyText), PresetKeyText};
  } else if (image.repeat != 0 || image.eventCount != 0) {
    // The function code is itself the text index: VolInc has 0x1C and shows text 28.
    result.text = text(image.function);
  } else {
    result = {text(ButtonOffText), ButtonOffText};
  }
  // Catches both ways to code 77: the branch just above and a KeyDisabled image, whose repeat of 1
  // sends it through the function lookup.
  if (result.code == ButtonOffText && presetKeyCaption) result = {text(PresetKeyText), PresetKeyText};
  return result;
}

}  // namespace q905
