#include "platform/ProcScanWatcher.h"

#include <QFile>

#include <algorithm>
#include <map>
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
  seen_.clear();
  for (const ProcEntry& entry : folder_.Open(procRoot_)) seen_[entry.pid] = entry.inode;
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
  std::map<pid_t, ino_t> now;
  for (const ProcEntry& entry : folder_.List(1, std::numeric_limits<pid_t>::max())) {
    now[entry.pid] = entry.inode;
    if (!seen_.count(entry.pid)) started.push_back(entry.pid);
  }
  seen_ = std::move(now);
}

void ProcScanWatcher::ScanRange(pid_t first, pid_t last, std::vector<pid_t>& started) {
  const std::vector<ProcEntry> entries = folder_.List(first, last);
  // What was seen in the range and is not listed has ended.
  auto listed = entries.begin();
  for (auto it = seen_.lower_bound(first); it != seen_.end() && it->first <= last;) {
    while (listed != entries.end() && listed->pid < it->first) ++listed;
    it = listed != entries.end() && listed->pid == it->first ? std::next(it) : seen_.erase(it);
  }
  for (const ProcEntry& entry : entries) {
    const auto [known, added] = seen_.try_emplace(entry.pid, entry.inode);
    if (added) {
      started.push_back(entry.pid);
      continue;
    }
    // Seen before and given out again: either the kernel skipped it because
    // it still runs (its folder is the same), or it ended and the id went to
    // a new process; a new folder is told from a renewed one by the start.
    if (known->second == entry.inode) continue;
    known->second = entry.inode;
    const std::optional<uint64_t> start = ReadStartTicks(procRoot_, entry.pid);
    if (start && *start >= lastScanTicks_) started.push_back(entry.pid);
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
