#pragma once
// The abstract device model. One object stands for one device of its model,
// plugged in or not: it claims a matching HID device and carries the
// transfers to it. Its constants are one record (DeviceModelInfo); the
// virtual operations are those a model gives behaviour of its own.

#include "device/DeviceModelInfo.h"
#include "device/HidController.h"
#include "device/KeyboardLimits.h"
#include "device/Utf16Field.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace q905 {

class PageHost;

// Records owned by higher layers; the device model only hands out pointers.
struct MacroRecord;
struct ProfileRecord;
struct LightSyncRecord;

// A page skin of a device model, owned by the device object.
class DevicePage {
 public:
  virtual ~DevicePage() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetFont(const QString& fontName, int charset) = 0;
};

// Text table indices of a page's tab caption and page caption; -1 past the count.
struct PageCaptions {
  int tabText = -1;
  int pageText = -1;
};
inline constexpr int kPageSlotCount = 4;
using PageTable = std::array<PageCaptions, kPageSlotCount>;

inline constexpr size_t kMaxCommandPayload = 251;
inline constexpr size_t kOutputReportBufferSize = 256;
inline constexpr size_t kFixedFeatureBufferSize = 1025;
inline constexpr uint32_t kCommandAnswerTimeoutMs = 5000;
inline constexpr uint32_t kTransferGapMs = 2;
inline constexpr uint64_t kTransferGapUs = uint64_t{kTransferGapMs} * 1000;

// Which profile and page a device is on: the profile the keyboard has
// active, the one last applied from the pages, the one the pages show, the
// page shown and a page asked for before the pages were built (-1: none).
struct ProfileSelection {
  int32_t active = 0;
  int32_t applied = 0;
  int32_t current = 0;
  int32_t activePage = 0;
  int32_t requestedPage = -1;
};

class DeviceModel {
 public:
  DeviceModel(int vendorId, int productId, DeviceModelInfo info);
  DeviceModel(const DeviceModel&) = delete;
  DeviceModel& operator=(const DeviceModel&) = delete;
  virtual ~DeviceModel();

  // The model's constants.
  const DeviceModelInfo& Info() const { return info_; }

  // The HID device: claimed, lost, its input reports.
  virtual void OnDeviceLost() {}
  virtual void OnDeviceClaimed() {}
  virtual bool HandleInputReport(uint8_t reportId, const uint8_t* data, size_t size) { return false; }
  virtual bool MatchHidDevice(PlatformHidDevice& device) { return false; }
  // Version and image sum from a firmware file's name; true when the version was read.
  virtual bool ParseFirmwareFileName(const QString& fileName, int& version, int& checksum) = 0;

  // Profiles, modes and their records.
  virtual int CheckProfileIndex(int index) { return index; }
  virtual void OnProfileSelected(int index) {}
  virtual void ApplyChanges(bool makeActive);
  virtual void ResetCurrentProfile() {}
  virtual int GetCurrentMode() { return 0; }
  virtual void SetCurrentMode(int mode) {}
  virtual bool IsForeignFile(const QString& path) { return true; }
  virtual bool TransferProfileFile(bool import, int profile, const QString& path) { return false; }
  virtual MacroRecord* GetKeyRecord(int key, int profile) { return nullptr; }
  virtual Utf16Field GetKeyProgram(int key, uint8_t& flag, int profile) { return {}; }
  virtual Utf16Field GetKeyString(int key, uint8_t& flag, int profile) { return {}; }
  virtual ProfileRecord* GetProfileRecord(int profile, Utf16Field& programPath);
  virtual int MatchProfileProgram(int profile, const QString& path);
  virtual void DeleteConfigFiles() = 0;
  virtual void ApplyLightSync(const LightSyncRecord* record, int modeValue, uint8_t flag) {}

  // Its pages in the main window.
  virtual int GetPageTable(PageTable& table);
  virtual bool BuildPages(const QString& skinFolder, PageHost& mainWindow);
  virtual int CheckPageIndex(int index) { return index; }
  // The page is likely the next shown: its pictures may be read ahead.
  virtual void PreparePageShow(int index) {}
  virtual void OnPageShown(int index) {}
  virtual void OnPagesOpened();
  virtual void OnPagesClosed(bool exiting) {}
  virtual void SetPagesFont(const QString& fontName, int charset);
  virtual void RefreshPageTexts() {}
  virtual void RestartLedTimer() {}
  // Whether the assignment menu offers the user key usages instead.
  virtual bool UsesUserKeyMenu() { return false; }

  // --- Non-virtual operations --------------------------------------------
  bool IsVirtual() const;
  void SetVirtual(bool flag);
  bool IsOpen() const;
  bool IsUsable(bool needSettings) const;
  int SelectProfile(int index);
  void ShowPage(int index);
  void FreePages();
  void HidePages();
  void ReselectActiveProfile();

  // Transfers. Every wait pumps the event pump.
  bool SendCommand(uint8_t command, uint16_t parameter, const uint8_t* payload, size_t length);
  bool GetFeatureReport(uint8_t reportId, uint8_t* destination, uint16_t length);
  bool SetFeatureReport(uint8_t reportId, const uint8_t* data, uint16_t length);
  bool WaitTransferGap();
  void StampTransferTime();
  bool AcceptInputReport(PlatformHidDevice& source, uint8_t reportId, const uint8_t* data, size_t size);
  bool SendTickReport();

  // Claims or releases the HID device at a device-change event: -1 when the
  // claimed device was lost, 1 when a device was (re)claimed, 0 otherwise.
  int RefreshClaim();

  // --- Fields, in declaration order ----------------------------------------
  bool Busy = false;
  bool Compatible = true;
  int32_t AnsweredCommand = -1;
  int32_t DeviceVersion = -1;
  QString ProductName;
  uint32_t LastTransferTick = 0;
  bool Virtual = false;
  int32_t ClaimGeneration = 0;
  int32_t TransferGeneration = 0;
  int32_t VendorId;
  int32_t ProductId;
  HidDeviceRef HidDevice;
  bool Enumerated = false;
  bool SettingsLoaded = false;
  ProfileSelection Selection;
  std::array<std::unique_ptr<DevicePage>, kPageSlotCount> PageSkins;

 protected:
  // The claim steps after a device was checked out (or for a virtual object).
  void CompleteClaim();
  void ReleaseLostDevice();

 private:
  bool TransferBlockedByFirmwareUpdate() const;

  // The end of the last transfer in the pump's microseconds, which pace the
  // gap; LastTransferTick is the same moment in milliseconds.
  uint64_t lastTransferMicros_ = 0;
  DeviceModelInfo info_;
};

// The version text: hexadecimal digits, the highest only when not 0, a point
// before the two lowest (0x0104 -> "1.04").
QString VersionText(uint16_t version);

}  // namespace q905
