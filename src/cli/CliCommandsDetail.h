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

int KeySet(CommandTarget& session, const QStringList& args, QString& error);
int LightSet(CommandTarget& session, const QStringList& args, QString& error);
int Macro(CommandTarget& session, const QStringList& args, QTextStream& out, QString& error);
int Firmware(CommandTarget& session, const QStringList& args, QTextStream& out, QString& error);

}  // namespace q905::cli
