#pragma once
// One opened /dev/hidrawN node: non-blocking file descriptor, input reports
// read as the descriptor becomes readable (QSocketNotifier on the event
// loop, no threads) while the device is checked out, so the input of a
// device the program does not use is never read; output reports written with write(), feature reports
// through HIDIOCGFEATURE / HIDIOCSFEATURE.

#include "device/HidController.h"

#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace q905 {

struct HidrawIdentity {
  QString devnode;   // /dev/hidrawN
  QString syspath;   // the udev device of the node
  HidAttributes attributes;
  QString productName;
  HidDescriptorInfo descriptor;
};

class HidrawDevice : public PlatformHidDevice {
 public:
  using ReportHandler = std::function<void(HidrawDevice& device, uint8_t reportId, const uint8_t* data, size_t size)>;
  using GoneHandler = std::function<void(HidrawDevice& device)>;

  // Takes ownership of the open, non-blocking descriptor.
  HidrawDevice(int fd, HidrawIdentity identity, ReportHandler onReport, GoneHandler onGone);
  ~HidrawDevice() override;

  const HidrawIdentity& Node() const { return identity_; }
  // Stops reading and closes the node; later transfers fail.
  void Close();

  HidAttributes Attributes() const override { return identity_.attributes; }
  HidCaps Caps() const override { return caps_; }
  std::vector<uint8_t> ValueCapsReportIds(HidReportType type) const override;
  QString ProductName() const override { return identity_.productName; }
  int WriteOutputReport(const uint8_t* data, size_t length) override;
  bool GetFeature(uint8_t* buffer, size_t length) override;
  bool SetFeature(const uint8_t* buffer, size_t length) override;

 protected:
  void CheckOutChanged(bool checkedOut) override;

 private:
  void ReadReports();
  // Whether the reports start with a report id byte on the wire.
  bool NumberedReports() const;

  int fd_;
  HidrawIdentity identity_;
  HidCaps caps_;
  ReportHandler onReport_;
  GoneHandler onGone_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace q905
