// Transfers and time of the keyboard protocol's main sequences on the Qt
// event pump, against an emulated keyboard that takes 1 ms for every
// transfer (feature reports block for 1 ms, command answers arrive 1 ms
// later), the way a real keyboard's firmware does. Each figure is compared
// with its floor: the transfers the sequence needs, each costing the 2 ms
// transfer gap and the 1 ms delay. A command's gap runs from its write, so
// its answer arrives inside the gap and the command costs the gap alone;
// tight_floor_ms counts it so, which is why sequences with commands can come
// in under floor_ms.

#include "BenchMain.h"
#include "KeyboardRig.h"
#include "SlowKeyboard.h"
#include "emulator/EmulatedKeyboard.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyAssignment.h"
#include "keyboard/KeyboardDevice.h"
#include "sys/EventPump.h"
#include "sys/Paths.h"
#include "sys/Trace.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace q905 {
namespace {

using bench::CostPerTransferMs;
using bench::SlowKeyboard;
using Rig = bench::KeyboardRig<SlowKeyboard>;

// A busy machine, made by the benchmark so that its figure does not depend
// on what else runs: a busy loop on every core but one, and a writer that
// flushes a file to disk without pause (so the program's own flushes queue
// behind others). Runs while the object lives.
class MachineLoad {
 public:
  explicit MachineLoad(const QString& folder) {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i + 1 < cores; ++i)
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
    const QByteArray path = QFile::encodeName(folder + "/load.bin");
    threads_.emplace_back([this, path] {
      const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0) return;
      const std::vector<char> block(64 * 1024, 'x');
      while (!stop_.load(std::memory_order_relaxed)) {
        if (::pwrite(fd, block.data(), block.size(), 0) < 0 || ::fsync(fd) != 0) break;
      }
      ::close(fd);
    });
  }
  ~MachineLoad() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
  }
  MachineLoad(const MachineLoad&) = delete;
  MachineLoad& operator=(const MachineLoad&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// The apply's time of each run, kept for the median and the worst.
struct ApplyTimes {
  std::vector<double> ms;
  void Report(benchmark::State& state, double floorMs) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = ms.back();
    state.counters["median_x"] = median / floorMs;
    state.counters["worst_x"] = ms.back() / floorMs;
  }
};

int Report(benchmark::State& state, int transfers, int floorTransfers, int commands) {
  state.counters["transfers"] = transfers;
  state.counters["floor_transfers"] = floorTransfers;
  state.counters["floor_ms"] = floorTransfers * CostPerTransferMs;
  state.counters["tight_floor_ms"] = commands * int(kTransferGapMs) + (floorTransfers - commands) * CostPerTransferMs;
  return floorTransfers * CostPerTransferMs;
}

// Claim of a keyboard that holds the active profile: no write follows.
void BM_ClaimToSettingsLoaded(benchmark::State& state) {
  Rig rig;
  int transfers = 0;
  for (auto _ : state) {
    const int before = rig.keyboard.TransferCount();
    rig.Claim();
    transfers = rig.keyboard.TransferCount() - before;
    state.PauseTiming();
    rig.controller.Unplug(rig.keyboard);
    Pump().PumpMessages(0);
    state.ResumeTiming();
  }
  // 0x01 twice, four key map reports, 0x23; reading: 0x01, report 0x14,
  // the user key table (request, status, block) and six 1024-byte chunks.
  Report(state, transfers, 2 + 4 + 1 + 1 + 1 + 3 + 6 * 3, 4);
}

// With a non-zero argument the machine is made busy (MachineLoad) for the runs.
void BM_ApplyOneKeyChange(benchmark::State& state) {
  Rig rig;
  rig.Claim();
  std::optional<MachineLoad> load;
  if (state.range(0)) load.emplace(rig.config.path());
  ApplyTimes times;
  const ActionImage images[2] = {*AssignmentTemplate("VolInc"), *AssignmentTemplate("VolDec")};
  int transfers = 0;
  int round = 0;
  for (auto _ : state) {
    AssignKeyAction(rig.model, 0, images[round++ % 2]);
    const int before = rig.keyboard.TransferCount();
    const auto started = std::chrono::steady_clock::now();
    rig.device->ApplyChanges(true);
    times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    transfers = rig.keyboard.TransferCount() - before;
  }
  // 0x01, 0x02, one block (set and status), 0x07, 0x01.
  times.Report(state, Report(state, transfers, 6, 4));
}

void BM_ApplyFullProfileChange(benchmark::State& state) {
  Rig rig;
  rig.Claim();
  std::optional<MachineLoad> load;
  if (state.range(0)) load.emplace(rig.config.path());
  ApplyTimes times;
  const ActionImage images[2] = {*AssignmentTemplate("Copy"), *AssignmentTemplate("Paste")};
  int transfers = 0;
  int round = 0;
  for (auto _ : state) {
    // The edits are made before the apply and are not part of its time.
    state.PauseTiming();
    const int variant = round++ % 2;
    ProfileRecord& profile = rig.model.Profile(rig.device->Selection.current);
    // A lighting edit goes to the keyboard live, as the pages send it.
    profile.header.settings[header_byte::Brightness] = uint8_t(2 + variant);
    rig.device->LiveChange(0, false, false);
    profile.userKeys.usage[0][5].Set(uint16_t(0x04 + variant));
    for (auto& mode : profile.keys)
      for (MacroRecord& key : mode) key.image = images[variant];
    state.ResumeTiming();
    const int before = rig.keyboard.TransferCount();
    const auto started = std::chrono::steady_clock::now();
    rig.device->ApplyChanges(true);
    times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    transfers = rig.keyboard.TransferCount() - before;
  }
  // 0x01, 0x02, header, user key table and 24 blocks (set and status each), 0x07, 0x01.
  times.Report(state, Report(state, transfers, 2 + 2 * 26 + 2, 4));
}

BENCHMARK(BM_ClaimToSettingsLoaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
// Quiet (0) and under load (1), 20 runs each.
BENCHMARK(BM_ApplyOneKeyChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_ApplyFullProfileChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
}  // namespace q905

int main(int argc, char** argv) { return q905::bench::RunBenchmarks(argc, argv); }
