#pragma once
// The commands for bringing up a real keyboard: "probe" shows what the
// program sees of every hidraw node, "record" writes the keyboard's node
// and this run's transfers in hid-recorder format, to send to the
// developers. Each sets up what it needs itself; probe opens no node.

#include "cli/CliOptions.h"

#include <QString>
#include <QTextStream>

#include <optional>

namespace q905::cli {

// The exit status of probe or record, or none for any other command.
std::optional<int> RunBringUpCommand(const CliOptions& options, QTextStream& out, QString& error);

int Probe(const CliOptions& options, QTextStream& out, QString& error);
int Record(const CliOptions& options, QTextStream& out, QString& error);

}  // namespace q905::cli
