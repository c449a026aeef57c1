#pragma once
// Fields of a profile from a file that hold values outside their range. A
// valid checksum says the file is whole, not that its values make sense, and
// the keyboard is never sent a value it does not define.

#include <QStringList>

namespace q905 {

struct ProfileRecord;

// Gives every field outside its range its factory value (the header's sum
// is recomputed) and names each one, as "brightness 17 (now 5)".
QStringList RepairProfileRanges(ProfileRecord& record);

}  // namespace q905
