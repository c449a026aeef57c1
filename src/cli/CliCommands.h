#pragma once
// The commands of q905ctl over a started session.

#include "cli/CliExit.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace q905::cli {

class CliSession;
class CommandTarget;

// Runs the command; the exit status, with the one-line reason in error
// unless it is ExitOk. Without a session only the words are checked:
// ExitOk or the usage error the command would give.
int RunCliCommand(CommandTarget* session, const QStringList& command, QTextStream& out, QString& error);
int RunCliCommand(CommandTarget& session, const QStringList& command, QTextStream& out, QString& error);
// The usage error of the words, before any session; ExitOk when they are well formed.
int CheckCliCommand(const QStringList& command, QString& error);
// The same on the service of a started session.
int RunCliCommand(CliSession& session, const QStringList& command, QTextStream& out, QString& error);

// The whole program: options, session, command. Lines for stdout go to out,
// the error line (without the program name) to error.
int RunQ905ctl(const QStringList& arguments, QTextStream& out, QString& error);

}  // namespace q905::cli
