#pragma once
// Programs starting, seen as process ids in /proc that were not there at the
// previous scan; at most one scan a second, only while started.
//
// A scan first reads the id the kernel gave out last: unchanged, nothing was
// created and the folder is not read. Otherwise only the ids given out since
// the previous scan are listed (ids are given out in rising order, wrapping
// at the maximum). A process seen in its first seconds is looked at again at
// each scan, so a launcher that replaces itself with the program (exec, same
// id) is still reported with the program's executable.

#include "platform/ProcFolder.h"
#include "platform/ProgramStartSource.h"
#include "sys/EventPump.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace q905 {

// The numeric entries of the folder (the process ids), in no fixed order.
std::vector<pid_t> ListProcessIds(const QString& procRoot);

class ProcScanWatcher : public ProgramStartSource {
 public:
  explicit ProcScanWatcher(QString procRoot = QStringLiteral("/proc"), uint32_t intervalMs = 1000);

  bool Start(Listener listener) override;
  void Stop() override;
  bool Running() const override { return timer_.Enabled(); }
  QString Name() const override { return QStringLiteral("/proc scan"); }

  // One scan: reports the ids not seen before and forgets the ones gone.
  void Scan();

  // How many scans after its start a process is looked at for a new program.
  static constexpr int kYoungScans = 5;

 private:
  void ScanAll(std::vector<pid_t>& started);
  void ScanRange(pid_t first, pid_t last, std::vector<pid_t>& started);
  void LookAtYoung(std::vector<pid_t>& started);

  std::string procRoot_;
  Timer timer_;
  Listener listener_;
  ProcFolder folder_;
  std::map<pid_t, ino_t> seen_;  // the processes running, with their folder's inode
  std::optional<pid_t> lastId_;  // the kernel's last id at the previous scan
  uint64_t lastScanTicks_ = 0;   // when the previous scan read it
  struct Young {
    std::string exe;
    int scansLeft = 0;
  };
  std::map<pid_t, Young> young_;
};

}  // namespace q905
