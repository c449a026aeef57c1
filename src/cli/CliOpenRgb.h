#pragma once
// "openrgb on [--port N]|off|status": the SDK server's setting in
// config_main.ini, applied at q905's next start.

#include <QStringList>
#include <QTextStream>

namespace q905::cli {

int OpenRgbCommand(const QStringList& command, const QString& configDir, QTextStream& out, QString& error);

}  // namespace q905::cli
