#pragma once
// One top-level collection of an opened hidraw node: the capabilities and
// report ids of the collection, transfers through the node it shares with
// the node's other collections.

#include "device/HidController.h"
#include "platform/HidrawNode.h"

#include <memory>

namespace q905 {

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
