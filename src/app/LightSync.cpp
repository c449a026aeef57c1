/*
 * Keeps the light synchronisation record on disk, hands it to devices and times the tick that
 * follows. The store holds two copies: edits go to the working one and reach the saved one only
 * when the dialog is confirmed. Sending walks the device table and either applies the record or
 * tells a device to stop. The ticker runs on the event pump's timer and changes its interval while
 * it is held back.
 */
#include "app/LightSync.h"

#include "device/DeviceTable.h"
#include "macro/Checksum.h"
#include "sys/AtomicFile.h"
#include "sys/Paths.h"
#include "sys/RegularFile.h"

namespace q905 {

QByteArray LightSyncFileBytes(const LightSyncRecord& record) {
  const auto bytes = record.Bytes();
  const uint16_t sum = SeededSum16(bytes.data(), bytes.size(), LightSyncChecksumSeed);
  QByteArray file(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  file.append(char(sum & 0xFF));
  file.append(char(sum >> 8));
  return file;
}

std::optional<LightSyncRecord> ParseLightSyncFile(const QByteArray& bytes) {
  if (bytes.size() != LightSyncFileSize) return std::nullopt;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  // The sum is stored low byte first, as LightSyncFileBytes writes it: 0x1234 lies as 34 12 at
  // offsets 48 and 49.
  const uint16_t stored = uint16_t(data[48] | data[49] << 8);
  if (SeededSum16(data, LightSyncRecordSize, LightSyncChecksumSeed) != stored) return std::nullopt;
  return LightSyncRecord::FromBytes(data);
}

QString LightSyncStore::FilePath() { return GetConfigPath() + QStringLiteral("lightSyncData.bin"); }

void LightSyncStore::Load() {
  // One byte more than the file may have, so a long file shows as long.
  const std::optional<QByteArray> bytes = ReadRegularFile(FilePath(), LightSyncFileSize + 1);
  const std::optional<LightSyncRecord> record = bytes ? ParseLightSyncFile(*bytes) : std::nullopt;
  if (record) {
    saved = *record;
  } else {
    saved = LightSyncRecord{};
    Save();
  }
  working = saved;
}

bool LightSyncStore::Save() const {
  const bool ok = WriteFileAtomically(FilePath(), LightSyncFileBytes(saved));
  if (!ok) saveFailed_ = true;
  return ok;
}

void LightSyncStore::Reset() {
  saved = LightSyncRecord{};
  working = saved;
}

int SendLightSync(DeviceTable& devices, const LightSyncRecord* record, int modeValue, uint8_t flag, int typeBit) {
  // A device's answer may pump messages; walk by index.
  for (int i = 0; i < devices.Count(); ++i) {
    DeviceModel* device = devices.Get(i);
    if (!device || !device->IsUsable(false) || !device->Info().lightSync) continue;
    const uint32_t mask = uint32_t(device->Info().lightSyncMask);
    // With mask 0b0110, type bit 1 is covered and type bit 0 is not; -1 accepts any nonzero mask.
    // The limit of 32 comes before the shift because shifting a 32-bit value that far is
    // undefined.
    const bool addressed = typeBit < 0 ? mask != 0 : typeBit < 32 && (mask >> typeBit & 1) != 0;
    if (!addressed) continue;
    // A null record is passed on to each addressed device, while a record of other types turns
    // into the stop call.
    if (!record || (mask & record->deviceMask) != 0)
      device->ApplyLightSync(record, modeValue, flag);
    else
      device->ApplyLightSync(nullptr, 0, 0);
  }
  return devices.Count();
}

void RunLightSyncItem(DeviceTable& devices, LightSyncStore& store,
                      const std::function<int(LightSyncRecord& working)>& dialog,
                      const std::function<void()>& sendTicks) {
  // Starts from the saved record, so edits cancelled in an earlier dialog do not come back.
  store.working = store.saved;
  if (dialog && dialog(store.working) == 1) {
    store.saved = store.working;
    store.Save();
    SendLightSync(devices, &store.working, 1, 0, -1);
  }
  if (sendTicks) sendTicks();
}

bool AnyDeviceSendsTicks(const DeviceTable& devices) {
  for (int i = 0; i < devices.Count(); ++i)
    if (devices.Get(i)->Info().tickReportId != 0) return true;
  return false;
}

LightSyncTicker::LightSyncTicker(std::function<bool()> holdBack, std::function<void()> sendAll)
    : holdBack_(std::move(holdBack)), sendAll_(std::move(sendAll)), timer_(IntervalMs, [this] { OnTimer(); }) {}

void LightSyncTicker::Restart() {
  timer_.SetInterval(IntervalMs);
  RestartTimer(timer_, false);
}

void LightSyncTicker::OnTimer() {
  if (!timer_.Enabled() || Pump().Terminating()) return;
  if (holdBack_ && holdBack_()) {
    // Nothing is sent on this round. The short interval stays in force until Restart puts the 10
    // seconds back.
    timer_.SetInterval(RetryMs);
    RestartTimer(timer_, false);
    return;
  }
  if (sendAll_) sendAll_();
}

}  // namespace q905
