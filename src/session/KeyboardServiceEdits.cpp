// The keyboard service's operations that change assignments, lighting,
// profiles, macros and the firmware.

#include "session/KeyboardService.h"

#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyAssignment.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/KeyboardPages.h"
#include "keyboard/LightingTables.h"
#include "sys/AtomicFile.h"
#include "sys/ExportPath.h"
#include "sys/Paths.h"
#include "sys/RegularFile.h"
#include "text/Texts.h"

#include <QFileInfo>

#include <string>

namespace q905 {
namespace {

ServiceResult Invalid(const QString& message) { return ServiceResult::Fail(ServiceError::InvalidArgument, message); }
ServiceResult Failed(const QString& message) { return ServiceResult::Fail(ServiceError::Failed, message); }

// Why an assignment menu entry cannot be chosen without its dialog, or an
// empty text when it can.
QString EntryProblem(const AssignmentMenuEntry& entry) {
  // Each text is the second half of a sentence: CheckKeyActionWords puts the action's name in
  // front, as in "MacroManagement opens the macro window; use MacroSelect NAME".
  if (entry.group) return QStringLiteral("is a submenu, not an action");
  if (entry.hidden) return QStringLiteral("is not offered in the assignment menu");
  switch (entry.image.Kind()) {
    case KindMouse: return QStringLiteral("is a mouse function, which this keyboard does not have");
    case KindMouseFire:
    case KindKeyCombination:
    case KindKeyboardFire: return QStringLiteral("is set in its dialog, which q905ctl does not have");
    default: break;
  }
  if (entry.name == "MacroManagement") return QStringLiteral("opens the macro window; use MacroSelect NAME");
  return {};
}

// These three actions must come with a value and all others must come without one. SetKeyAction
// relies on the same answer to choose how it assigns the key.
bool TakesValue(const QString& action) {
  return action == QLatin1String("AssignLaunch") || action == QLatin1String("AssignString") ||
         action == QLatin1String("MacroSelect");
}

}  // namespace

ServiceResult CheckKeyActionWords(const QString& action, const std::optional<QString>& given) {
  const AssignmentMenuEntry* entry = FindAssignmentEntry(action.toStdString());
  if (!entry) return Invalid(QStringLiteral("unknown action \"%1\"").arg(action));
  const QString problem = EntryProblem(*entry);
  if (!problem.isEmpty()) return Invalid(QStringLiteral("%1 %2").arg(action, problem));
  const bool wantsValue = TakesValue(action);
  // A mismatch is refused in both directions: a missing value where one is needed, and a given
  // value where none is taken.
  if (wantsValue != given.has_value())
    return Invalid(wantsValue ? QStringLiteral("%1 needs a value").arg(action)
                              : QStringLiteral("%1 takes no value").arg(action));
  // An empty string passes the test above because it is present, yet it is no usable value.
  if (wantsValue && given->isEmpty()) return Invalid(QStringLiteral("%1 needs a value").arg(action));
  return ServiceResult::Done();
}

ServiceResult KeyboardService::SetKeyAction(int profile, int mode, int gkey, const QString& action,
                                            const std::optional<QString>& given) {
  // Arguments, action words and macro name are all checked before the keyboard is asked for, and
  // the profile is not touched until every check has passed.
  if (profile < 0 || profile >= ProfileCount)
    return Invalid(QStringLiteral("profile must be 1 to %1").arg(ProfileCount));
  if (mode < 0 || mode >= ModeCount) return Invalid(QStringLiteral("mode must be 1 to %1").arg(ModeCount));
  if (gkey < 0 || gkey >= MacroKeyCount) return Invalid(QStringLiteral("G key must be 1 to %1").arg(MacroKeyCount));
  if (const ServiceResult words = CheckKeyActionWords(action, given); !words.Ok()) return words;
  // The lookup cannot fail here, since CheckKeyActionWords has just found the same entry.
  const AssignmentMenuEntry* entry = FindAssignmentEntry(action.toStdString());
  const bool wantsValue = TakesValue(action);
  const QString value = given.value_or(QString());

  std::optional<MacroRecord> macro;
  if (action == QLatin1String("MacroSelect")) {
    macros_.LoadMacroStore(true);
    const int index = macros_.FindMacroByName(value);
    if (index < 0) return Failed(QStringLiteral("no stored macro is named \"%1\"").arg(value));
    // The record is copied out of the store, so the assignment below does not depend on the slot
    // staying as it is.
    macro = macros_.Slot(index);
  }
  if (!KeyboardReady()) return ServiceResult::Fail(ServiceError::NotConnected, KeyboardProblem());

  // The profile has to be the current one first, because ApplyAndCheck reports and compares
  // whatever Selection.current names.
  SelectQuietly(profile);
  // The key is set in the mode without switching the keyboard to that mode.
  uint8_t& modeByte = model_.Profile(profile).header.settings[header_byte::CurrentMode];
  // The assignment calls get no mode argument, so the target mode is lent to them through the
  // profile's mode byte. Setting a key of mode 2 while mode 0 is shown takes the byte from 0 to 2
  // and back to 0. It is put back on success and failure alike, and before ApplyAndCheck, so the
  // borrowed mode is not what gets written.
  const uint8_t shownMode = modeByte;
  modeByte = uint8_t(mode);
  const int position = Keyboard()->MacroKeyPosition(gkey);
  bool assigned = false;
  // The macro is tested first because wantsValue is true for MacroSelect too. That leaves
  // AssignString and AssignLaunch for the text branch, told apart by the flag.
  if (macro)
    assigned = AssignKeyRecord(model_, gkey, *macro, position);
  else if (wantsValue)
    assigned = AssignKeyText(model_, gkey, action == QLatin1String("AssignString"), value, entry->image, position);
  else
    assigned = AssignKeyAction(model_, gkey, entry->image, position);
  modeByte = shownMode;
  if (!assigned) return Failed(QStringLiteral("G key %1 cannot be assigned").arg(gkey + 1));
  return ApplyAndCheck();
}

ServiceResult KeyboardService::SetLighting(const LightingChange& change) {
  // The live step does the range checks, the selection and the edit; when it refuses, nothing is
  // written.
  const ServiceResult live = SetLightingLive(change);
  if (!live.Ok()) return live;
  return ApplyAndCheck();
}

ServiceResult KeyboardService::SaveLighting() {
  // Takes no values of its own: it writes the current profile with whatever earlier live changes
  // left in it.
  if (!KeyboardReady()) return ServiceResult::Fail(ServiceError::NotConnected, KeyboardProblem());
  return ApplyAndCheck();
}

ServiceResult KeyboardService::SetLightingLive(const LightingChange& change) {
  // The value member refers to the caller's optional instead of copying it, so a Range must not
  // outlive the change it was built from.
  struct Range {
    const char* name;
    const std::optional<int>& value;
    int last;
  };
  // The limits are inclusive: a brightness of 5 passes and 6 is refused. Every field is checked
  // before the first one is stored, so one bad value leaves the whole change undone.
  const Range ranges[] = {{"mode", change.mode, ModeCount - 1},
                          {"effect", change.effect, int(LightingEffects.size()) - 1},
                          {"brightness", change.brightness, 5},
                          {"speed", change.speed, 5},
                          {"colour", change.colour, 8}};
  for (const Range& range : ranges) {
    if (range.value && (*range.value < 0 || *range.value > range.last))
      return Invalid(QStringLiteral("%1 is out of range").arg(QLatin1String(range.name)));
  }
  if (!KeyboardReady()) return ServiceResult::Fail(ServiceError::NotConnected, KeyboardProblem());

  KeyboardDevice& keyboard = *Keyboard();
  // A selection refills every page; the shown profile is the active one
  // unless a window moved to another.
  if (keyboard.Selection.current != keyboard.Selection.active) SelectQuietly(keyboard.Selection.active);
  ProfileHeader& header = model_.Profile(keyboard.Selection.active).header;
  uint8_t* settings = header.settings;
  // The mode is stored before the effect, because the effect belongs to whichever mode is then
  // current. A change with mode 2 and effect 3 puts 3 into the byte at Effect0 + 2 and leaves the
  // old mode's effect alone.
  if (change.mode) settings[header_byte::CurrentMode] = uint8_t(*change.mode);
  if (change.effect) {
    // The same cap as in Lighting(), so an effect set here is the one read back there even when
    // the stored mode is out of range.
    const int target = std::min<int>(settings[header_byte::CurrentMode], ModeCount - 1);
    settings[header_byte::Effect0 + target] = uint8_t(*change.effect);
    settings[header_byte::UserMode] = 0;  // choosing an effect leaves the user lighting
  }
  if (change.brightness) settings[header_byte::Brightness] = uint8_t(*change.brightness);
  if (change.speed) settings[header_byte::EffectSpeed] = uint8_t(*change.speed);
  // Mode, effect and colour do not set this mark; brightness and speed do, even when the new value
  // equals the old.
  if (change.brightness || change.speed) settings[header_byte::LightingChanged] = 1;
  if (change.colour) settings[header_byte::BasicColor] = uint8_t(*change.colour);
  // The edits above write plain bytes and leave the checksum stale, so it is renewed after the
  // last of them and before the live change.
  header.UpdateChecksum();
  keyboard.LiveChange(0, false, false);
  // The lighting page shows the change, as after its own controls.
  if (KeyboardPages* pages = keyboard.Pages()) pages->RefreshLighting();
  CheckForChanges();
  // Only a mode change touches what the other pages show; a refill of every
  // page at each of a client's live changes (up to 20 a second) is its cost.
  if (change.mode) emit profileEdited(Keyboard()->Selection.active);
  return ServiceResult::Done();
}

std::optional<ServiceResult> KeyboardService::RefuseProfileFile(int profile, const QString& absolute) const {
  // This test comes first because IsForeignFile below, and the callers after an empty answer, use
  // the keyboard object without testing it again.
  if (!Keyboard()) return ServiceResult::Fail(ServiceError::NotConnected, KeyboardProblem());
  if (profile < 0 || profile >= ProfileCount)
    return Invalid(QStringLiteral("profile must be 1 to %1").arg(ProfileCount));
  // The keyboard's own files are recognised by their full path.
  if (!Keyboard()->IsForeignFile(absolute))
    return Failed(QStringLiteral("%1 is one of the keyboard's own profile files").arg(absolute));
  return std::nullopt;
}

ServiceResult KeyboardService::ExportProfile(int profile, const QString& path) {
  // A relative path is resolved first, so the check for the keyboard's own files and the export
  // destination both work from the same full path.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (const std::optional<ServiceResult> refused = RefuseProfileFile(profile, absolute)) return *refused;
  const ExportDestination destination = ResolveExportDestination(absolute, GetConfigPath());
  if (!destination.error.isEmpty()) return Failed(QStringLiteral("cannot export: %1").arg(destination.error));
  // The first argument gives the direction, false for export and true for import. The keyboard
  // object is enough here; it need not be connected.
  if (!Keyboard()->TransferProfileFile(false, profile, destination.path)) return Failed(WriteFailure(destination.path));
  return ServiceResult::Done();
}

ServiceResult KeyboardService::ImportProfile(int profile, const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (const std::optional<ServiceResult> refused = RefuseProfileFile(profile, absolute)) return *refused;
  // The keyboard holds the active profile: an import into it is written
  // there as Apply does, so the keyboard cannot give its old settings back
  // at the next claim.
  const bool intoActive = profile == Keyboard()->Selection.active;
  // Tested before the file is taken into the model, so an import that could not reach the keyboard
  // changes nothing. An import into an inactive profile goes ahead without a connection.
  if (intoActive && !KeyboardReady()) return ServiceResult::Fail(ServiceError::NotConnected, KeyboardProblem());
  // A missing file, one that cannot be read and one that is no profile
  // each get their own message.
  QString unread;
  // This read serves only the error message; its contents are dropped and the transfer below is
  // given the path again.
  if (!ReadRegularFileQuietly(absolute, ProfileFileSize, &unread)) {
    // exists() follows links, so a link with a missing target would look like a missing file. The
    // isSymLink() test sends it to the "cannot be read" message instead.
    const bool missing = !QFileInfo::exists(absolute) && !QFileInfo(absolute).isSymLink();
    return Failed(missing ? QStringLiteral("%1 does not exist").arg(absolute)
                          : QStringLiteral("%1 cannot be read: %2").arg(absolute, unread));
  }
  if (!Keyboard()->TransferProfileFile(true, profile, absolute))
    return Failed(QStringLiteral("%1 is not a valid Q905 profile file").arg(absolute));
  CheckForChanges();
  emit profileEdited(profile);
  // The profile's macros join the store, as the windows' import does.
  macros_.LoadMacroStore(true);
  RegisterImportedProfileMacros(model_.Profile(profile), macros_);
  // The macro store is saved before the profile, and a failure of either ends the import before
  // anything is written to the keyboard.
  if (!macros_.SaveMacroStore()) return Failed(WriteFailure(MacroStore::FilePath()));
  if (!model_.SaveProfiles(profile)) return Failed(WriteFailure(ProfileFilePath(profile)));
  if (!intoActive) return ServiceResult::Done();
  // The imported profile is made current again before it is written, since ApplyAndCheck works on
  // the current selection.
  SelectQuietly(profile);
  return ApplyAndCheck();
}

std::vector<MacroSummary> KeyboardService::ListMacros() {
  macros_.LoadMacroStore(true);
  std::vector<MacroSummary> list;
  // The list follows the slot order and gives the number of used events in each macro.
  for (int i = 0; i < macros_.Count(); ++i)
    list.push_back({macros_.Slot(i).Name(), int(macros_.Slot(i).image.UsedEvents())});
  return list;
}

ServiceResult KeyboardService::ExportMacro(const QString& name, const QString& path) {
  macros_.LoadMacroStore(true);
  // The name is looked up before the destination is resolved, so an unknown macro is reported
  // first and no file is written for it.
  const int index = macros_.FindMacroByName(name);
  if (index < 0) return Failed(QStringLiteral("no stored macro is named \"%1\"").arg(name));
  const ExportDestination destination = ResolveExportDestination(path, GetConfigPath());
  if (!destination.error.isEmpty()) return Failed(QStringLiteral("cannot export: %1").arg(destination.error));
  if (!WriteFileAtomically(destination.path, SerializeMacroExport(macros_.Slot(index))))
    return Failed(WriteFailure(destination.path));
  return ServiceResult::Done();
}

ServiceResult KeyboardService::ImportMacro(const QString& path, QString* importedName) {
  QString why;
  // The file is parsed before the store is loaded, so an invalid one leaves the store untouched.
  const std::optional<MacroRecord> record = ReadMacroExportFile(path, &why);
  if (!record) return Failed(QStringLiteral("%1 is not a valid macro file: %2").arg(path, why));
  macros_.LoadMacroStore(true);
  const int slot = macros_.ImportMacroRecord(*record);
  if (slot < 0) return Failed(QStringLiteral("the macro store is full"));
  // The file's own settings come with it, so an export imported again is the same macro.
  macros_.SetSlotSettings(slot, *record);
  if (!macros_.SaveMacroStore()) return Failed(WriteFailure(MacroStore::FilePath()));
  // The name is read from the slot rather than from the file's record, because the store decides
  // it. The caller's string is set only once the store has been saved.
  if (importedName) *importedName = macros_.Slot(slot).Name();
  return ServiceResult::Done();
}

FirmwareFileVerdict KeyboardService::CheckFirmware(const QString& path, FirmwareImage& image) {
  KeyboardDevice* keyboard = Keyboard();
  // The file is judged against the keyboard object, which may be unplugged; without one the
  // verdict is negative and says why.
  if (!keyboard) return {false, -1, -1, 0, QStringLiteral("there is no keyboard object to check it for")};
  return LoadFirmwareFileFor(*keyboard, image, path);
}

ServiceResult KeyboardService::UpdateFirmware(const FirmwareImage& image, FirmwareProgress& progress) {
  // Only an open keyboard is asked for, not KeyboardReady: one whose firmware is not supported or
  // whose settings could not be read can still be updated.
  if (!Keyboard() || !Keyboard()->IsOpen()) return ServiceResult::Fail(ServiceError::NotConnected, KeyboardProblem());
  const FirmwareRunResult result = RunFirmwareUpdate(*Keyboard(), image, progress);
  // Runs before the result is looked at, so a changed version or a lost connection is announced
  // after a failed update too.
  CheckForChanges();
  // A run that never started carries its own refusal text; one that did start is judged by its
  // final status text, where only FirmwareSuccess counts as done.
  if (!result.started) return Failed(result.refusal + QStringLiteral("; nothing was sent"));
  if (result.statusText == TextId::FirmwareSuccess) return ServiceResult::Done();
  return Failed(GetText(result.statusText));
}

}  // namespace q905
