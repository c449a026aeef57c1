#include "platform/ProcScanWatcher.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace q905 {

std::vector<pid_t> ListProcessIds(const QString& procRoot) {
  return ListProcessIds(std::string(QFile::encodeName(procRoot).constData()));
}

ProcScanWatcher::ProcScanWatcher(QString procRoot, uint32_t intervalMs)
    : procRoot_(QFile::encodeName(procRoot).constData()), timer_(intervalMs, [this] { Scan(); }) {}

bool ProcScanWatcher::Start(Listener listener) {
  listener_ = std::move(listener);
  young_.clear();
  // Read before the listing: an id given out after it is then in the next
  // scan's range.
  lastScanTicks_ = BootTicks();
  lastId_ = ReadLastProcessId(procRoot_);
  const std::vector<pid_t> ids = folder_.Open(procRoot_);
  seen_ = std::set<pid_t>(ids.begin(), ids.end());
  timer_.Start();
  return true;
}

void ProcScanWatcher::Stop() {
  timer_.Stop();
  seen_.clear();
  young_.clear();
  folder_.Close();
}

void ProcScanWatcher::Scan() {
  std::vector<pid_t> started;
  const uint64_t ticks = BootTicks();
  const std::optional<pid_t> last = ReadLastProcessId(procRoot_);
  if (!last || !lastId_) {
    ScanAll(started);
  } else if (*last > *lastId_) {
    ScanRange(*lastId_ + 1, *last, started);
  } else if (*last < *lastId_) {
    // The ids wrapped around.
    ScanRange(*lastId_ + 1, std::numeric_limits<pid_t>::max(), started);
    ScanRange(1, *last, started);
  }
  lastId_ = last;
  lastScanTicks_ = ticks;
  LookAtYoung(started);
  for (pid_t pid : started) {
    if (!timer_.Enabled() || !listener_) return;
    listener_(ProgramEvent::WindowCreated, pid);
  }
}

void ProcScanWatcher::ScanAll(std::vector<pid_t>& started) {
  if (!folder_.IsOpen()) folder_.Open(procRoot_);
  const std::vector<pid_t> now = folder_.List(1, std::numeric_limits<pid_t>::max());
  for (pid_t pid : now)
    if (!seen_.count(pid)) started.push_back(pid);
  seen_ = std::set<pid_t>(now.begin(), now.end());
}

void ProcScanWatcher::ScanRange(pid_t first, pid_t last, std::vector<pid_t>& started) {
  const std::vector<pid_t> ids = folder_.List(first, last);
  // What was seen in the range and is not listed has ended.
  for (auto it = seen_.lower_bound(first); it != seen_.end() && *it <= last;)
    it = std::binary_search(ids.begin(), ids.end(), *it) ? std::next(it) : seen_.erase(it);
  for (pid_t pid : ids) {
    if (seen_.insert(pid).second) {
      started.push_back(pid);
      continue;
    }
    // Seen before and given out again: either the kernel skipped it because
    // it still runs, or it ended and the id went to a new process.
    const std::optional<uint64_t> start = ReadStartTicks(procRoot_, pid);
    if (start && *start >= lastScanTicks_) started.push_back(pid);
  }
}

void ProcScanWatcher::LookAtYoung(std::vector<pid_t>& started) {
  for (auto it = young_.begin(); it != young_.end();) {
    if (std::find(started.begin(), started.end(), it->first) != started.end()) {
      ++it;
      continue;
    }
    const std::string exe = ReadExecutableLink(procRoot_, it->first);
    if (exe.empty()) {
      it = young_.erase(it);
      continue;
    }
    if (exe != it->second.exe) {
      // The same process now runs another program.
      started.push_back(it->first);
      it->second.exe = exe;
    }
    it = --it->second.scansLeft > 0 ? std::next(it) : young_.erase(it);
  }
  for (pid_t pid : started) {
    std::string exe = ReadExecutableLink(procRoot_, pid);
    if (exe.empty())
      young_.erase(pid);
    else
      young_[pid] = Young{std::move(exe), kYoungScans};
  }
}

}  // namespace q905
