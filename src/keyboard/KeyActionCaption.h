#pragma once
// The text the assignment page shows for a macro key's action, and its code
// (the text table index, -1 for no record).

#include "macro/DescribeAssignment.h"

#include <QString>

namespace q905 {

class KeyboardModel;

struct KeyActionCaption {
  QString text;
  int code = -1;
};

// Describes macro key k of profile p (-1 = current) in the profile's
// current mode. presetKeyCaption: the model says "Preset key" for a key off.
KeyActionCaption DescribeKeyAction(KeyboardModel& model, int key, int profile, bool presetKeyCaption,
                                   const TextLookup& text, const KeyNameLookup& keyName);
inline KeyActionCaption DescribeKeyAction(KeyboardModel& model, int key, int profile = -1,
                                          bool presetKeyCaption = true) {
  return DescribeKeyAction(model, key, profile, presetKeyCaption, ProgramText, ProgramKeyName);
}

}  // namespace q905
