#include "sys/SystemHelpers.h"

#include "sys/Trace.h"
#include "sys/Version.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace q905 {
namespace {

void Debug(const char* outcome, const char* detail = nullptr) {
  if (!lcProcess().isDebugEnabled()) return;
  TraceLine(lcProcess(), QStringLiteral("VekWindow_IsProcessExist---return %1%2")
                             .arg(QString::fromLocal8Bit(outcome), QString::fromLocal8Bit(detail ? detail : "")));
}

// A zombie has ended even though its pid is still taken.
bool PidAlive(pid_t pid) {
  // Signal 0 only tests for existence. Other errors, such as EPERM for another user's process,
  // still mean that the pid exists.
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  // The command name stands in parentheses and may itself contain ")", so the last one is sought;
  // the state letter follows one space later, as in "42 (a) b) Z".
  const qsizetype close = text.lastIndexOf(')');
  return close < 0 || close + 2 >= text.size() || text[close + 2] != 'Z';
}

uint64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Waits without a pidfd: checks the pid every 10 ms.
bool PollPid(pid_t pid, uint32_t ms) {
  const uint64_t deadline = NowMs() + ms;
  for (;;) {
    // Tested before the deadline, so a wait of 0 ms still checks once.
    if (!PidAlive(pid)) return false;
    if (NowMs() >= deadline) return true;
    const timespec pause{0, 10 * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace

bool IsProcessRunning(pid_t pid, uint32_t ms) {
  // kill treats zero and negative values as process groups, not as one process.
  if (pid <= 0) return false;
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) {
    // Only ESRCH proves that the process is gone; on other errors, such as a kernel without this
    // call, polling decides.
    if (errno == ESRCH) {
      Debug("WAIT_OBJECT_0");
      return false;
    }
    const bool running = PollPid(pid, ms);
    Debug(running ? "WAIT_TIMEOUT" : "WAIT_OBJECT_0");
    return running;
  }
  // A pidfd becomes readable when its process ends.
  pollfd p{fd, POLLIN, 0};
  const uint64_t deadline = NowMs() + ms;
  int result;
  for (;;) {
    const uint64_t now = NowMs();
    // Worked out again after each interrupted poll, so signals do not lengthen the wait.
    const int left = now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, INT32_MAX));
    result = ::poll(&p, 1, left);
    if (result >= 0 || errno != EINTR) break;
  }
  // Saved first because close may change errno.
  const int error = errno;
  ::close(fd);
  if (result == 0) {
    Debug("WAIT_TIMEOUT");
    return true;
  }
  if (result > 0) {
    Debug("WAIT_OBJECT_0");
    return false;
  }
  Debug("WAIT_FAIL", (std::string(" ") + std::strerror(error)).c_str());
  return false;
}

QString GetFileVersionText(const QString& fileName) {
  const QString own = QStringLiteral(Q905_VERSION_TEXT);
  if (fileName.isEmpty()) return own;
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  const QString asked = QFileInfo(fileName).canonicalFilePath();
  // Without the empty test, two paths that both fail to resolve would count as equal.
  return !asked.isEmpty() && asked == exe ? own : QString();
}

QString FormatVersionWord(uint16_t version) {
  // Padding to four hex digits fixes the positions: 0x0123 gives "1.23" and 0x1234 gives "12.34".
  const QString digits = QStringLiteral("%1").arg(version, 4, 16, QLatin1Char('0')).toUpper();
  const QString whole = digits[0] == u'0' ? digits.mid(1, 1) : digits.left(2);
  return whole + u'.' + digits.right(2);
}

QString MenuSafeText(const QString& text) {
  if (text == QStringLiteral("-")) return QStringLiteral("-&");
  QString safe = text;
  // Qt menus take a single "&" as a shortcut mark, so "A&B" must become "A&&B" to show as written.
  return safe.replace(u'&', QStringLiteral("&&"));
}

}  // namespace q905
