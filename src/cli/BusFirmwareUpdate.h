#pragma once
// q905ctl firmware update while q905 runs: the file is judged by the
// program, the user is asked here, and the program's FirmwareProgress
// signal draws the same bar and status lines as the update run directly.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace q905::cli {

// The command "firmware update [--yes] FILE", its words already checked.
int UpdateThroughProgram(QDBusConnection& bus, const QStringList& command, QTextStream& out, QString& error);

// The FirmwareProgress signal as the terminal shows it.
class BusProgressPrinter : public QObject {
  Q_OBJECT

 public:
  BusProgressPrinter(QTextStream& out, bool terminal) : out_(out), terminal_(terminal) {}

 public slots:
  void Progress(int percent, const QString& text);

 private:
  QTextStream& out_;
  bool terminal_;
  int percent_ = -1;
  QString text_;
  bool completed_ = false;
};

}  // namespace q905::cli
