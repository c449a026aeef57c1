/*
 * Finds new processes by comparing successive listings of the proc folder: Start records what
 * already runs without reporting it, then each timer tick runs Scan, which reports the difference
 * and keeps the current listing for the next comparison.
 */
#include "platform/ProcScanWatcher.h"

#include <dirent.h>

#include <memory>

namespace q905 {

std::vector<pid_t> ListProcessIds(const QString& procRoot) {
  std::vector<pid_t> ids;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(procRoot.toLocal8Bit().constData()), closedir);
  if (!dir) return ids;
  while (const dirent* entry = readdir(dir.get())) {
    pid_t pid = 0;
    const char* c = entry->d_name;
    if (*c == 0) continue;
    // The bound prevents overflow: after nine digits pid is at least 100000000, so a tenth stays
    // unread and the name is rejected below.
    for (; *c >= '0' && *c <= '9' && pid < 100000000; ++c) pid = pid * 10 + (*c - '0');
    if (*c == 0 && pid > 0) ids.push_back(pid);
  }
  return ids;
}

ProcScanWatcher::ProcScanWatcher(QString procRoot, uint32_t intervalMs)
    : procRoot_(std::move(procRoot)), timer_(intervalMs, [this] { Scan(); }) {}

bool ProcScanWatcher::Start(Listener listener) {
  listener_ = std::move(listener);
  seen_.clear();
  for (pid_t pid : ListProcessIds(procRoot_)) seen_.insert(pid);
  timer_.Start();
  return true;
}

void ProcScanWatcher::Stop() {
  timer_.Stop();
  seen_.clear();
}

void ProcScanWatcher::Scan() {
  const std::vector<pid_t> now = ListProcessIds(procRoot_);
  std::unordered_set<pid_t> current(now.begin(), now.end());
  std::vector<pid_t> started;
  for (pid_t pid : now)
    if (!seen_.count(pid)) started.push_back(pid);
  seen_ = std::move(current);
  for (pid_t pid : started) {
    // A listener may call Stop, which drops the remaining ids.
    if (!timer_.Enabled() || !listener_) return;
    listener_(ProgramEvent::WindowCreated, pid);
  }
}

}  // namespace q905
