#pragma once
// A software HID device for the emulated controller: its identity comes from
// a report descriptor, it records every transfer with the pump's time stamp,
// and it has switches for the faults a real device shows. Models derive from
// it and answer output and feature reports.

#include "device/HidController.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace q905 {

class EmulatedDevice;

// What a plugged-in device reaches of the controller it is plugged into.
class EmulatedPort {
 public:
  virtual void Plug(EmulatedDevice& device) = 0;
  virtual void Unplug(EmulatedDevice& device) = 0;
  // Delivers an input report from the device after the delay, on the pump.
  virtual void DeliverInput(EmulatedDevice& device, uint8_t reportId, std::vector<uint8_t> data, uint32_t delayMs) = 0;

 protected:
  ~EmulatedPort() = default;
};

struct EmulatedIdentity {
  HidAttributes attributes;
  QString productName;
  std::vector<uint8_t> reportDescriptor;
};

struct EmulatedFaults {
  uint32_t answerDelayMs = 0;  // input answers arrive this much later
  bool dropAnswers = false;    // answers are never sent
  int answerCode = -1;         // 0..255: answers carry this code instead
  bool failWrites = false;     // output report writes fail
  int shortWrite = -1;         // >= 0: writes report this many bytes written
  bool failFeatures = false;   // feature gets and sets fail
  // >= 0: unplugged once this many transfers were made; the switch then
  // turns itself off (back to -1), so a re-plugged device keeps working.
  int removeAfterTransfers = -1;
};

struct TransferRecord {
  enum Kind { Output, GetFeature, SetFeature, Input };
  Kind kind;
  uint32_t tick;  // pump time of the transfer (delivery time for input)
  uint8_t reportId;
  size_t length;               // buffer length, report id byte included
  std::vector<uint8_t> bytes;  // the buffer as written or delivered
  bool ok;
};

class EmulatedDevice {
 public:
  explicit EmulatedDevice(EmulatedIdentity identity);
  virtual ~EmulatedDevice();
  EmulatedDevice(const EmulatedDevice&) = delete;
  EmulatedDevice& operator=(const EmulatedDevice&) = delete;

  const EmulatedIdentity& Identity() const { return identity_; }
  // The version number takes effect at the next plug-in.
  void SetVersionNumber(uint16_t version) { identity_.attributes.versionNumber = version; }
  // Describes the device with another report descriptor (a real device's,
  // say), so matching and claiming meet it; it takes effect at the next
  // plug-in. False, with nothing changed, for one the parser refuses.
  bool ReplaceReportDescriptor(std::vector<uint8_t> descriptor);
  // The descriptor's top-level collections; each is plugged in as a device
  // of its own. A descriptor the parser refuses gives one collection with
  // empty capabilities.
  const std::vector<HidCollectionInfo>& Collections() const { return collections_; }
  bool DeclaresFeature(uint8_t reportId) const;

  EmulatedFaults faults;
  // The log keeps every transfer with its buffer, so it grows for as long as
  // the device runs; an emulator that runs for hours (the program's embedded
  // keyboard, whose LED frame is read every 50 ms) turns it off. Transfers
  // are counted either way.
  bool logTransfers = true;
  const std::vector<TransferRecord>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  int TransferCount() const { return transfers_; }
  bool IsPlugged() const { return controller_ != nullptr; }

  // Entry points of the HID handle; each counts as one transfer.
  int Write(const uint8_t* data, size_t length);
  bool GetFeature(uint8_t* buffer, size_t length);
  bool SetFeature(const uint8_t* buffer, size_t length);

 protected:
  // Model behaviour. Buffers carry the report id in byte 0.
  virtual void OnOutputReport(const uint8_t* data, size_t length) {}
  virtual bool OnGetFeature(uint8_t* buffer, size_t length);
  virtual bool OnSetFeature(const uint8_t* buffer, size_t length);
  // The controller the device is plugged into, or none.
  EmulatedPort* Port() const { return controller_; }
  // Sends an input report (data without the id), subject to the answer faults.
  void SendInput(uint8_t reportId, std::vector<uint8_t> data);

 private:
  friend class EmulatedController;
  void Record(TransferRecord::Kind kind, const uint8_t* buffer, size_t length, bool ok);
  void CountTransfer();

  EmulatedIdentity identity_;
  std::vector<HidCollectionInfo> collections_;
  std::vector<uint8_t> featureIds_;
  std::vector<TransferRecord> log_;
  int transfers_ = 0;
  EmulatedPort* controller_ = nullptr;
};

}  // namespace q905
