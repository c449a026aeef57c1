#include "platform/HidrawNode.h"

#include <QSocketNotifier>

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace q905 {

std::vector<std::shared_ptr<HidrawDevice>> HidrawNode::Open(int fd, HidrawIdentity identity, ReportHandler onReport,
                                                            GoneHandler onGone) {
  std::shared_ptr<HidrawNode> node(new HidrawNode(fd, std::move(identity), std::move(onReport), std::move(onGone)));
  std::vector<std::shared_ptr<HidrawDevice>> devices;
  for (size_t i = 0; i < node->identity_.descriptor.collections.size(); ++i)
    devices.push_back(std::make_shared<HidrawDevice>(node, i));
  return devices;
}

HidrawNode::HidrawNode(int fd, HidrawIdentity identity, ReportHandler onReport, GoneHandler onGone)
    : fd_(fd),
      identity_(std::move(identity)),
      onReport_(std::move(onReport)),
      onGone_(std::move(onGone)),
      devices_(identity_.descriptor.collections.size(), nullptr) {
  for (int type = 0; type < 3; ++type)
    for (const HidReportInfo& report : identity_.descriptor.Reports(static_cast<HidReportType>(type)))
      if (report.id != 0) numbered_ = true;
  if (fd_ < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  notifier_->setEnabled(false);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { ReadReports(); });
}

HidrawNode::~HidrawNode() { Close(); }

void HidrawNode::Close() {
  if (notifier_) {
    // Close may run inside the notifier's own signal, so the notifier is
    // only disabled now and deleted by the event loop.
    notifier_->setEnabled(false);
    notifier_.release()->deleteLater();
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  reading_ = false;
}

void HidrawNode::Attach(size_t collection, HidrawDevice* device) {
  if (collection < devices_.size()) devices_[collection] = device;
}

void HidrawNode::Detach(size_t collection) {
  if (collection < devices_.size()) devices_[collection] = nullptr;
  CheckOutChanged();
}

void HidrawNode::CheckOutChanged() {
  if (fd_ < 0 || !notifier_) return;
  const bool wanted =
      std::any_of(devices_.begin(), devices_.end(), [](HidrawDevice* d) { return d && d->IsCheckedOut(); });
  if (wanted == reading_) return;
  reading_ = wanted;
  if (wanted) {
    // Reports queued by the kernel while nobody read belong to nobody.
    uint8_t discard[1025];
    while (::read(fd_, discard, sizeof discard) > 0) {
    }
  }
  notifier_->setEnabled(wanted);
}

HidrawDevice* HidrawNode::Owner(uint8_t reportId) const {
  for (size_t i = 0; i < devices_.size(); ++i)
    if (identity_.descriptor.collections[i].DeclaresReport(HidReportType::Input, reportId)) return devices_[i];
  // A node of one collection gets whatever the device sends.
  return devices_.size() == 1 ? devices_.front() : nullptr;
}

void HidrawNode::ReadReports() {
  // One report per wake-up: the notifier fires again while more are queued.
  // The handlers may drop the last reference to this node, so nothing here
  // touches it after calling one of them.
  if (fd_ < 0) return;
  // A report is at most the longest input report plus its id byte; a
  // larger buffer costs nothing and keeps a lying descriptor harmless.
  std::vector<uint8_t> buffer(std::max<size_t>(identity_.descriptor.ReportByteLength(HidReportType::Input), 64) + 1);
  ssize_t count = 0;
  do {
    count = ::read(fd_, buffer.data(), buffer.size());
  } while (count < 0 && errno == EINTR);
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (count <= 0) {
    // The node is gone (ENODEV, EIO or end of file): stop reading at once
    // so the notifier does not fire again, and tell the controller.
    Close();
    const GoneHandler gone = onGone_;
    if (gone) gone(*this);
    return;
  }
  const uint8_t* data = buffer.data();
  size_t size = static_cast<size_t>(count);
  uint8_t reportId = 0;
  if (numbered_) {
    reportId = data[0];
    ++data;
    --size;
  }
  HidrawDevice* owner = Owner(reportId);
  if (!owner || !owner->IsCheckedOut()) return;
  const ReportHandler handler = onReport_;
  if (handler) handler(*owner, reportId, data, size);
}

int HidrawNode::WriteOutputReport(const uint8_t* data, size_t length) {
  if (fd_ < 0 || !data || length == 0) return -1;
  for (;;) {
    const ssize_t written = ::write(fd_, data, length);
    if (written < 0 && errno == EINTR) continue;
    return written < 0 ? -1 : static_cast<int>(written);
  }
}

bool HidrawNode::GetFeature(uint8_t* buffer, size_t length) {
  if (fd_ < 0 || !buffer || length == 0 || length > 0x3FFF) return false;
  return ::ioctl(fd_, HIDIOCGFEATURE(length), buffer) >= 0;
}

bool HidrawNode::SetFeature(const uint8_t* buffer, size_t length) {
  if (fd_ < 0 || !buffer || length == 0 || length > 0x3FFF) return false;
  return ::ioctl(fd_, HIDIOCSFEATURE(length), buffer) >= 0;
}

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
