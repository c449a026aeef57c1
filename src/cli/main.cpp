// q905ctl: the Q905 keyboard from the command line, without a display.

#include "cli/CliCommands.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  // The first argument is the program's own name, which would otherwise be taken for the command.
  arguments.removeFirst();
  QString output;
  QTextStream out(&output);
  QString error;
  const int status = q905::cli::RunQ905ctl(arguments, out, error);
  out.flush();
  // Printed whatever the status is, so lines a command produced before it failed are still shown.
  std::fputs(output.toLocal8Bit().constData(), stdout);
  if (status != q905::cli::ExitOk) std::fprintf(stderr, "q905ctl: %s\n", error.toLocal8Bit().constData());
  return status;
}
