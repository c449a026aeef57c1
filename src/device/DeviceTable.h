#pragma once
// The device table: the device model objects of the program, their count
// and the current device. The shell owns it.

#include "device/DeviceModel.h"

#include <functional>
#include <memory>
#include <vector>

namespace q905 {

inline constexpr int DEVICE_MAX_COUNT = 32;

class DeviceTable {
 public:
  using Maker = std::function<std::unique_ptr<DeviceModel>()>;

  // Destroys every object; the current index becomes 0.
  void Clear();
  // False, and nothing added, when the table is full or the object is none.
  bool Append(std::unique_ptr<DeviceModel> device);

  int Count() const { return static_cast<int>(devices_.size()); }
  // None for an index outside the table.
  DeviceModel* Get(int index) const;
  DeviceModel* Current() const { return Get(currentIndex_); }
  int CurrentIndex() const { return currentIndex_; }
  void SetCurrentIndex(int index) { currentIndex_ = index; }
  int IndexOf(const DeviceModel* device) const;

  // Every device (-1) or the one device runs its tick report.
  void SendTickReports(int deviceIndex);
  // OR of the light-sync type masks of the present devices that support it.
  int GetLightSyncDevices() const;

 private:
  std::vector<std::unique_ptr<DeviceModel>> devices_;
  int currentIndex_ = 0;
};

// Start-up creation: empties the table, then creates one object per maker
// in order. A count outside 1..DEVICE_MAX_COUNT shows its message and fails,
// as does a maker that yields nothing. With demo, every object is made virtual.
bool CreateClassDevices(DeviceTable& table, const std::vector<DeviceTable::Maker>& makers, bool demo);

}  // namespace q905
