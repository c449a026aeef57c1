#pragma once
// q905ctl's --json output of status, devices and macro list: stable English
// keys and numbers as numbers, whatever language the captions are shown in.

#include "cli/CliExit.h"

#include <QString>
#include <QTextStream>

namespace q905::cli {

class CommandTarget;

int StatusJson(CommandTarget& session, QTextStream& out, QString& error);
int DevicesJson(CommandTarget& session, QTextStream& out, QString& error);
int MacroListJson(CommandTarget& session, QTextStream& out);

}  // namespace q905::cli
