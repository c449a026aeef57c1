#pragma once
// Shared pieces of the q905ctl commands.

#include "session/ServiceResult.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace q905::cli {

class CommandTarget;

// A whole number from first to last, or none.
std::optional<int> ParseNumber(const QString& word, int first, int last);
// Sets the error line and returns the usage or failure status.
int Usage(QString& error, const QString& text);
int Failed(QString& error, const QString& text);
// The exit status of a keyboard service result, with its message as the error line.
int Outcome(const ServiceResult& result, QString& error);

// Without a session (null) only the words are checked.
int KeySet(CommandTarget* session, const QStringList& args, QString& error);
int LightSet(CommandTarget* session, const QStringList& args, QString& error);
int Macro(CommandTarget* session, const QStringList& args, QTextStream& out, QString& error);
int Firmware(CommandTarget* session, const QStringList& args, QTextStream& out, QString& error);
// Standard input and output are both a terminal: the update may ask and draw its bar.
bool OnTerminal();
// The update's bar on a terminal line: 40 cells, the percent and, with a
// maximum above 0, the bytes sent of it.
void DrawProgressBar(QTextStream& out, int percent, int position, int maximum);
// The question before an update: the keyboard's name and the file's
// version; true when the user answered yes.
bool ConfirmUpdate(QTextStream& out, const QString& keyboardName, const QString& fileVersion);

}  // namespace q905::cli
