#pragma once
// A q905ctl command run by the running program for q905ctl, on the
// program's own keyboard service: the same output and exit status as the
// command run by q905ctl itself.

#include "session/KeyboardService.h"

#include <QString>
#include <QStringList>

namespace q905::cli {

struct ProgramCommandOutcome {
  int status = 0;
  QString output;  // what q905ctl prints on stdout
  QString error;   // the error line, without the program name
};

// File names in the words are taken from folder, q905ctl's own.
ProgramCommandOutcome RunProgramCommand(KeyboardService& service, const QStringList& command, const QString& folder);

}  // namespace q905::cli
