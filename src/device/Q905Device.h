#pragma once
// The Q905 keyboard model (DX-6170). Here it gives its fixed answers, its
// matching rule and its configuration; the keyboard protocol, pages,
// profiles and firmware work are layered on top by the keyboard and update
// modules, which override the slots marked below.

#include "device/DeviceModel.h"

namespace q905 {

struct KeyboardUsbIds {
  uint16_t vendorId = 0x1209;
  uint16_t productId = 0x0001;
  // The USB interface that carries the keyboard's own collection; -1 when
  // unknown, so every interface with the ids counts.
  int interfaceNumber = -1;
};

// The keyboard's USB ids from "config_Q905.ini", section "Device", keys
// "VendorId" and "ProductId" (hexadecimal) and "Interface" (decimal, empty
// for unknown); the defaults without them.
KeyboardUsbIds ReadKeyboardUsbIds();
// The model configuration file in the configuration folder.
QString ModelConfigFile();
// Selection.active and Selection.activePage from the model configuration file; an active
// profile outside 0..4 becomes 0, a page outside the three pages becomes 2.
struct ModelConfig {
  int activeProfile = 0;
  int activePage = 2;
};
ModelConfig ReadModelConfig();
// The profile file of profile 0..4 in the configuration folder; the folder
// alone for other indices.
QString ProfileFilePath(int profile);

inline constexpr uint16_t kKeyboardUsagePage = 0xFF19;
inline constexpr uint16_t kKeyboardUsage = 0xFF19;
inline constexpr uint8_t kKeyboardReportId = 8;
inline constexpr uint16_t kKeyboardReportLength = 64;  // report id byte included
inline constexpr size_t kKeyboardInputDataSize = 63;

// Empty when the model claims a top-level collection with these
// capabilities and value report ids (the keyboard's usage, 64-byte input
// and output reports, report id 8 in both), else why not.
QString KeyboardCollectionMismatch(const HidCaps& caps, const std::vector<uint8_t>& inputIds,
                                   const std::vector<uint8_t>& outputIds);
QString KeyboardCollectionMismatch(const HidCollectionInfo& collection);

// The Q905's constants.
const DeviceModelInfo& Q905ModelInfo();

class Q905Device : public DeviceModel {
 public:
  Q905Device();
  // A test's variant of the model may change the constants.
  explicit Q905Device(const KeyboardUsbIds& ids, DeviceModelInfo info = Q905ModelInfo());
  ~Q905Device() override;

  // Keyboard protocol hooks: base behaviour until the protocol layer overrides them.
  void OnDeviceLost() override {}
  void OnDeviceClaimed() override;
  bool HandleInputReport(uint8_t reportId, const uint8_t* data, size_t size) override;

  bool MatchHidDevice(PlatformHidDevice& device) override;
  bool IsForeignFile(const QString& path) override;
  void DeleteConfigFiles() override;
  // Version and image sum from a firmware file name such as
  // "DX-6170-QB2291F-220124-2.00-0104-6954.hex"; true when the version was read.
  bool ParseFirmwareFileName(const QString& fileName, int& version, int& checksum) override;

  bool SuppressProfileSync = false;
};

}  // namespace q905
