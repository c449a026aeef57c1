#pragma once
// The debug trace a user sends when a keyboard misbehaves: one stderr line
// per HID transfer and per device arrival, removal and claim, beside the
// other areas' debug lines. Each line goes to a category of
// sys/LogCategories.h; --debug or Q905_DEBUG=1 switch every category on,
// QT_LOGGING_RULES picks single ones (and wins over both).

#include "sys/LogCategories.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace q905 {

enum class TraceDirection { Out, In, GetFeature, SetFeature };

// The trace line of one transfer: "[ms] DIR id=0xNN len=N ok|fail: first 16 bytes".
QString FormatTransferTrace(uint32_t tickMs, TraceDirection direction, const uint8_t* bytes, size_t length, bool ok);

// "q905: " and the transfer line, stamped with the pump's tick count; the
// observer, when one listens, hears the transfer whole.
void TraceTransfer(const QLoggingCategory& category, TraceDirection direction, const uint8_t* bytes, size_t length,
                   bool ok);

// Hears every traced transfer whole, whether or not the trace is on (a
// recording of the keyboard); an empty function removes it.
using TransferObserver =
    std::function<void(uint32_t tickMs, TraceDirection direction, const uint8_t* bytes, size_t length, bool ok)>;
void SetTransferObserver(TransferObserver observer);
// True while the category's trace is on or an observer listens.
bool TransfersTraced(const QLoggingCategory& category);
// "q905: [ms] what".
void TraceEvent(const QLoggingCategory& category, const QString& what);
// The line as it is.
void TraceLine(const QLoggingCategory& category, const QString& line);

// Every q905 category on (the --debug switch) or back to the defaults.
void SetDebugOutput(bool on);
// Whether SetDebugOutput switched every category on.
bool DebugOutput();

// Called by every program's root at start: the trace's lines are written to
// stderr as they are, whatever the message pattern, and Q905_DEBUG=1 in the
// environment switches every category on.
void EnableDebugFromEnvironment();

}  // namespace q905
