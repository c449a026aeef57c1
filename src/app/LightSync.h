#pragma once
// Light synchronisation: the one record of the program (saved in
// "lightSyncData.bin", and a working copy the dialog edits), handing it to
// the devices that take part, and the 10-second tick that keeps their
// effects in step.

#include "device/LightSyncRecord.h"
#include "sys/EventPump.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace q905 {

class DeviceTable;

inline constexpr uint16_t LightSyncChecksumSeed = 0x5678;
inline constexpr int LightSyncFileSize = 50;

// The 50 bytes of the file: the record and its seeded 16-bit sum.
QByteArray LightSyncFileBytes(const LightSyncRecord& record);
// The record of a file's bytes; none unless exactly 50 bytes with the right sum.
std::optional<LightSyncRecord> ParseLightSyncFile(const QByteArray& bytes);

class LightSyncStore {
 public:
  static QString FilePath();  // in the config folder

  // Reads the file; a missing or bad one gives the defaults, written back at
  // once. The working record becomes the saved one.
  void Load();
  // Writes the saved record; false when it cannot be written, which the
  // next TakeSaveFailure then reports.
  bool Save() const;
  void Reset();
  // Whether a save failed since the last call.
  bool TakeSaveFailure() { return std::exchange(saveFailed_, false); }

  LightSyncRecord saved;
  LightSyncRecord working;

 private:
  mutable bool saveFailed_ = false;
};

// Every present device that supports light synchronisation and covers the
// type bit (any type for -1) gets the record when it shares a type with the
// record's mask, else none (stop synchronising). The number of devices.
int SendLightSync(DeviceTable& devices, const LightSyncRecord* record, int modeValue, uint8_t flag, int typeBit);

// The main window's "Light Sync" item: the dialog edits the working copy of
// the saved record; confirmed (1), it is saved and sent to the devices. The
// tick count goes out in every case (sendTicks).
void RunLightSyncItem(DeviceTable& devices, LightSyncStore& store,
                      const std::function<int(LightSyncRecord& working)>& dialog,
                      const std::function<void()>& sendTicks);

// Whether a device of the table sends tick reports: without one the tick
// has nothing to do.
bool AnyDeviceSendsTicks(const DeviceTable& devices);

// The timer that makes the devices send their tick counts every 10 seconds,
// retrying every second while a firmware update, the busy state or an item
// click handler holds it back.
class LightSyncTicker {
 public:
  static constexpr uint32_t IntervalMs = 10000;
  static constexpr uint32_t RetryMs = 1000;

  // holdBack: true while the tick must wait; sendAll: SendTickCount(-1).
  LightSyncTicker(std::function<bool()> holdBack, std::function<void()> sendAll);
  void Start() { timer_.Start(); }
  void Stop() { timer_.Stop(); }
  bool Enabled() const { return timer_.Enabled(); }
  uint32_t Interval() const { return timer_.Interval(); }
  // After every tick report: back to 10 seconds, counted anew when running.
  void Restart();

 private:
  void OnTimer();

  std::function<bool()> holdBack_;
  std::function<void()> sendAll_;
  Timer timer_;
};

}  // namespace q905
