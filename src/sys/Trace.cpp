#include "sys/Trace.h"

#include "sys/EventPump.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace q905 {
namespace {

bool debugOutput = false;
// Set just after ours is installed; a message in between is written as Qt would.
std::atomic<QtMessageHandler> nextHandler{nullptr};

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

// The trace's lines keep the form users and tests read; every other
// message goes on to the handler that was there before.
void WriteMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (context.category && std::strncmp(context.category, "q905.", 5) == 0) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return;
  }
  if (const QtMessageHandler next = nextHandler.load())
    next(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

void InstallMessageHandler() {
  static std::once_flag once;
  std::call_once(once, [] { nextHandler = qInstallMessageHandler(WriteMessage); });
}

}  // namespace

QString FormatTransferTrace(uint32_t tickMs, TraceDirection direction, const uint8_t* bytes, size_t length, bool ok) {
  QString line = QStringLiteral("[%1] %2 id=0x%3 len=%4 %5:")
                     .arg(tickMs)
                     .arg(QLatin1String(DirectionWord(direction)))
                     .arg(length > 0 && bytes ? bytes[0] : 0, 2, 16, QLatin1Char('0'))
                     .arg(length)
                     .arg(ok ? QStringLiteral("ok") : QStringLiteral("fail"));
  // A null pointer shows no bytes whatever the length says; a 20-byte transfer prints len=20 but
  // just its first 16 bytes.
  const size_t shown = bytes ? std::min<size_t>(length, 16) : 0;
  for (size_t i = 0; i < shown; ++i) line += QStringLiteral(" %1").arg(bytes[i], 2, 16, QLatin1Char('0'));
  return line;
}

void TraceTransfer(const QLoggingCategory& category, TraceDirection direction, const uint8_t* bytes, size_t length,
                   bool ok) {
  if (!TransfersTraced(category)) return;
  const uint32_t tick = Pump().TickCount();
  if (Observer()) Observer()(tick, direction, bytes, length, ok);
  if (category.isDebugEnabled())
    TraceLine(category, QStringLiteral("q905: ") + FormatTransferTrace(tick, direction, bytes, length, ok));
}

void SetTransferObserver(TransferObserver observer) { Observer() = std::move(observer); }

bool TransfersTraced(const QLoggingCategory& category) { return category.isDebugEnabled() || Observer() != nullptr; }

void TraceEvent(const QLoggingCategory& category, const QString& what) {
  if (!category.isDebugEnabled()) return;
  TraceLine(category, QStringLiteral("q905: [%1] %2").arg(Pump().TickCount()).arg(what));
}

void TraceLine(const QLoggingCategory& category, const QString& line) { qCDebug(category).noquote() << line; }

void SetDebugOutput(bool on) {
  InstallMessageHandler();
  debugOutput = on;
  QLoggingCategory::setFilterRules(on ? QStringLiteral("q905.*.debug=true") : QString());
}

bool DebugOutput() { return debugOutput; }

void EnableDebugFromEnvironment() {
  InstallMessageHandler();
  const char* value = std::getenv("Q905_DEBUG");
  if (value && std::strcmp(value, "1") == 0) SetDebugOutput(true);
}

}  // namespace q905
