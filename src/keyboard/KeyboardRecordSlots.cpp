// The keyboard device's record slots: key launch paths, send strings and
// profile records of the model, with their text fields as views.

#include "keyboard/KeyboardDevice.h"

namespace q905 {

namespace {
Utf16Field FieldOf(Le16* units, int capacity) {
  return units ? Utf16Field(reinterpret_cast<uint8_t*>(units), capacity) : Utf16Field();
}
}  // namespace

Utf16Field KeyboardDevice::GetKeyProgram(int key, uint8_t& flag, int profile) {
  return FieldOf(model_.GetKeyProgram(key, &flag, profile), PathUnits);
}

Utf16Field KeyboardDevice::GetKeyString(int key, uint8_t& flag, int profile) {
  return FieldOf(model_.GetKeyString(key, &flag, profile), PathUnits);
}

ProfileRecord* KeyboardDevice::GetProfileRecord(int profile, Utf16Field& programPath) {
  ProfileRecord* record = model_.GetProfileRecord(profile);
  programPath = record ? FieldOf(record->gamePath, PathUnits) : Utf16Field();
  return record;
}

}  // namespace q905
