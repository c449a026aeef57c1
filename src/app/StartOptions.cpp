/*
 * Turns the command line into a StartOptions value in one pass, without acting on any of it. The
 * argv overload decodes the arguments and hands them to the list overload, which holds all the
 * rules. Callers have to look at the error field themselves, since parsing goes on after a
 * malformed option.
 */
#include "app/StartOptions.h"

#include <QFile>

namespace q905 {

StartOptions ParseStartOptions(const QStringList& arguments) {
  StartOptions options;
  // Kept aside until all words are read, so "DestroyDelete Destroy" works as well as the reverse
  // order.
  bool destroyDelete = false;
  const QLatin1String emulateWithFile("--emulate=");
  for (const QString& word : arguments) {
    if (word == QLatin1String("Destroy")) {
      options.destroy = true;
    } else if (word == QLatin1String("DestroyDelete")) {
      destroyDelete = true;
    } else if (word == QLatin1String("Hide")) {
      options.showAtFirstDevice = false;
    } else if (word == QLatin1String("Demo")) {
      options.demo = true;
    } else if (word == QLatin1String("Beta")) {
      options.beta = true;
    } else if (word == QLatin1String("--emulate")) {
      options.emulate = true;
      // The last --emulate form wins: a plain one drops a file name given earlier.
      options.stateFile.clear();
    } else if (word.startsWith(emulateWithFile)) {
      options.emulate = true;
      // "--emulate=kb.dat" leaves "kb.dat" after the 10 characters of the prefix. An empty rest
      // sets the error while emulate stays on.
      options.stateFile = word.mid(emulateWithFile.size());
      if (options.stateFile.isEmpty()) options.error = QStringLiteral("--emulate= needs a state file name");
    } else if (word == QLatin1String("--debug")) {
      options.debug = true;
    } else if (word == QLatin1String("--version")) {
      options.version = true;
    } else if (word == QLatin1String("--help")) {
      options.help = true;
    }
  }
  // The deletion only ever travels with the quit request.
  options.deleteConfiguration = options.destroy && destroyDelete;
  return options;
}

StartOptions ParseStartOptions(int argc, const char* const* argv) {
  QStringList arguments;
  // Starts at 1 to skip the program's name. decodeName applies the file name encoding, which suits
  // the state file path.
  for (int i = 1; i < argc; ++i) arguments.append(QFile::decodeName(argv[i]));
  return ParseStartOptions(arguments);
}

// Nothing ties this text to the comparisons in ParseStartOptions, so change both together.
QString StartUsageText() {
  return QStringLiteral(
      "Usage: q905 [WORDS] [OPTIONS]\n"
      "\n"
      "The Q905 keyboard configuration program. It lives in the system tray; a second\n"
      "start brings the running copy's window to the front.\n"
      "\n"
      "Words:\n"
      "  Destroy                ask the running copy to quit, then end; never starts\n"
      "  DestroyDelete          with Destroy: the running copy also deletes its\n"
      "                         configuration files as it ends\n"
      "  Hide                   do not open the window when the keyboard is found\n"
      "  Demo                   demo behaviour: devices act as virtual devices\n"
      "  Beta                   use the beta update location\n"
      "\n"
      "Options:\n"
      "  --emulate[=STATEFILE]  use an emulated keyboard; with a file, its state is\n"
      "                         loaded at start and saved at every quit\n"
      "  --debug                trace on stderr\n"
      "  --version              print the version and end\n"
      "  --help                 show this text and end\n");
}

}  // namespace q905
