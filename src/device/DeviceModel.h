#pragma once
// The abstract device model. One object stands for one device of its model,
// plugged in or not: it claims a matching HID device, carries the transfers
// to it and answers the shell's per-model questions through the virtual
// operations below, declared in their fixed slot order.

#include "device/HidController.h"
#include "device/KeyboardLimits.h"
#include "device/Utf16Field.h"

#include <QString>
#include <QStringList>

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

class DeviceModel {
 public:
  DeviceModel(int vendorId, int productId);
  DeviceModel(const DeviceModel&) = delete;
  DeviceModel& operator=(const DeviceModel&) = delete;

  // --- Virtual operations, in slot order ---------------------------------
  virtual void OnDeviceLost() {}                                                    // 0
  virtual void OnDeviceClaimed() {}                                                 // 1
  virtual bool HandleInputReport(uint8_t reportId, const uint8_t* data, size_t size) { return false; }  // 2
  virtual void LoadBuiltInFirmwareInfo();                                           // 3
  virtual uint8_t GetUnlockReportId() { return 0; }                                 // 4
  virtual uint8_t GetFirmwareReportId() { return 0; }                               // 5
  virtual uint8_t GetTickReportId() { return 0; }                                   // 6
  virtual uint8_t GetOutputReportId() = 0;                                          // 7
  virtual ~DeviceModel();                                                          // 8
  virtual bool MatchHidDevice(PlatformHidDevice& device) { return false; }          // 9
  virtual int CheckProfileIndex(int index) { return index; }                        // 10
  virtual void OnProfileSelected(int index) {}                                      // 11
  virtual int CheckPageIndex(int index) { return index; }                           // 12
  virtual void OnPageShown(int index) {}                                            // 13
  virtual void OnPagesOpened();                                                     // 14
  virtual void OnPagesClosed(bool exiting) {}                                       // 15
  virtual void ApplyChanges(bool makeActive);                                       // 16
  virtual void ResetCurrentProfile() {}                                             // 17
  virtual bool IsForeignFile(const QString& path) { return true; }                  // 18
  virtual bool TransferProfileFile(bool import, int profile, const QString& path) { return false; }  // 19
  virtual MacroRecord* GetKeyRecord(int key, int profile) { return nullptr; }       // 20
  virtual Utf16Field GetKeyProgram(int key, uint8_t& flag, int profile) { return {}; }  // 21
  virtual Utf16Field GetKeyString(int key, uint8_t& flag, int profile) { return {}; }   // 22
  virtual ProfileRecord* GetProfileRecord(int profile, Utf16Field& programPath);     // 23
  virtual int GetPageTable(PageTable& table);                                       // 24
  virtual int MatchProfileProgram(int profile, const QString& path);                // 25
  virtual bool BuildPages(const QString& skinFolder, PageHost& mainWindow);         // 26
  virtual void SetPagesFont(const QString& fontName, int charset);                  // 27
  virtual void RefreshPageTexts() {}                                                // 28
  virtual void RestartLedTimer() {}                                                 // 29
  virtual void ApplyLightSync(const LightSyncRecord* record, int modeValue, uint8_t flag) {}  // 30
  virtual void Reserved31() {}                                                      // 31
  virtual bool SupportsLightSync() { return true; }                                 // 32
  virtual bool HasMouseFunctions() { return true; }                                 // 33
  virtual bool HasDpiFunction() { return true; }                                    // 34
  virtual bool HasReportRateFunction() { return true; }                             // 35
  virtual bool HasShiftFunction() { return false; }                                 // 36
  virtual bool HasUserKeyUsage() { return false; }                                  // 37
  virtual bool UsesUserKeyMenu() { return false; }                                  // 38
  virtual bool HasPresetKeyCaption() { return false; }                              // 39
  virtual QString GetFirmwareFileDescription() { return QStringLiteral("Hex file"); }  // 40
  virtual int GetModeCount() { return 0; }                                          // 41
  virtual int GetCurrentMode() { return 0; }                                        // 42
  virtual void SetCurrentMode(int mode) {}                                          // 43
  virtual void DeleteConfigFiles() = 0;                                             // 44
  virtual QString GetDeviceImageFile() = 0;                                         // 45
  virtual QString GetDeviceName() = 0;                                              // 46
  virtual int GetLightSyncTypeMask() = 0;                                           // 47
  virtual uint16_t GetMinDeviceVersion() = 0;                                       // 48
  virtual uint16_t GetMaxDeviceVersion() = 0;                                       // 49
  virtual QString GetProfileFileExtension() = 0;                                    // 50
  virtual QString GetProfileFileDescription() = 0;                                  // 51
  virtual bool SupportsFirmwareUpdate() = 0;                                        // 52
  virtual int GetFirmwareTransferKind() = 0;                                        // 53
  virtual QString GetFirmwareFilePattern() = 0;                                     // 54
  virtual QString GetModelId() = 0;                                                 // 55
  virtual bool ParseFirmwareFileName(const QString& fileName, int& version, int& checksum) = 0;  // 56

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
  QString DescribeFirmware();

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
  int32_t ActiveProfile = 0;
  int32_t AppliedProfile = 0;
  int32_t CurrentProfile = 0;
  std::array<std::array<char16_t, PathUnits>, ProfileCount> ProfilePrograms{};
  std::array<std::unique_ptr<DevicePage>, kPageSlotCount> PageSkins;
  int32_t ActivePage = 0;
  int32_t RequestedPage = -1;
  QString FirmwareFileName;
  QStringList FirmwareHexLines;
  int32_t FirmwareVersion = -1;
  bool FirmwareOffered = false;
  bool FirmwareDeclined = true;
  const uint8_t* BuiltInImage = nullptr;
  uint32_t BuiltInImageSize = 0;
  bool UseDownloadedImage = false;

 protected:
  // The claim steps after a device was checked out (or for a virtual object).
  void CompleteClaim();
  void ReleaseLostDevice();
  void ClearProfilePrograms();

 private:
  bool TransferBlockedByFirmwareUpdate() const;

  // The end of the last transfer in the pump's microseconds, which pace the
  // gap; LastTransferTick is the same moment in milliseconds.
  uint64_t lastTransferMicros_ = 0;
};

// The version text: hexadecimal digits, the highest only when not 0, a point
// before the two lowest (0x0104 -> "1.04").
QString VersionText(uint16_t version);

}  // namespace q905
