// The q905ctl commands that change assignments, lighting and macros.

#include "cli/CliCommands.h"
#include "cli/CliCommandsDetail.h"
#include "cli/CliSession.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyAssignment.h"
#include "keyboard/LightingTables.h"
#include "macro/MacroStore.h"
#include "sys/AtomicFile.h"
#include "sys/ExportPath.h"
#include "sys/Paths.h"

#include <string>

namespace q905::cli {

namespace {

// Applies the current profile as the Apply button does and checks that the
// keyboard took it.
int ApplyAndCheck(CliSession& session, QString& error) {
  session.Keyboard().ApplyChanges(true);
  if (!session.KeyboardHoldsCurrentProfile())
    return Failed(error, session.WriteProblem());
  return ExitOk;
}

void SelectQuietly(KeyboardDevice& keyboard, int profile) {
  keyboard.SuppressProfileSync = true;
  keyboard.SelectProfile(profile);
  keyboard.SuppressProfileSync = false;
}

// Why an assignment menu entry cannot be chosen from the command line, or
// an empty text when it can.
QString EntryProblem(const AssignmentMenuEntry& entry) {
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

}  // namespace

int KeySet(CliSession& session, const QStringList& args, QString& error) {
  if (args.value(1) != QLatin1String("set") || args.size() < 6 || args.size() > 7)
    return Usage(error, QStringLiteral("usage: key set N M G ACTION [VALUE]"));
  const auto p = ParseNumber(args[2], 1, ProfileCount);
  const auto m = ParseNumber(args[3], 1, ModeCount);
  const auto g = ParseNumber(args[4], 1, MacroKeyCount);
  if (!p) return Usage(error, QStringLiteral("profile must be 1 to 5, not \"%1\"").arg(args[2]));
  if (!m) return Usage(error, QStringLiteral("mode must be 1 to 4, not \"%1\"").arg(args[3]));
  if (!g) return Usage(error, QStringLiteral("G key must be 1 to 6, not \"%1\"").arg(args[4]));
  const QString action = args[5];
  const std::string actionName = action.toStdString();
  const AssignmentMenuEntry* entry = FindAssignmentEntry(actionName);
  if (!entry) return Usage(error, QStringLiteral("unknown action \"%1\"").arg(action));
  const QString problem = EntryProblem(*entry);
  if (!problem.isEmpty()) return Usage(error, QStringLiteral("%1 %2").arg(action, problem));
  const bool wantsValue = action == QLatin1String("AssignLaunch") || action == QLatin1String("AssignString") ||
                          action == QLatin1String("MacroSelect");
  if (wantsValue != (args.size() == 7)) {
    return Usage(error, wantsValue ? QStringLiteral("%1 needs a value").arg(action)
                                   : QStringLiteral("%1 takes no value").arg(action));
  }
  const QString value = args.value(6);
  if (wantsValue && value.isEmpty()) return Usage(error, QStringLiteral("%1 needs a value").arg(action));

  std::optional<MacroRecord> macro;
  if (action == QLatin1String("MacroSelect")) {
    MacroStore& store = session.Macros();
    store.LoadMacroStore(true);
    const int index = store.FindMacroByName(value);
    if (index < 0) return Failed(error, QStringLiteral("no stored macro is named \"%1\"").arg(value));
    macro = store.Slot(index);
  }
  if (!session.KeyboardReady()) return Failed(error, session.KeyboardProblem());

  KeyboardDevice& keyboard = session.Keyboard();
  KeyboardModel& model = session.Model();
  SelectQuietly(keyboard, *p - 1);
  // The key is set in mode M without switching the keyboard to that mode.
  uint8_t& modeByte = model.Profile(*p - 1).header.settings[header_byte::CurrentMode];
  const uint8_t shownMode = modeByte;
  modeByte = uint8_t(*m - 1);
  const int key = *g - 1;
  const int position = keyboard.MacroKeyPosition(key);
  bool assigned = false;
  if (macro)
    assigned = AssignKeyRecord(model, key, *macro, position);
  else if (wantsValue)
    assigned = AssignKeyText(model, key, action == QLatin1String("AssignString"), value, entry->image, position);
  else
    assigned = AssignKeyAction(model, key, entry->image, position);
  modeByte = shownMode;
  if (!assigned) return Failed(error, QStringLiteral("G key %1 cannot be assigned").arg(*g));
  return ApplyAndCheck(session, error);
}

int LightSet(CliSession& session, const QStringList& args, QString& error) {
  const QString usage =
      QStringLiteral("usage: light set [--mode M] [--effect E] [--brightness B] [--speed S] [--colour C]");
  if (args.value(1) != QLatin1String("set") || args.size() < 4 || args.size() % 2 != 0) return Usage(error, usage);
  std::optional<int> mode, effect, brightness, speed, colour;
  for (int i = 2; i < args.size(); i += 2) {
    const QString& option = args[i];
    const QString& word = args[i + 1];
    struct Field {
      const char* name;
      std::optional<int>* value;
      int first, last;
    } fields[] = {{"--mode", &mode, 1, 4},       {"--effect", &effect, 1, 7}, {"--brightness", &brightness, 0, 5},
                  {"--speed", &speed, 0, 5},     {"--colour", &colour, 1, 9}, {"--color", &colour, 1, 9}};
    bool known = false;
    for (const Field& field : fields) {
      if (option != QLatin1String(field.name)) continue;
      known = true;
      *field.value = ParseNumber(word, field.first, field.last);
      if (!*field.value)
        return Usage(error,
                     QStringLiteral("%1 must be %2 to %3, not \"%4\"").arg(option).arg(field.first).arg(field.last).arg(word));
    }
    if (!known) return Usage(error, usage);
  }
  if (!session.KeyboardReady()) return Failed(error, session.KeyboardProblem());

  KeyboardDevice& keyboard = session.Keyboard();
  SelectQuietly(keyboard, keyboard.ActiveProfile);
  ProfileHeader& header = session.Model().Profile(keyboard.ActiveProfile).header;
  uint8_t* settings = header.settings;
  if (mode) settings[header_byte::CurrentMode] = uint8_t(*mode - 1);
  if (effect) {
    const int target = std::min<int>(settings[header_byte::CurrentMode], ModeCount - 1);
    settings[header_byte::Effect0 + target] = uint8_t(*effect - 1);
    settings[header_byte::UserMode] = 0;  // choosing an effect leaves the user lighting
  }
  if (brightness) settings[header_byte::Brightness] = uint8_t(*brightness);
  if (speed) settings[header_byte::EffectSpeed] = uint8_t(*speed);
  if (brightness || speed) settings[header_byte::LightingChanged] = 1;
  if (colour) settings[header_byte::BasicColor] = uint8_t(*colour - 1);
  header.UpdateChecksum();
  keyboard.LiveChange(0, false, false);
  return ApplyAndCheck(session, error);
}

int Macro(CliSession& session, const QStringList& args, QTextStream& out, QString& error) {
  const QString verb = args.value(1);
  MacroStore& store = session.Macros();
  if (verb == QLatin1String("list") && args.size() == 2) {
    store.LoadMacroStore(true);
    for (int i = 0; i < store.Count(); ++i)
      out << i + 1 << ": " << store.Slot(i).Name() << " (" << store.Slot(i).image.UsedEvents() << " events)\n";
    return ExitOk;
  }
  if (verb == QLatin1String("export") && args.size() == 4) {
    store.LoadMacroStore(true);
    const int index = store.FindMacroByName(args[2]);
    if (index < 0) return Failed(error, QStringLiteral("no stored macro is named \"%1\"").arg(args[2]));
    const ExportDestination destination = ResolveExportDestination(args[3], GetConfigPath());
    if (!destination.error.isEmpty()) return Failed(error, QStringLiteral("cannot export: %1").arg(destination.error));
    if (!WriteFileAtomically(destination.path, SerializeMacroExport(store.Slot(index))))
      return Failed(error, WriteFailure(destination.path));
    return ExitOk;
  }
  if (verb == QLatin1String("import") && args.size() == 3) {
    QString why;
    const std::optional<MacroRecord> record = ReadMacroExportFile(args[2], &why);
    if (!record) return Failed(error, QStringLiteral("%1 is not a valid macro file: %2").arg(args[2], why));
    store.LoadMacroStore(true);
    const int slot = store.ImportMacroRecord(*record);
    if (slot < 0) return Failed(error, QStringLiteral("the macro store is full"));
    // The file's own settings come with it, so an export imported again is the same macro.
    store.SetSlotSettings(slot, *record);
    if (!store.SaveMacroStore()) return Failed(error, WriteFailure(MacroStore::FilePath()));
    out << "imported as " << store.Slot(slot).Name() << "\n";
    return ExitOk;
  }
  return Usage(error, QStringLiteral("usage: macro list, macro export NAME FILE or macro import FILE"));
}

}  // namespace q905::cli
