#pragma once
// What tests that start programs on a private X server share: the tools they
// need, the environment that points a program at the server, the window
// manager, and ending a process that may still run.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <initializer_list>

namespace q905::test {

// The first of the tools that is not on the PATH, or an empty text.
QString MissingTool(std::initializer_list<const char*> tools);

// base with DISPLAY and a runtime folder of its own (made, mode 0700).
QProcessEnvironment OnDisplay(QProcessEnvironment base, const QString& display, const QString& runtimeFolder);

// The system environment on the display, with the home, config
// ("config") and runtime ("runtime") folders in home, and no forced Qt platform.
QProcessEnvironment ProgramOnDisplay(const QString& display, const QString& home);

// icewm in the environment; false when it did not start.
bool StartWindowManager(QProcess& windowManager, const QProcessEnvironment& environment);

// Kills the process if it still runs and waits for its end.
void EndProcess(QProcess& process);

// Asks every step ms until the condition holds or ms have passed; its last answer.
template <typename Condition>
bool WaitFor(Condition condition, int ms, int step = 25) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    if (condition()) return true;
    QThread::msleep(step);
  }
  return condition();
}

}  // namespace q905::test
