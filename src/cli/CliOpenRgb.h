#pragma once
// "openrgb on [--port N]|off|status": the SDK server's setting in
// config_main.ini. Run by the program for q905ctl, the program's server
// follows it at once and the answer says whether and where it listens.

#include <QStringList>
#include <QTextStream>

namespace q905::cli {

int OpenRgbCommand(const QStringList& command, const QString& configDir, QTextStream& out, QString& error);

}  // namespace q905::cli
