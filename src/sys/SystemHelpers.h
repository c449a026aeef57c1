#pragma once
// Small system helpers: processes, privileges, version texts, menu texts.

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace q905 {

// Waits up to ms for the process to end; true exactly when the wait timed
// out (the process still runs). pid <= 0: false. Every outcome goes to the
// debug trace (q905.process).
bool IsProcessRunning(pid_t pid, uint32_t ms);

// Records the message as accepted (or no longer accepted) from other
// processes of the user over the local socket. Always succeeds.
bool AllowWindowMessage(unsigned message, bool remove);
bool IsWindowMessageAllowed(unsigned message);

// Root; or, unless strict, a member of the group "sudo" or "wheel".
bool IsUserAdmin(bool strict);
// 1 when running as root outside a login session or under a service
// manager, 0 when not, -1 when it cannot tell. Computed once.
int IsSystemOrService();
// The decision behind it, from the texts of /proc/self/cgroup and
// /proc/self/sessionid (none when unreadable) and whether the user is root.
int SystemOrServiceFrom(const std::optional<QByteArray>& cgroup, bool root, const std::optional<QByteArray>& sessionId);

// The program's own four-part version for an empty name or the running
// executable; empty for every other file.
QString GetFileVersionText(const QString& fileName = {});

// 0x0123 -> "1.23", 0x1234 -> "12.34", 0x0005 -> "0.05".
QString FormatVersionWord(uint16_t version);
// Doubles every '&'; a text that is exactly "-" becomes "-&".
QString MenuSafeText(const QString& text);

}  // namespace q905
