#pragma once
// The debug trace a user sends when a keyboard misbehaves: one stderr line
// per HID transfer and per device arrival, removal and claim, beside the
// system helpers' debug texts. On with --debug or Q905_DEBUG=1.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace q905 {

enum class TraceDirection { Out, In, GetFeature, SetFeature };

// The trace line of one transfer: "[ms] DIR id=0xNN len=N ok|fail: first 16 bytes".
QString FormatTransferTrace(uint32_t tickMs, TraceDirection direction, const uint8_t* bytes, size_t length, bool ok);

void TraceTransfer(TraceDirection direction, const uint8_t* bytes, size_t length, bool ok);

// Hears every traced transfer whole, whether or not the trace is on (a
// recording of the keyboard); an empty function removes it.
using TransferObserver =
    std::function<void(uint32_t tickMs, TraceDirection direction, const uint8_t* bytes, size_t length, bool ok)>;
void SetTransferObserver(TransferObserver observer);
// True while the trace is on or an observer listens.
bool TransfersTraced();
void TraceDeviceEvent(const QString& what);

// Turns the trace (and the system helpers' debug texts) on when the
// environment asks for it with Q905_DEBUG=1.
void EnableDebugFromEnvironment();

}  // namespace q905
