#pragma once
// Calls from q905ctl to the running program on the session bus: its names,
// one q905ctl command run by it, and the exit status of an error it answers.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>

namespace q905::cli {

inline const QString kProgramBusName = QStringLiteral("org.q905.Keyboard");
inline const QString kProgramBusPath = QStringLiteral("/org/q905/Keyboard");
inline const QString kProgramBusInterface = QStringLiteral("org.q905.Keyboard1");

// One q905ctl command run by the program: exit status, output and error line.
struct ProgramAnswer {
  int status = 0;
  QString output, error;
};

// The command run by the program, file names taken from this process's folder.
ProgramAnswer RunCommandInProgram(QDBusConnection& bus, const QStringList& command);
// The exit status of a call the program answered with an error, and its error line.
int ProgramErrorStatus(const QDBusMessage& reply, QString& error);

}  // namespace q905::cli
