// The q905ctl commands that change assignments, lighting and macros.

#include "cli/CliCommands.h"
#include "cli/CliCommandsDetail.h"
#include "cli/CliJson.h"
#include "cli/CommandTarget.h"
#include "device/KeyboardLimits.h"
#include "keyboard/LightingTables.h"

namespace q905::cli {

// Checks and runs "key set". The words "key" and "set" count, so a full command has six words, or
// seven with VALUE.
int KeySet(CommandTarget* session, const QStringList& args, QString& error) {
  if (args.value(1) != QLatin1String("set") || args.size() < 6 || args.size() > 7)
    return Usage(error, QStringLiteral("usage: key set N M G ACTION [VALUE]"));
  // All three numbers are parsed before any is reported; the tests below then name the first wrong
  // one, in the order profile, mode, G key.
  const auto p = ParseNumber(args[2], 1, ProfileCount);
  const auto m = ParseNumber(args[3], 1, ModeCount);
  const auto g = ParseNumber(args[4], 1, MacroKeyCount);
  const auto outside = [&error](const char* what, int last, const QString& word) {
    return Usage(
        error, QStringLiteral("%1 must be 1 to %2, not \"%3\"").arg(QLatin1String(what), QString::number(last), word));
  };
  if (!p) return outside("profile", ProfileCount, args[2]);
  if (!m) return outside("mode", ModeCount, args[3]);
  if (!g) return outside("G key", MacroKeyCount, args[4]);
  // A missing VALUE and an empty one stay different: no seventh word gives nullopt, while "" gives
  // a value that is an empty string.
  const std::optional<QString> value = args.size() == 7 ? std::optional<QString>(args[6]) : std::nullopt;
  // The action name and its value are judged even without a session, so a bad pair can be told
  // before the keyboard is involved.
  if (!session) return Outcome(CheckKeyActionWords(args[5], value), error);
  // The three positions turn from 1-based to 0-based here: "key set 1 2 3 Copy" passes 0, 1 and 2.
  return Outcome(session->Service().SetKeyAction(*p - 1, *m - 1, *g - 1, args[5], value), error);
}

// Collects any number of option and value pairs into one LightingChange, which goes to the service
// in a single call. Options not given stay empty in it.
int LightSet(CommandTarget* session, const QStringList& args, QString& error) {
  const QString usage =
      QStringLiteral("usage: light set [--mode M] [--effect E] [--brightness B] [--speed S] [--colour C]");
  // "light set" is two words and each option adds two, so a well-formed command has an even count,
  // with four as the least. This also makes args[i + 1] in the loop valid.
  if (args.value(1) != QLatin1String("set") || args.size() < 4 || args.size() % 2 != 0) return Usage(error, usage);
  std::optional<int> mode, effect, brightness, speed, colour;
  for (int i = 2; i < args.size(); i += 2) {
    const QString& option = args[i];
    const QString& word = args[i + 1];
    // Each row ties an option to its variable and inclusive range. Both spellings of colour write
    // the same variable. The upper ends for effect and colour come from the table sizes, so a
    // longer table widens the range by itself.
    struct Field {
      const char* name;
      std::optional<int>* value;
      int first, last;
    } fields[] = {{"--mode", &mode, 1, ModeCount},
                  {"--effect", &effect, 1, int(LightingEffects.size())},
                  {"--brightness", &brightness, 0, MaxBrightness},
                  {"--speed", &speed, 0, MaxEffectSpeed},
                  {"--colour", &colour, 1, int(BasicColors.size())},
                  {"--color", &colour, 1, int(BasicColors.size())}};
    bool known = false;
    for (const Field& field : fields) {
      // A repeated option overwrites the earlier value: "--mode 1 --mode 2" leaves mode 2.
      if (option != QLatin1String(field.name)) continue;
      known = true;
      *field.value = ParseNumber(word, field.first, field.last);
      if (!*field.value)
        return Usage(
            error,
            QStringLiteral("%1 must be %2 to %3, not \"%4\"").arg(option).arg(field.first).arg(field.last).arg(word));
    }
    if (!known) return Usage(error, usage);
  }
  // Mode, effect and colour are positions counted from 1, so 1 becomes 0 and an empty value stays
  // empty. Brightness and speed are levels that start at 0 and pass unshifted.
  const auto zeroBased = [](const std::optional<int>& value) { return value ? std::optional<int>(*value - 1) : value; };
  LightingChange change;
  change.mode = zeroBased(mode);
  change.effect = zeroBased(effect);
  change.brightness = brightness;
  change.speed = speed;
  change.colour = zeroBased(colour);
  // This comes after the loop so that a check without a session still finds every wrong option or
  // range.
  if (!session) return ExitOk;
  return Outcome(session->Service().SetLighting(change), error);
}

int Macro(CommandTarget* session, const QStringList& args, QTextStream& out, QString& error) {
  const QString verb = args.value(1);
  // "--json" counts only as the third and last word of "macro list"; the other macro verbs have no
  // JSON form.
  const bool list =
      verb == QLatin1String("list") && (args.size() == 2 || (args.size() == 3 && args[2] == QLatin1String("--json")));
  const bool wellFormed = list || (verb == QLatin1String("export") && args.size() == 4) ||
                          (verb == QLatin1String("import") && args.size() == 3);
  if (!wellFormed)
    return Usage(error, QStringLiteral("usage: macro list [--json], macro export NAME FILE or macro import FILE"));
  if (!session) return ExitOk;
  KeyboardService& service = session->Service();
  if (verb == QLatin1String("list") && args.size() == 2) {
    // The numbers are only places in this listing; export takes the macro's name.
    int number = 0;
    for (const MacroSummary& macro : service.ListMacros())
      out << ++number << ": " << macro.name << " (" << macro.events << " events)\n";
    return ExitOk;
  }
  // The plain list has returned above, so only the form with "--json" gets here.
  if (list) return MacroListJson(*session, out);
  if (verb == QLatin1String("import")) {
    // Filled in by ImportMacro and printed only on success, so the user learns the name to use
    // with "macro export".
    QString name;
    const ServiceResult result = service.ImportMacro(args[2], &name);
    if (result.Ok()) out << "imported as " << name << "\n";
    return Outcome(result, error);
  }
  return Outcome(service.ExportMacro(args[2], args[3]), error);
}

}  // namespace q905::cli
