/*
 * Builds the environment that points a program at a private X server, and starts and ends
 * processes there. ProgramOnDisplay extends OnDisplay, and its result suits StartWindowManager as
 * well as a test's own programs.
 */
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace q905::test {

QString MissingTool(std::initializer_list<const char*> tools) {
  for (const char* tool : tools)
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return QString::fromLatin1(tool);
  return {};
}

QProcessEnvironment OnDisplay(QProcessEnvironment base, const QString& display, const QString& runtimeFolder) {
  QDir().mkpath(runtimeFolder);
  // mkpath leaves the mode to the umask and accepts an existing folder, so the owner-only mode is
  // set separately.
  QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  base.insert("DISPLAY", display);
  base.insert("XDG_RUNTIME_DIR", runtimeFolder);
  return base;
}

QProcessEnvironment ProgramOnDisplay(const QString& display, const QString& home) {
  QProcessEnvironment environment =
      OnDisplay(QProcessEnvironment::systemEnvironment(), display, home + QStringLiteral("/runtime"));
  environment.insert("XDG_CONFIG_HOME", home + QStringLiteral("/config"));
  environment.insert("HOME", home);
  // An inherited platform such as offscreen would keep a Qt program away from the X server.
  environment.remove("QT_QPA_PLATFORM");
  return environment;
}

bool StartWindowManager(QProcess& windowManager, const QProcessEnvironment& environment) {
  windowManager.setProcessEnvironment(environment);
  windowManager.start(QStringLiteral("icewm"), {});
  return windowManager.waitForStarted(5000);
}

void EndProcess(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.kill();
  // The wait lets QProcess reap the child and update its state.
  process.waitForFinished(3000);
}

}  // namespace q905::test
