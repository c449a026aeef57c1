// An SDK client's UpdateMode over a real loopback socket until the keyboard
// has taken the live change, on the keyboard service with the SDK server,
// against an emulated keyboard that takes 1 ms for every transfer. The
// floor is the live change's transfers alone, each costing the 2 ms
// transfer gap and the 1 ms delay; the socket, the packet's parsing and the
// service's work are what the figure adds.

#include "BenchMain.h"
#include "KeyboardRig.h"
#include "SlowKeyboard.h"
#include "keyboard/KeyboardDevice.h"
#include "openrgb/SdkProtocol.h"
#include "openrgb/SdkServer.h"
#include "sys/EventPump.h"
#include "sys/Trace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace q905 {
namespace {

using namespace q905::sdk;
using Rig = bench::KeyboardRig<bench::SlowKeyboard>;

// The peer is this process: its uid is ours.
class OwnUid : public PeerUidLookup {
 public:
  std::optional<uint32_t> PeerUid(const TcpEnds&) override { return uint32_t(::getuid()); }
};

// An UpdateMode packet of protocol version 3 for the effect, its speed and
// brightness 3 and one red colour.
QByteArray UpdateModePacket(int32_t effect) {
  QByteArray mode = QByteArray("\x05\x00mode\x00", 7);
  for (uint32_t field : {uint32_t(effect), 0u, 0u, 5u, 0u, 5u, 1u, 1u, 3u, 3u, 0u, uint32_t(ColorModeSpecific)})
    mode += UInt32(field);
  mode += QByteArray("\x01\x00", 2) + UInt32(0x0000FF);
  const QByteArray body = UInt32(uint32_t(effect)) + mode;
  return Packet(0, UpdateMode, UInt32(uint32_t(body.size() + 4)) + body);
}

bool RunUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return true;
}

void BM_UpdateModeToLiveChange(benchmark::State& state) {
  Rig rig;
  rig.Claim();
  OwnUid uid;
  ServerOptions options;
  options.port = 0;
  options.location = QStringLiteral("emulated");
  SdkServer server(rig.service, options, &uid);
  QString problem;
  if (!server.Start(&problem)) return state.SkipWithError(qPrintable(problem));
  QTcpSocket client;
  client.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  client.connectToHost(QHostAddress::LocalHost, server.Port());
  if (!RunUntil([&] { return client.state() == QAbstractSocket::ConnectedState && server.ClientCount() == 1; }))
    return state.SkipWithError("the client did not connect");
  client.write(Packet(0, RequestProtocolVersion, UInt32(3)));
  if (!RunUntil([&] { return client.bytesAvailable() >= HeaderSize + 4; }))
    return state.SkipWithError("no protocol version came back");
  client.readAll();

  int transfers = 0, round = 0;
  for (auto _ : state) {
    // Two effects in turn, so every packet is a change; each after a quiet
    // spell longer than the pacing, so it goes to the keyboard at once.
    state.PauseTiming();
    const int effect = 1 + round++ % 2;
    const int before = rig.keyboard.TransferCount();
    Pump().PumpMessages(LiveChangeIntervalMs + 10);
    state.ResumeTiming();
    client.write(UpdateModePacket(effect));
    client.flush();
    // The live change ends with command 0x22, after the header was written.
    const size_t commands = rig.keyboard.Commands().size();
    if (!RunUntil([&] {
          const std::vector<uint8_t>& sent = rig.keyboard.Commands();
          return sent.size() > commands && sent.back() == keyboard_command::EndLiveChange;
        }))
      return state.SkipWithError("the live change did not reach the keyboard");
    transfers = rig.keyboard.TransferCount() - before;
  }
  // Begin (0x21), the header written and its status read, end (0x22).
  const int floorTransfers = 4;
  state.counters["transfers"] = transfers;
  state.counters["floor_transfers"] = floorTransfers;
  state.counters["floor_ms"] = floorTransfers * bench::CostPerTransferMs;
  // A command's answer arrives inside its gap: the two commands cost the gap alone.
  state.counters["tight_floor_ms"] = 2 * int(kTransferGapMs) + (floorTransfers - 2) * bench::CostPerTransferMs;
}

BENCHMARK(BM_UpdateModeToLiveChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
}  // namespace q905

int main(int argc, char** argv) { return q905::bench::RunBenchmarks(argc, argv); }
