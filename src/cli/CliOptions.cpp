/*
 * Splits the command line into global options and the command's words, and holds the help text.
 * The parser walks the words from the left, setting fields of CliOptions, and stops at the first
 * word that is no global option; the rest becomes the command, whose own words are not judged
 * here. A bad option, or a missing command without help or version, gives no result and sets the
 * error line.
 */
#include "cli/CliOptions.h"

namespace q905::cli {

std::optional<CliOptions> ParseCliOptions(const QStringList& arguments, QString& error) {
  CliOptions options;
  // Kept aside because the command is not known yet while options are read. "--json status" ends
  // up as the words "status --json", so the commands need to know only one form.
  bool json = false;  // before the command it goes to the command's words
  int i = 0;
  // Global options come before the command; the command's own options
  // (light set --mode ...) are left to the command.
  for (; i < arguments.size(); ++i) {
    const QString& word = arguments[i];
    if (word == QLatin1String("--help") || word == QLatin1String("-h")) {
      options.help = true;
    } else if (word == QLatin1String("--version")) {
      options.version = true;
    } else if (word == QLatin1String("--json")) {
      json = true;
    } else if (word == QLatin1String("--debug")) {
      options.debug = true;
    } else if (word == QLatin1String("--emulate")) {
      options.emulate = true;
    } else if (word.startsWith(QLatin1String("--emulate-descriptor="))) {
      options.emulate = true;
      // 21 is the length of "--emulate-descriptor=", so mid leaves just the file name. The lengths
      // 10 and 9 below do the same for their options and must change with the spelling.
      options.descriptorFile = word.mid(21);
      // An empty name is an error, so a forgotten file does not quietly start the emulated
      // keyboard without its descriptor.
      if (options.descriptorFile.isEmpty()) {
        error = QStringLiteral("--emulate-descriptor= needs a hid-recorder file");
        return std::nullopt;
      }
    } else if (word.startsWith(QLatin1String("--emulate="))) {
      options.emulate = true;
      // Only this form names a state file; plain "--emulate" switches emulation on and leaves
      // stateFile untouched.
      options.stateFile = word.mid(10);
      if (options.stateFile.isEmpty()) {
        error = QStringLiteral("--emulate= needs a state file name");
        return std::nullopt;
      }
    } else if (word == QLatin1String("--config") || word.startsWith(QLatin1String("--config="))) {
      if (word == QLatin1String("--config")) {
        // Steps on to the folder's word, which is taken as it is, even if it starts with dashes.
        // The loop's own increment then moves past it. The bounds test comes first, since
        // "--config" may be the last word.
        if (++i >= arguments.size()) {
          error = QStringLiteral("--config needs a folder");
          return std::nullopt;
        }
        options.configDir = arguments[i];
      } else {
        options.configDir = word.mid(9);
      }
      // One test for both forms: it catches "--config=" with nothing after it as well as an empty
      // word after "--config".
      if (options.configDir.isEmpty()) {
        error = QStringLiteral("--config needs a folder");
        return std::nullopt;
      }
    } else if (word.startsWith(QLatin1String("--"))) {
      // Unknown options end the parse here only if they come before the command; after it they are
      // the command's to judge.
      error = QStringLiteral("unknown option %1").arg(word);
      return std::nullopt;
    } else {
      // i stays on this word, so it becomes the first of the command. A word with a single dash
      // other than -h also ends up here.
      break;
    }
  }
  // If the options used up all words, i equals the size and mid gives an empty list.
  options.command = arguments.mid(i);
  // Nothing is added to an empty command, so "--json" alone still gets the "no command given"
  // error below.
  if (json && !options.command.isEmpty()) options.command << QStringLiteral("--json");
  // Help and version need no command. With one given as well, it is kept in the options, and
  // RunQ905ctl answers help or version first.
  if (options.command.isEmpty() && !options.help && !options.version) {
    error = QStringLiteral("no command given (try --help)");
    return std::nullopt;
  }
  return options;
}

// The ranges for effect, brightness, speed and colour are plain text here, while LightSet takes
// its limits from constants and table sizes; whoever changes those has to change this text too. It
// ends with a newline, so the caller adds none.
QString CliHelpText() {
  return QStringLiteral(
      "Usage: q905ctl [--emulate[=STATEFILE]] [--emulate-descriptor=FILE] [--config DIR] [--debug]\n"
      "               [--json] COMMAND [ARGUMENTS]\n"
      "       q905ctl --version | --help\n"
      "\n"
      "Configures the Q905 keyboard without a display. Profiles, modes and G keys\n"
      "are counted from 1.\n"
      "\n"
      "Options:\n"
      "  --emulate[=STATEFILE]  use the emulated keyboard; with a file, its state is\n"
      "                         loaded from and saved to STATEFILE\n"
      "  --emulate-descriptor=FILE\n"
      "                         the emulated keyboard declares the report descriptor\n"
      "                         of a hid-recorder file (implies --emulate)\n"
      "  --config DIR           configuration folder (profiles, macros, settings)\n"
      "  --debug                trace every HID transfer and device event on stderr\n"
      "                         (also with the environment variable Q905_DEBUG=1)\n"
      "  --json                 status, devices and macro list as JSON (also after\n"
      "                         the command: q905ctl status --json)\n"
      "  --version              print the version\n"
      "  --help                 show this text\n"
      "\n"
      "Commands:\n"
      "  devices [--json]                each keyboard: name, firmware version, compatible\n"
      "  status [--json]                 the keyboard's settings as name: value lines\n"
      "  profile activate N              make profile N active and write it to the keyboard\n"
      "  profile export N FILE           write profile N to a profile file\n"
      "  profile import N FILE           read a profile file into profile N\n"
      "  profile reset N                 factory settings for profile N\n"
      "  key set N M G ACTION [VALUE]    assign an action to G key G of profile N, mode M,\n"
      "                                  then write the profile as Apply does. ACTION is an\n"
      "                                  assignment menu item name (VolInc, Copy, KeyDisabled,\n"
      "                                  ...); AssignLaunch takes a program path, AssignString\n"
      "                                  a text, MacroSelect the name of a stored macro\n"
      "  light set [--mode M] [--effect E] [--brightness B] [--speed S] [--colour C]\n"
      "                                  change the lighting of the active profile (effect\n"
      "                                  1..7, brightness 0..5, speed 0..5, colour 1..9), sent\n"
      "                                  live, then written\n"
      "  macro list [--json]             the stored macros\n"
      "  macro export NAME FILE          write a stored macro to a macro file\n"
      "  macro import FILE               add a macro file to the stored macros\n"
      "  udev-rule                       the udev rule that gives the logged-in user access\n"
      "                                  to the keyboard with the configured USB ids\n"
      "  autostart on|off|status         start q905 in the tray when the desktop starts\n"
      "  openrgb on [--port N]|off|status\n"
      "                                  the OpenRGB SDK server setting (off, port 6742),\n"
      "                                  followed at once by a running q905\n"
      "  firmware check FILE             judge a firmware HEX file for the keyboard\n"
      "  firmware update [--yes] FILE    check the file, then update the keyboard's firmware\n"
      "  probe                           every hidraw node: ids, USB interface, collections,\n"
      "                                  whether it is the keyboard's and whether it opens\n"
      "  record [--seconds N] FILE       record the keyboard's node for N seconds (10) in\n"
      "                                  hid-recorder format, with this run's transfers\n"
      "\n"
      "Exit status: 0 success, 1 the device or a file operation failed, 2 usage error.\n");
}

}  // namespace q905::cli
