#pragma once
// Starting the program with the desktop session, as XDG autostart does it:
// a desktop entry in $XDG_CONFIG_HOME/autostart/ that starts q905 in the
// tray only ("Hide").

#include <QByteArray>
#include <QString>

namespace q905::cli {

// $XDG_CONFIG_HOME/autostart/q905.desktop (~/.config/autostart/ without it).
QString AutostartFilePath();
// A program path as one argument of a desktop entry's Exec key: quoted
// when it holds a space or a reserved character, '%' doubled.
QString DesktopExecArgument(const QString& path);
// The entry's text for the q905 at program (an absolute path).
QString AutostartEntry(const QString& program);

// Writes the entry for program; false with the reason otherwise.
bool EnableAutostart(const QString& program, QString& error);
// Removes the entry; a missing one is no error.
bool DisableAutostart(QString& error);
// The entry exists and is not switched off with Hidden=true.
bool AutostartEnabled();
// The entry's text is not switched off with Hidden=true.
bool AutostartEntryEnabled(const QByteArray& entry);

}  // namespace q905::cli
