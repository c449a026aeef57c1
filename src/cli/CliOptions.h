#pragma once
// The command line of q905ctl: global options, then a command and its words.

#include <QString>
#include <QStringList>

#include <optional>

namespace q905::cli {

struct CliOptions {
  bool emulate = false;
  QString stateFile;       // with --emulate=FILE
  QString descriptorFile;  // with --emulate-descriptor=FILE: a hid-recorder file
  QString configDir;       // with --config DIR
  bool help = false;
  bool version = false;
  bool debug = false;   // with --debug: the transfer trace on stderr
  QStringList command;  // the command and its arguments
};

// The options, or none with the usage error in error.
std::optional<CliOptions> ParseCliOptions(const QStringList& arguments, QString& error);

// The text of q905ctl --help.
QString CliHelpText();

}  // namespace q905::cli
