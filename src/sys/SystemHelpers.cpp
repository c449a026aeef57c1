#include "sys/SystemHelpers.h"

#include "sys/Trace.h"
#include "sys/Version.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <grp.h>
#include <poll.h>
#include <set>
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
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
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
    if (!PidAlive(pid)) return false;
    if (NowMs() >= deadline) return true;
    const timespec pause{0, 10 * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

std::set<unsigned>& AllowedMessages() {
  static std::set<unsigned> allowed;
  return allowed;
}

bool InGroup(const char* name) {
  const group* entry = ::getgrnam(name);
  if (!entry) return false;
  if (::getegid() == entry->gr_gid) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<size_t>(i)] == entry->gr_gid) return true;
  return false;
}

std::optional<QByteArray> ReadProcFile(const char* path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

int ComputeSystemOrService() {
  return SystemOrServiceFrom(ReadProcFile("/proc/self/cgroup"), ::geteuid() == 0, ReadProcFile("/proc/self/sessionid"));
}

}  // namespace

bool IsProcessRunning(pid_t pid, uint32_t ms) {
  if (pid <= 0) return false;
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) {
    if (errno == ESRCH) {
      Debug("WAIT_OBJECT_0");
      return false;
    }
    const bool running = PollPid(pid, ms);
    Debug(running ? "WAIT_TIMEOUT" : "WAIT_OBJECT_0");
    return running;
  }
  pollfd p{fd, POLLIN, 0};
  const uint64_t deadline = NowMs() + ms;
  int result;
  for (;;) {
    const uint64_t now = NowMs();
    const int left = now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, INT32_MAX));
    result = ::poll(&p, 1, left);
    if (result >= 0 || errno != EINTR) break;
  }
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

bool AllowWindowMessage(unsigned message, bool remove) {
  if (remove)
    AllowedMessages().erase(message);
  else
    AllowedMessages().insert(message);
  return true;
}

bool IsWindowMessageAllowed(unsigned message) { return AllowedMessages().count(message) != 0; }

bool IsUserAdmin(bool strict) {
  if (::geteuid() == 0) return true;
  if (strict) return false;
  return InGroup("sudo") || InGroup("wheel");
}

int SystemOrServiceFrom(const std::optional<QByteArray>& cgroup, bool root,
                        const std::optional<QByteArray>& sessionId) {
  if (cgroup && cgroup->contains("/system.slice/")) return 1;
  // The audit session id is unset (all ones) outside any login session.
  if (root && sessionId && sessionId->trimmed() == "4294967295") return 1;
  return cgroup ? 0 : -1;
}

int IsSystemOrService() {
  static const int answer = ComputeSystemOrService();
  return answer;
}

QString GetFileVersionText(const QString& fileName) {
  const QString own = QStringLiteral(Q905_VERSION_TEXT);
  if (fileName.isEmpty()) return own;
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  const QString asked = QFileInfo(fileName).canonicalFilePath();
  return !asked.isEmpty() && asked == exe ? own : QString();
}

QString FormatVersionWord(uint16_t version) {
  const QString digits = QStringLiteral("%1").arg(version, 4, 16, QLatin1Char('0')).toUpper();
  const QString whole = digits[0] == u'0' ? digits.mid(1, 1) : digits.left(2);
  return whole + u'.' + digits.right(2);
}

QString MenuSafeText(const QString& text) {
  if (text == QStringLiteral("-")) return QStringLiteral("-&");
  QString safe = text;
  return safe.replace(u'&', QStringLiteral("&&"));
}

}  // namespace q905
