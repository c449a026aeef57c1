#include "sys/Trace.h"

#include "sys/EventPump.h"
#include "sys/SystemHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace q905 {
namespace {

const char* DirectionWord(TraceDirection direction) {
  switch (direction) {
    case TraceDirection::Out: return "OUT";
    case TraceDirection::In: return "IN";
    case TraceDirection::GetFeature: return "GETF";
    case TraceDirection::SetFeature: return "SETF";
  }
  return "?";
}

TransferObserver& Observer() {
  static TransferObserver observer;
  return observer;
}

void Emit(const QString& line) { std::fprintf(stderr, "q905: %s\n", line.toLocal8Bit().constData()); }

}  // namespace

QString FormatTransferTrace(uint32_t tickMs, TraceDirection direction, const uint8_t* bytes, size_t length, bool ok) {
  QString line = QStringLiteral("[%1] %2 id=0x%3 len=%4 %5:")
                     .arg(tickMs)
                     .arg(QLatin1String(DirectionWord(direction)))
                     .arg(length > 0 && bytes ? bytes[0] : 0, 2, 16, QLatin1Char('0'))
                     .arg(length)
                     .arg(ok ? QStringLiteral("ok") : QStringLiteral("fail"));
  const size_t shown = bytes ? std::min<size_t>(length, 16) : 0;
  for (size_t i = 0; i < shown; ++i) line += QStringLiteral(" %1").arg(bytes[i], 2, 16, QLatin1Char('0'));
  return line;
}

void TraceTransfer(TraceDirection direction, const uint8_t* bytes, size_t length, bool ok) {
  if (!TransfersTraced()) return;
  const uint32_t tick = Pump().TickCount();
  if (Observer()) Observer()(tick, direction, bytes, length, ok);
  if (DebugOutput()) Emit(FormatTransferTrace(tick, direction, bytes, length, ok));
}

void SetTransferObserver(TransferObserver observer) { Observer() = std::move(observer); }

bool TransfersTraced() { return DebugOutput() || Observer() != nullptr; }

void TraceDeviceEvent(const QString& what) {
  if (!DebugOutput()) return;
  Emit(QStringLiteral("[%1] %2").arg(Pump().TickCount()).arg(what));
}

void EnableDebugFromEnvironment() {
  const char* value = std::getenv("Q905_DEBUG");
  if (value && std::strcmp(value, "1") == 0) SetDebugOutput(true);
}

}  // namespace q905
