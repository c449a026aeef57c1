/*
 * Keeps the profile records in memory and answers questions about their keys, modes and user key
 * table. Which profile is current or active is not stored here but asked of the bound shell, and
 * ResolveProfile turns a caller's profile number into a valid index or -1. Edits go into the key
 * records and header settings; RebuildImages then carries them into the keyboard blocks and renews
 * the checksums, which has to happen before a profile is written to the keyboard.
 */
#include "keyboard/KeyboardModel.h"

#include "keyboard/AssignmentMenu.h"

#include <cstring>

namespace q905 {

namespace {
constexpr uint8_t FactoryHeader[ProfileSettingsSize] = {0x00, 0x00, 0x05, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00,
                                                        0x01, 0x02, 0x04, 0x00, 0x00, 0x07, 0x01, 0x02, 0x00};
}  // namespace

// The mirror is copied after the resets, so it starts as the factory image of profile 0.
KeyboardModel::KeyboardModel() : profiles_(std::make_unique<std::array<ProfileRecord, ProfileCount>>()) {
  for (int p = 0; p < ProfileCount; ++p) ResetProfile(p);
  mirror_ = Profile(0).Image();
}

void KeyboardModel::ResetProfile(ProfileRecord& record, int p) {
  // Zeroing the whole record empties the paths, strings and user key table, so only fields with
  // other factory values are set below. The record's own checksum is taken last, after the fields
  // and the inner checksums.
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  std::memcpy(record.header.settings, FactoryHeader, sizeof(FactoryHeader));
  record.header.UpdateChecksum();
  record.userKeys.UpdateChecksum();
  const ActionImage disabled = *AssignmentTemplate("KeyDisabled");
  for (int m = 0; m < ModeCount; ++m) {
    for (int k = 0; k < MacroKeyCount; ++k) {
      // The keyboard block and the key record get the same image, so the two agree from the start,
      // as RebuildImages would make them.
      record.blocks[m][k].image = disabled;
      record.blocks[m][k].UpdateChecksum();
      record.keys[m][k].image = disabled;
    }
  }
  record.SetName(QStringLiteral("PROFILE%1").arg(p + 1));
  record.repeatDelay.Set(1);
  record.repeatSpeed.Set(31);
  record.userColor = 0;
  record.UpdateChecksum();
}

void KeyboardModel::ResetProfile(int p) {
  // An index out of range is ignored, and -1 does not mean the current profile here.
  if (p >= 0 && p < ProfileCount) ResetProfile(Profile(p), p);
}

void KeyboardModel::ResetCurrentProfile() {
  const int p = ResolveProfile(-1);
  if (p < 0) return;
  ResetProfile(p);
  SaveProfiles(p);
}

void KeyboardModel::RebuildImages() {
  for (ProfileRecord& record : *profiles_) {
    // The marker is cleared before the header checksum is taken, the same order LiveChange uses.
    record.header.settings[header_byte::ChangeMarker] = 0;
    record.header.UpdateChecksum();
    record.userKeys.UpdateChecksum();
    for (int m = 0; m < ModeCount; ++m) {
      for (int k = 0; k < MacroKeyCount; ++k) {
        // The key records lead and the blocks follow: an edited key action reaches the keyboard
        // image through this copy.
        record.blocks[m][k].image = record.keys[m][k].image;
        record.blocks[m][k].UpdateChecksum();
      }
    }
    record.UpdateChecksum();
  }
}

// The range check also covers the shell's answer, so an invalid current profile gives -1. With
// five profiles, 4 stays 4 and 5 becomes -1.
int KeyboardModel::ResolveProfile(int p) const {
  if (p == -1) p = Shell().CurrentProfile();
  return p >= 0 && p < ProfileCount ? p : -1;
}

MacroRecord* KeyboardModel::GetKeyRecord(int key, int p) {
  p = ResolveProfile(p);
  if (p < 0 || key < 0 || key >= MacroKeyCount) return nullptr;
  const int mode = Profile(p).header.settings[header_byte::CurrentMode];
  // The mode byte is used as an array index, so a value that is not a mode must end here.
  if (mode >= ModeCount) return nullptr;
  return &Profile(p).keys[mode][key];
}

Le16* KeyboardModel::GetKeyProgram(int key, uint8_t* flag, int p) {
  // GetKeyRecord has checked key and mode, so the indexing below needs no further test. When
  // nullptr is returned, flag is left untouched.
  p = ResolveProfile(p);
  // -1 from ResolveProfile is no profile here, not the current one.
  if (p < 0 || !GetKeyRecord(key, p)) return nullptr;
  if (flag) *flag = uint8_t(key);
  return Profile(p).launchPaths[Profile(p).header.settings[header_byte::CurrentMode]][key];
}

Le16* KeyboardModel::GetKeyString(int key, uint8_t* flag, int p) {
  p = ResolveProfile(p);
  // -1 from ResolveProfile is no profile here, not the current one.
  if (p < 0 || !GetKeyRecord(key, p)) return nullptr;
  if (flag) *flag = uint8_t(key);
  return Profile(p).sendStrings[Profile(p).header.settings[header_byte::CurrentMode]][key];
}

ProfileRecord* KeyboardModel::GetProfileRecord(int p, QString* programPath) {
  p = ResolveProfile(p);
  if (p < 0) return nullptr;
  if (programPath) *programPath = Profile(p).GamePath();
  return &Profile(p);
}

int KeyboardModel::GetCurrentMode() const {
  const int p = ResolveProfile(-1);
  // A result of 0 can mean the first mode or no valid profile, and the stored byte is returned
  // without a range check.
  return p < 0 ? 0 : Profile(p).header.settings[header_byte::CurrentMode];
}

bool KeyboardModel::SetCurrentMode(int mode) {
  const int p = ResolveProfile(-1);
  if (p < 0 || mode < 0 || mode >= ModeCount) return false;
  uint8_t& current = Profile(p).header.settings[header_byte::CurrentMode];
  if (current == mode) return false;
  // The header checksum is not renewed here; LiveChange does that before it sends the header.
  current = uint8_t(mode);
  return true;
}

uint16_t KeyboardModel::UserKeyUsage(int position) const {
  const int p = ResolveProfile(-1);
  if (p < 0 || position < 0 || position >= KeyPositionCount) return 0;
  const int mode = Profile(p).header.settings[header_byte::CurrentMode];
  if (mode >= ModeCount) return 0;
  // An unassigned position and a refused one both read as 0.
  return Profile(p).userKeys.usage[mode][position].Get();
}

bool KeyboardModel::SetUserKeyUsage(int position, int macroKey, uint16_t usage) {
  const int p = ResolveProfile(-1);
  if (p < 0 || position < 0 || position >= KeyPositionCount) return false;
  const int mode = Profile(p).header.settings[header_byte::CurrentMode];
  if (mode >= ModeCount) return false;
  Profile(p).userKeys.usage[mode][position].Set(usage);
  // Clearing a usage with 0 leaves the macro key's action as it is. The user key checksum is
  // renewed later by RebuildImages.
  if (usage != 0 && macroKey >= 0) {
    if (MacroRecord* record = GetKeyRecord(macroKey, p)) record->image = *AssignmentTemplate("KeyDisabled");
  }
  return true;
}

void KeyboardModel::ProgramBindingsChanged() {
  // The watcher starts again, so a bound program already running is seen.
  KeyboardShell& shell = Shell();
  shell.SetGameSwitching(false, false);
  shell.SetGameSwitching(true, false);
}

void KeyboardModel::SetActiveProfile(int p) {
  p = ResolveProfile(p);
  // An invalid profile changes neither the shell's active profile nor the configuration file.
  if (p < 0) return;
  Shell().SetActiveProfile(p);
  WriteModelConfig();
}

// Only records the pair; the committed values and the system's repeat settings stay as they are.
void KeyboardModel::SetShownRepeat(int delay, int speed) {
  shownDelay_ = delay;
  shownSpeed_ = speed;
}

}  // namespace q905
