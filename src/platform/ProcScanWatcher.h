#pragma once
// Programs starting, seen as process ids in /proc that were not there at the
// previous scan; at most one scan a second, only while started.

#include "platform/ProgramStartSource.h"
#include "sys/EventPump.h"

#include <unordered_set>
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

 private:
  QString procRoot_;
  Timer timer_;
  Listener listener_;
  std::unordered_set<pid_t> seen_;
};

}  // namespace q905
