// q905ctl: the Q905 keyboard from the command line, without a display.

#include "cli/CliCommands.h"
#include "sys/Paths.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  // A word the file-name encoding cannot carry would name another file.
  for (int i = 1; i < argc; ++i) {
    if (!q905::SurvivesFileNameEncoding(QByteArray(argv[i]))) {
      std::fprintf(stderr, "q905ctl: argument %d (%s) is not valid in the file names' encoding\n", i,
                   QByteArray(argv[i]).toPercentEncoding("/=-.").constData());
      return q905::cli::ExitFailed;
    }
  }
  QCoreApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  // Written as it comes: the update's question and progress show while it runs.
  QTextStream out(stdout);
  out.setEncoding(QStringConverter::System);
  QString error;
  const int status = q905::cli::RunQ905ctl(arguments, out, error);
  out.flush();
  if (status != q905::cli::ExitOk) std::fprintf(stderr, "q905ctl: %s\n", error.toLocal8Bit().constData());
  return status;
}
