#pragma once
// q905ctl while q905 runs: the command goes to the running program over the
// session bus and prints what the program answers, with the exit status it
// answers. Without the program (or with --emulate or --config, which name a
// keyboard or folder of this run's own) q905ctl works directly.

#include "cli/CliOptions.h"

#include <QDBusMessage>
#include <QString>
#include <QTextStream>

#include <optional>

namespace q905::cli {

inline const QString kProgramBusName = QStringLiteral("org.q905.Keyboard");
inline const QString kProgramBusPath = QStringLiteral("/org/q905/Keyboard");
inline const QString kProgramBusInterface = QStringLiteral("org.q905.Keyboard1");

// The exit status of a call the program answered with an error, and its error line.
int ProgramErrorStatus(const QDBusMessage& reply, QString& error);

// The exit status of the command run by the program; none when q905ctl runs it itself.
std::optional<int> RunThroughProgram(const CliOptions& options, QTextStream& out, QString& error);

}  // namespace q905::cli
