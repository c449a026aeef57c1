#pragma once
// The command line of q905: the start words and the Linux options beside them.

#include <QString>
#include <QStringList>

namespace q905 {

struct StartOptions {
  bool destroy = false;              // "Destroy": ask the running copy to quit, never start
  bool deleteConfiguration = false;  // "DestroyDelete", and only together with "Destroy"
  bool showAtFirstDevice = true;     // cleared by "Hide"
  bool demo = false;                 // "Demo"
  bool beta = false;                 // "Beta"
  bool emulate = false;              // --emulate[=STATEFILE]
  QString stateFile;                 // the emulator's state file, empty without one
  bool debug = false;                // --debug
  bool version = false;              // --version
  bool help = false;                 // --help
  // A malformed option (--emulate= without a name); empty when there is none.
  QString error;
};

// The arguments after the program's name. Each is compared as a whole word,
// case-sensitively, in any order; anything unknown is ignored, which also
// lets Qt's own options (-platform ...) pass.
StartOptions ParseStartOptions(const QStringList& arguments);
// The same, from main's argument vector.
StartOptions ParseStartOptions(int argc, const char* const* argv);

// The text of q905 --help.
QString StartUsageText();

}  // namespace q905
