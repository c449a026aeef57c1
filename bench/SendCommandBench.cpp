// CPU cost of the device transport on the Qt event pump. A command that gets
// no answer waits 5 s; the wait blocks in the event loop, so the process
// should use only a small part of that time (the goal: below 2 %).

#include "BenchMain.h"
#include "device/Q905Device.h"
#include "device/DeviceDiscovery.h"
#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "sys/EventPump.h"
#include "sys/Paths.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

namespace q905 {
namespace {

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double WallSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A claimed keyboard on the emulated controller, driven by the Qt pump.
struct Rig {
  QTemporaryDir config;
  EmulatedController controller;
  EmulatedKeyboard keyboard{0x1209, 0x0001, 0x0104};
  DeviceTable table;

  Rig() {
    SetConfigFolderOverride(config.path());
    Installed<HidController>::Install(controller);
    CreateClassDevices(table, {[] { return std::make_unique<Q905Device>(); }}, false);
    ConnectDeviceEvents(controller, table);
    controller.Plug(keyboard);
    while (!table.Get(0)->IsOpen()) Pump().PumpMessages(10);
  }
  ~Rig() {
    DisconnectDeviceEvents(controller);
    table.Clear();
    Installed<HidController>::Reset();
    SetConfigFolderOverride({});
  }
};

void BM_SendCommandWithoutAnswer(benchmark::State& state) {
  Rig rig;
  rig.keyboard.faults.dropAnswers = true;
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double cpuStart = ProcessCpuSeconds();
    const double wallStart = WallSeconds();
    const bool answered = rig.table.Get(0)->SendCommand(0x01, 0, nullptr, 0);
    cpu += ProcessCpuSeconds() - cpuStart;
    wall += WallSeconds() - wallStart;
    benchmark::DoNotOptimize(answered);
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / static_cast<double>(state.iterations()));
  state.counters["cpu_share_pct"] = benchmark::Counter(wall > 0 ? 100 * cpu / wall : 0);
}
BENCHMARK(BM_SendCommandWithoutAnswer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SendCommandAnswered(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) benchmark::DoNotOptimize(rig.table.Get(0)->SendCommand(0x01, 0, nullptr, 0));
}
BENCHMARK(BM_SendCommandAnswered)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace q905

int main(int argc, char** argv) { return q905::bench::RunBenchmarks(argc, argv); }
