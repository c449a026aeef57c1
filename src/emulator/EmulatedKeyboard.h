#pragma once
// The emulated Q905 keyboard: the vendor interface with report id 8 (64-byte
// input and output reports) and the feature reports of the keyboard. Every
// output command is answered by an input report whose first data byte is the
// command code. Feature reports go through per-report hooks, which the
// keyboard's memory, key map, LED frame and firmware mode install.

#include "emulator/EmulatedDevice.h"

#include <functional>
#include <map>

namespace q905 {

class EmulatedKeyboard : public EmulatedDevice {
 public:
  // A feature hook gets the whole buffer, report id in byte 0, and its length.
  using FeatureGetHook = std::function<bool(uint8_t* buffer, size_t length)>;
  using FeatureSetHook = std::function<bool(const uint8_t* buffer, size_t length)>;

  // The USB ids of the keyboard settings, firmware version 1.04.
  EmulatedKeyboard();
  EmulatedKeyboard(uint16_t vendorId, uint16_t productId, uint16_t version);

  static std::vector<uint8_t> ReportDescriptor();
  static inline const char* kProductName = "V-RWQ905";

  void SetFeatureGetHook(uint8_t reportId, FeatureGetHook hook) { getHooks_[reportId] = std::move(hook); }
  void SetFeatureSetHook(uint8_t reportId, FeatureSetHook hook) { setHooks_[reportId] = std::move(hook); }

  // Commands received, in order.
  const std::vector<uint8_t>& Commands() const { return commands_; }
  // Sends a report of the keyboard's own (first data byte = code).
  void SendOwnReport(uint8_t code, const std::vector<uint8_t>& rest = {});

 protected:
  void OnOutputReport(const uint8_t* data, size_t length) override;
  bool OnGetFeature(uint8_t* buffer, size_t length) override;
  bool OnSetFeature(const uint8_t* buffer, size_t length) override;

 private:
  std::map<uint8_t, FeatureGetHook> getHooks_;
  std::map<uint8_t, FeatureSetHook> setHooks_;
  std::vector<uint8_t> commands_;
};

}  // namespace q905
