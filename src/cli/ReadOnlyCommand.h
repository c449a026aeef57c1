#pragma once
// The q905ctl commands that change nothing: status, devices, macro list and
// firmware check. They take no configuration lock.

#include <QStringList>

namespace q905::cli {

bool IsReadOnlyCommand(const QStringList& command);

}  // namespace q905::cli
