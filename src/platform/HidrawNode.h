#pragma once
// One opened /dev/hidrawN node, a whole HID interface: the non-blocking file
// descriptor that all of its top-level collections share. Input reports are
// read as the descriptor becomes readable (QSocketNotifier on the event loop,
// no threads) while at least one collection is checked out, and each goes to
// the collection that declares its report id; a collection that is not
// checked out gets nothing, so the input of a collection the program does
// not use is never passed on. Output reports are written with write(),
// feature reports go through HIDIOCGFEATURE / HIDIOCSFEATURE. The node and
// its collections (HidrawDevice) are one unit: each refers to the other.

#include "device/HidController.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace q905 {

class HidrawDevice;

// What udev tells about a node before it is opened.
struct HidrawNodeInfo {
  QString devnode;  // /dev/hidrawN
  QString syspath;  // the udev device of the node
  HidAttributes attributes;
  QString productName;
  int bus = 0;               // the HID bus type (3 for USB)
  int interfaceNumber = -1;  // bInterfaceNumber of its USB interface; -1 off USB
  QString physicalPath;      // HID_PHYS
  // The report descriptor as sysfs shows it, read without opening the
  // node; empty when sysfs has none.
  QByteArray sysfsDescriptor;
};

struct HidrawIdentity : HidrawNodeInfo {
  HidDescriptorInfo descriptor;
};

class HidrawNode {
 public:
  using ReportHandler = std::function<void(HidrawDevice& device, uint8_t reportId, const uint8_t* data, size_t size)>;
  using GoneHandler = std::function<void(HidrawNode& node)>;

  // Takes ownership of the open, non-blocking descriptor and returns one
  // device per top-level collection, in descriptor order. The devices keep
  // the node alive; the node closes with the last of them.
  static std::vector<std::shared_ptr<HidrawDevice>> Open(int fd, HidrawIdentity identity, ReportHandler onReport,
                                                         GoneHandler onGone);
  ~HidrawNode();
  HidrawNode(const HidrawNode&) = delete;
  HidrawNode& operator=(const HidrawNode&) = delete;

  const HidrawIdentity& Identity() const { return identity_; }
  // Stops reading and closes the node; later transfers of every collection fail.
  void Close();

  int WriteOutputReport(const uint8_t* data, size_t length);
  bool GetFeature(uint8_t* buffer, size_t length);
  bool SetFeature(const uint8_t* buffer, size_t length);

 private:
  friend class HidrawDevice;
  HidrawNode(int fd, HidrawIdentity identity, ReportHandler onReport, GoneHandler onGone);
  void Attach(size_t collection, HidrawDevice* device);
  void Detach(size_t collection);
  // Reads while any collection is checked out.
  void CheckOutChanged();
  void ReadReports();
  HidrawDevice* Owner(uint8_t reportId) const;

  int fd_;
  HidrawIdentity identity_;
  // Whether the reports start with a report id byte on the wire.
  bool numbered_ = false;
  bool reading_ = false;
  ReportHandler onReport_;
  GoneHandler onGone_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<HidrawDevice*> devices_;  // by collection; null once a device is gone
};

// One top-level collection of an opened hidraw node: the capabilities and
// report ids of the collection, transfers through the node it shares with
// the node's other collections.
class HidrawDevice : public PlatformHidDevice {
 public:
  // Made by HidrawNode::Open.
  HidrawDevice(std::shared_ptr<HidrawNode> node, size_t collection);
  ~HidrawDevice() override;

  const HidrawIdentity& Node() const { return node_->Identity(); }
  const HidCollectionInfo& Collection() const { return Node().descriptor.collections[collection_]; }
  // Closes the whole node: later transfers of all its collections fail.
  void Close() { node_->Close(); }

  HidAttributes Attributes() const override { return Node().attributes; }
  HidCaps Caps() const override { return caps_; }
  std::vector<uint8_t> ValueCapsReportIds(HidReportType type) const override;
  QString ProductName() const override { return Node().productName; }
  int WriteOutputReport(const uint8_t* data, size_t length) override;
  bool GetFeature(uint8_t* buffer, size_t length) override;
  bool SetFeature(const uint8_t* buffer, size_t length) override;

 protected:
  void CheckOutChanged(bool checkedOut) override;

 private:
  std::shared_ptr<HidrawNode> node_;
  size_t collection_;
  HidCaps caps_;
};

}  // namespace q905
