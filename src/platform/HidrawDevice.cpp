/*
 * Ties one collection to its shared node: construction registers a raw pointer there, destruction
 * withdraws it, and transfers are forwarded to the node unchanged.
 */
#include "platform/HidrawDevice.h"

namespace q905 {

// caps_ is computed through Collection(), which reads node_ and collection_, so those two members
// must stay declared before it.
HidrawDevice::HidrawDevice(std::shared_ptr<HidrawNode> node, size_t collection)
    : node_(std::move(node)), collection_(collection), caps_(CapsFromCollection(Collection())) {
  node_->Attach(collection_, this);
}

HidrawDevice::~HidrawDevice() { node_->Detach(collection_); }

void HidrawDevice::CheckOutChanged(bool) { node_->CheckOutChanged(); }

std::vector<uint8_t> HidrawDevice::ValueCapsReportIds(HidReportType type) const {
  return Collection().ValueReportIds(type);
}

int HidrawDevice::WriteOutputReport(const uint8_t* data, size_t length) {
  return node_->WriteOutputReport(data, length);
}

bool HidrawDevice::GetFeature(uint8_t* buffer, size_t length) { return node_->GetFeature(buffer, length); }

bool HidrawDevice::SetFeature(const uint8_t* buffer, size_t length) { return node_->SetFeature(buffer, length); }

}  // namespace q905
