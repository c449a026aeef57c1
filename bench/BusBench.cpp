// The keyboard service on the session bus (run it under dbus-run-session):
// a property read's round trip from another connection, and SetKeyAction
// over the bus against the same call made directly and against its
// transfer floor, with the emulated keyboard taking 1 ms per transfer. The
// client waits in an event loop, so the service answers on the same thread,
// as the program does.

#include "BenchMain.h"
#include "KeyboardRig.h"
#include "SlowKeyboard.h"
#include "bus/KeyboardBus.h"
#include "sys/EventPump.h"
#include "sys/Trace.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <optional>

namespace q905 {
namespace {

using bench::CostPerTransferMs;
using Rig = bench::KeyboardRig<bench::SlowKeyboard>;

// The service exported on the session bus, and a client connection of its own.
struct BusRig {
  Rig rig;
  KeyboardBus bus{rig.service, [] { return false; }};
  QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("bench-client"));
  bool ready = false;

  BusRig() {
    rig.Claim();
    ready = bus.Start().state == BusStart::Exported && client.isConnected();
  }
  ~BusRig() { QDBusConnection::disconnectFromBus(QStringLiteral("bench-client")); }

  // The call answered, the service's work done on this thread meanwhile; none on an error.
  std::optional<QDBusMessage> Call(const QDBusMessage& call) {
    QDBusPendingCallWatcher watcher(client.asyncCall(call));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished()) loop.exec();
    const QDBusMessage reply = watcher.reply();
    if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
    return reply;
  }
};

QDBusMessage Method(const char* name) {
  return QDBusMessage::createMethodCall(QLatin1String(kBusName), QLatin1String(kBusPath), QLatin1String(kBusInterface),
                                        QLatin1String(name));
}

void BM_PropertyReadRoundTrip(benchmark::State& state) {
  BusRig rig;
  if (!rig.ready) return state.SkipWithError("no session bus (run under dbus-run-session)");
  QDBusMessage get =
      QDBusMessage::createMethodCall(QLatin1String(kBusName), QLatin1String(kBusPath),
                                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QLatin1String(kBusInterface) << QStringLiteral("ActiveProfile");
  for (auto _ : state) {
    if (!rig.Call(get)) return state.SkipWithError("the property read failed");
  }
}

// One key of profile 1 changed and written, alternating two actions so that
// every call writes; over the bus (1) or called directly (0).
void BM_SetKeyAction(benchmark::State& state) {
  const bool overBus = state.range(0) == 1;
  BusRig rig;
  if (!rig.ready) return state.SkipWithError("no session bus (run under dbus-run-session)");
  const QString actions[2] = {QStringLiteral("VolInc"), QStringLiteral("VolDec")};
  int transfers = 0;
  int round = 0;
  for (auto _ : state) {
    const QString& action = actions[round++ % 2];
    const int before = rig.rig.keyboard.TransferCount();
    if (overBus) {
      QDBusMessage call = Method("SetKeyAction");
      call << 1 << 1 << 1 << action << QString();
      if (!rig.Call(call)) return state.SkipWithError("SetKeyAction over the bus failed");
    } else if (!rig.rig.service.SetKeyAction(0, 0, 0, action, std::nullopt).Ok()) {
      return state.SkipWithError("SetKeyAction failed");
    }
    transfers = rig.rig.keyboard.TransferCount() - before;
  }
  // 0x01, 0x02, one block (set and status), 0x07, 0x01.
  const int floorTransfers = 6;
  state.counters["transfers"] = transfers;
  state.counters["floor_transfers"] = floorTransfers;
  state.counters["floor_ms"] = floorTransfers * CostPerTransferMs;
}

BENCHMARK(BM_PropertyReadRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(500);
BENCHMARK(BM_SetKeyAction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace
}  // namespace q905

int main(int argc, char** argv) { return q905::bench::RunBenchmarks(argc, argv); }
