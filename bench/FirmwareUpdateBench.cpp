// A whole firmware update of the 55808-byte built-in image against the
// emulated keyboard when every firmware transfer takes 1 ms, on the Qt
// event pump: transfers and time against the floor of the packets the
// update needs, each one send and one answer (the unlock reports and the
// restart are sends alone). Goal: at most 1.2 x the floor.

#include "BenchMain.h"
#include "device/Q905Device.h"
#include "device/DeviceDiscovery.h"
#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "emulator/SyntheticFirmware.h"
#include "sys/EventPump.h"
#include "sys/Paths.h"
#include "update/FirmwareService.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace q905 {
namespace {

struct Rig {
  QTemporaryDir config;
  EmulatedController controller;
  EmulatedKeyboard keyboard{0x1209, 0x0001, 0x0103};
  EmulatedFirmware firmware;
  DeviceTable table;

  Rig() {
    SetConfigFolderOverride(config.path());
    Installed<HidController>::Install(controller);
    firmware.unlock = EmulatedUnlockSequence();
    Installed<EmulatedFirmware>::Install(firmware);
    CreateClassDevices(table, {[] { return std::make_unique<Q905Device>(); }}, false);
    ConnectDeviceEvents(controller, table);
    keyboard.logTransfers = false;
    keyboard.firmwareFaults.transferLatencyMs = 1;
    keyboard.firmwareFaults.restartDelayMs = 0;
    controller.Plug(keyboard);
    while (!table.Get(0)->IsOpen()) Pump().PumpMessages(10);
  }
  ~Rig() {
    DisconnectDeviceEvents(controller);
    table.Clear();
    Installed<EmulatedFirmware>::Reset();
    Installed<HidController>::Reset();
    SetConfigFolderOverride({});
  }
};

void BM_FirmwareUpdate(benchmark::State& state) {
  Rig rig;
  const std::vector<uint8_t> raw = SyntheticFirmwareImage();
  FirmwareImage image;
  LoadFirmwareImage(image, QStringLiteral("image.hex"), nullptr, raw.data(), raw.size());
  const int packets = (kSyntheticFirmwareEnd - 0x8000 + 1 + 127) / 128;
  // Unlock (9 sends), enter, prepare, writes, verifies (send and answer each), restart (a send).
  const int floorTransfers = 9 + 2 * (2 + 2 * packets) + 1;
  int transfers = 0;
  double ms = 0;
  bool ok = true;
  for (auto _ : state) {
    FirmwareProgress quiet;
    const int before = rig.keyboard.TransferCount();
    const auto start = std::chrono::steady_clock::now();
    ok = RunFirmwareUpdate(*rig.table.Get(0), image, quiet).statusText == TextId::FirmwareSuccess && ok;
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    transfers += rig.keyboard.TransferCount() - before;
    rig.keyboard.SetVersionNumber(0x0103);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["transfers"] = transfers / n;
  state.counters["floor_transfers"] = floorTransfers;
  state.counters["ms"] = ms / n;
  state.counters["floor_ms"] = floorTransfers;
  state.counters["ratio"] = ms / n / floorTransfers;
  if (!ok) state.SkipWithError("the update did not succeed");
}
BENCHMARK(BM_FirmwareUpdate)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace q905

int main(int argc, char** argv) { return q905::bench::RunBenchmarks(argc, argv); }
