#include "platform/HidrawDevice.h"

#include <QSocketNotifier>

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace q905 {

HidrawDevice::HidrawDevice(int fd, HidrawIdentity identity, ReportHandler onReport, GoneHandler onGone)
    : fd_(fd), identity_(std::move(identity)), caps_(CapsFromDescriptor(identity_.descriptor)),
      onReport_(std::move(onReport)), onGone_(std::move(onGone)) {
  if (fd_ < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  notifier_->setEnabled(false);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { ReadReports(); });
}

void HidrawDevice::CheckOutChanged(bool checkedOut) {
  if (fd_ < 0 || !notifier_) return;
  if (checkedOut) {
    // Reports queued by the kernel before the check-out belong to nobody.
    uint8_t discard[1025];
    while (::read(fd_, discard, sizeof discard) > 0) {
    }
  }
  notifier_->setEnabled(checkedOut);
}

HidrawDevice::~HidrawDevice() { Close(); }

void HidrawDevice::Close() {
  if (notifier_) {
    // Close may run inside the notifier's own signal, so the notifier is
    // only disabled now and deleted by the event loop.
    notifier_->setEnabled(false);
    notifier_.release()->deleteLater();
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::vector<uint8_t> HidrawDevice::ValueCapsReportIds(HidReportType type) const {
  return identity_.descriptor.ValueReportIds(type);
}

bool HidrawDevice::NumberedReports() const {
  for (int type = 0; type < 3; ++type)
    for (const HidReportInfo& report : identity_.descriptor.Reports(static_cast<HidReportType>(type)))
      if (report.id != 0) return true;
  return false;
}

void HidrawDevice::ReadReports() {
  // One report per wake-up: the notifier fires again while more are queued.
  // The handlers may drop the last reference to this device, so nothing
  // here touches it after calling one of them.
  if (fd_ < 0) return;
  // A report is at most the longest input report plus its id byte; a
  // larger buffer costs nothing and keeps a lying descriptor harmless.
  std::vector<uint8_t> buffer(std::max<size_t>(caps_.inputReportByteLength, 64) + 1);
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
  if (NumberedReports()) {
    reportId = data[0];
    ++data;
    --size;
  }
  const ReportHandler handler = onReport_;
  if (handler) handler(*this, reportId, data, size);
}

int HidrawDevice::WriteOutputReport(const uint8_t* data, size_t length) {
  if (fd_ < 0 || !data || length == 0) return -1;
  for (;;) {
    const ssize_t written = ::write(fd_, data, length);
    if (written < 0 && errno == EINTR) continue;
    return written < 0 ? -1 : static_cast<int>(written);
  }
}

bool HidrawDevice::GetFeature(uint8_t* buffer, size_t length) {
  if (fd_ < 0 || !buffer || length == 0 || length > 0x3FFF) return false;
  return ::ioctl(fd_, HIDIOCGFEATURE(length), buffer) >= 0;
}

bool HidrawDevice::SetFeature(const uint8_t* buffer, size_t length) {
  if (fd_ < 0 || !buffer || length == 0 || length > 0x3FFF) return false;
  return ::ioctl(fd_, HIDIOCSFEATURE(length), buffer) >= 0;
}

}  // namespace q905
