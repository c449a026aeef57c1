#pragma once
// Runs q905ctl as a user would, against an emulator state file and a
// configuration folder of its own.

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905::cli {

struct CtlRun {
  int status = -1;
  QString out;
  QString err;
};

class Q905ctl : public ::testing::Test {
 protected:
  CtlRun Ctl(QStringList arguments) {
    QProcess process;
    StartCtl(process, arguments);
    return Finish(process);
  }
  // Starts q905ctl with the fixture's state file and folder; with a program
  // given, q905ctl runs through it (program's own words first).
  void StartCtl(QProcess& process, const QStringList& arguments, const QString& program = {},
                const QStringList& programWords = {}) {
    QStringList all = {QStringLiteral("--emulate=") + dir_.path() + QStringLiteral("/state"),
                       QStringLiteral("--config"), dir_.path() + QStringLiteral("/config")};
    all += arguments;
    process.setProcessEnvironment(Environment());
    if (program.isEmpty())
      process.start(QStringLiteral(Q905CTL_PATH), all);
    else
      process.start(program, programWords + QStringList{QStringLiteral(Q905CTL_PATH)} + all);
  }
  static CtlRun Finish(QProcess& process) {
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
  }
  // No display: q905ctl must not need one.
  static QProcessEnvironment Environment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
  }
  static QString Line(const QString& text, const QString& name) {
    for (const QString& line : text.split(QLatin1Char('\n')))
      if (line.startsWith(name + QStringLiteral(": "))) return line.mid(name.size() + 2);
    return QStringLiteral("<missing>");
  }
  QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

  QTemporaryDir dir_;
};

}  // namespace q905::cli
