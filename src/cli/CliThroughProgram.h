#pragma once
// q905ctl while q905 runs: the command goes to the running program over the
// session bus and prints what the program answers, with the exit status it
// answers. Without the program (or with --emulate or --config, which name a
// keyboard or folder of this run's own) q905ctl works directly.

#include "cli/CliOptions.h"

#include <QString>
#include <QTextStream>

#include <optional>

namespace q905::cli {

// The exit status of the command run by the program; none when q905ctl runs it itself.
std::optional<int> RunThroughProgram(const CliOptions& options, QTextStream& out, QString& error);

}  // namespace q905::cli
