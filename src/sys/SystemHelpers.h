#pragma once
// Small system helpers: processes, version texts, menu texts.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace q905 {

// Waits up to ms for the process to end; true exactly when the wait timed
// out (the process still runs). pid <= 0: false. Every outcome goes to the
// debug trace (q905.process).
bool IsProcessRunning(pid_t pid, uint32_t ms);

// The program's own four-part version for an empty name or the running
// executable; empty for every other file.
QString GetFileVersionText(const QString& fileName = {});

// 0x0123 -> "1.23", 0x1234 -> "12.34", 0x0005 -> "0.05".
QString FormatVersionWord(uint16_t version);
// Doubles every '&'; a text that is exactly "-" becomes "-&".
QString MenuSafeText(const QString& text);

}  // namespace q905
