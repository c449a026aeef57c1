#pragma once
// Commands that set the desktop up rather than talk to the keyboard:
// udev-rule and autostart. They run without a session, so they neither
// open the keyboard nor take the configuration lock.

#include "cli/CliOptions.h"

#include <QTextStream>

#include <optional>

namespace q905::cli {

// The exit status when options.command is one of these commands, with the
// error line in error; none for every other command.
std::optional<int> RunSetupCommand(const CliOptions& options, QTextStream& out, QString& error);

}  // namespace q905::cli
