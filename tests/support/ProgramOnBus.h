#pragma once
// What a test needs to run q905 on its own session bus (dbus-run-session):
// the environment of a private home (its own config and runtime folders,
// offscreen, no X display) and the wait for the program's bus name.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

namespace q905::test {

// The runtime folder is the home's own: another test's program's
// single-instance lock must not turn this one away.
inline QProcessEnvironment PrivateProgramEnvironment(const QString& home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), home);
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
  QDir(home).mkdir(QStringLiteral("runtime"));
  QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.remove(QStringLiteral("DISPLAY"));
  return environment;
}

// Whether the program took its bus name within the time.
inline bool WaitForBusName(int ms = 15000) {
  QElapsedTimer timer;
  timer.start();
  while (!QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.q905.Keyboard")).value()) {
    if (timer.elapsed() > ms) return false;
    QThread::msleep(20);
  }
  return true;
}

}  // namespace q905::test
