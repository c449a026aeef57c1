/*
 * Finds hidraw nodes through udev, opens the wanted ones and keeps the device list in step as
 * nodes come and go. Scans and monitor events both turn a udev device into a HidrawNodeInfo and
 * pass it to AddNode, which filters, opens and splits it into collections. Reports come back
 * through OnReport. Removal goes through RemoveNode, whether a scan, an event or the node itself
 * noticed the loss. The syspath identifies a node throughout, while refused opens are remembered
 * by device path.
 */
#include "platform/HidrawController.h"

#include <QFile>
#include <QSocketNotifier>

#include <libudev.h>
#include <linux/hidraw.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace q905 {

namespace hidraw {

// Takes "bus:vendor:product" in hex: "0003:00001234:0000ABCD" gives vendor 0x1234 and product
// 0xABCD. The fields are wider than 16 bits, so the range is checked before the casts would cut
// them. The bus part is not checked here.
std::optional<HidAttributes> ParseHidId(const QString& hidId) {
  const QStringList parts = hidId.split(QLatin1Char(':'));
  if (parts.size() != 3) return std::nullopt;
  bool vendorOk = false;
  bool productOk = false;
  const uint vendor = parts[1].toUInt(&vendorOk, 16);
  const uint product = parts[2].toUInt(&productOk, 16);
  if (!vendorOk || !productOk || vendor > 0xFFFF || product > 0xFFFF) return std::nullopt;
  HidAttributes attributes;
  attributes.vendorId = static_cast<uint16_t>(vendor);
  attributes.productId = static_cast<uint16_t>(product);
  return attributes;
}

// BCD digits read as hex keep their places: "0110" gives 0x0110. Text that does not parse or
// exceeds 16 bits gives 0.
uint16_t ParseBcd(const QString& text) {
  bool ok = false;
  const uint value = text.trimmed().toUInt(&ok, 16);
  return ok && value <= 0xFFFF ? static_cast<uint16_t>(value) : 0;
}

}  // namespace hidraw

namespace {

// udev answers null for a missing property or attribute; that becomes an empty string here.
QString Text(const char* value) { return value ? QString::fromUtf8(value) : QString(); }

struct EnumerateDeleter {
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
};
struct DeviceDeleter {
  void operator()(udev_device* d) const { udev_device_unref(d); }
};

std::optional<HidDescriptorInfo> ReadDescriptor(int fd, std::string* error) {
  int size = 0;
  // The size is asked first because the second request copies as many bytes as the structure's
  // size field allows; the bound keeps it within the fixed array.
  if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
    *error = "cannot read the report descriptor";
    return std::nullopt;
  }
  hidraw_report_descriptor descriptor{};
  descriptor.size = static_cast<__u32>(size);
  if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) {
    *error = "cannot read the report descriptor";
    return std::nullopt;
  }
  return ParseReportDescriptor(std::span<const uint8_t>(descriptor.value, descriptor.size), error);
}

std::optional<HidrawController::OpenedNode> OpenDeviceFile(const QString& devnode, QString& why) {
  const QByteArray path = devnode.toLocal8Bit();
  // Non-blocking, so that a read with no report waiting cannot stall the event loop;
  // close-on-exec, so that child processes do not inherit the device.
  const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
  }
  std::string error;
  // From here the descriptor must be closed on failure; on success it passes to the caller inside
  // OpenedNode.
  std::optional<HidDescriptorInfo> descriptor = ReadDescriptor(fd, &error);
  if (!descriptor) {
    ::close(fd);
    why = QStringLiteral("malformed report descriptor (%1)").arg(QString::fromStdString(error));
    return std::nullopt;
  }
  return HidrawController::OpenedNode{fd, std::move(*descriptor)};
}

// The HID device's report_descriptor attribute, bounded by the largest
// descriptor the kernel keeps.
QByteArray SysfsDescriptor(const QString& hidSyspath) {
  QFile file(hidSyspath + QStringLiteral("/report_descriptor"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes;
  // A read may return less than asked, so it goes on until nothing comes. One byte beyond the
  // limit is requested: with a limit of 4096, reaching 4097 bytes shows the descriptor is too
  // long, and an empty array is returned instead of a truncated one.
  while (bytes.size() <= HID_MAX_DESCRIPTOR_SIZE) {
    const QByteArray chunk = file.read(HID_MAX_DESCRIPTOR_SIZE + 1 - bytes.size());
    if (chunk.isEmpty()) break;
    bytes += chunk;
  }
  return bytes.size() > HID_MAX_DESCRIPTOR_SIZE ? QByteArray() : bytes;
}

// The node's ids and names from its parent HID and USB devices; nullopt for
// a node without a HID parent or with ids that do not parse.
std::optional<HidrawNodeInfo> NodeInfo(udev_device* device) {
  HidrawNodeInfo node;
  node.syspath = Text(udev_device_get_syspath(device));
  node.devnode = Text(udev_device_get_devnode(device));
  // Parents found this way belong to the child device, so they are used as plain pointers and
  // never released here.
  udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
  if (!hid) return std::nullopt;
  std::optional<HidAttributes> attributes = hidraw::ParseHidId(Text(udev_device_get_property_value(hid, "HID_ID")));
  if (!attributes) return std::nullopt;
  node.attributes = *attributes;
  node.bus = Text(udev_device_get_property_value(hid, "HID_ID")).section(QLatin1Char(':'), 0, 0).toInt(nullptr, 16);
  node.productName = Text(udev_device_get_property_value(hid, "HID_NAME"));
  node.physicalPath = Text(udev_device_get_property_value(hid, "HID_PHYS"));
  node.sysfsDescriptor = SysfsDescriptor(Text(udev_device_get_syspath(hid)));
  // A node without a USB interface parent, such as a Bluetooth one, keeps the default interface
  // number.
  if (udev_device* interface = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_interface")) {
    bool ok = false;
    const int number = Text(udev_device_get_sysattr_value(interface, "bInterfaceNumber")).trimmed().toInt(&ok, 16);
    if (ok && number >= 0 && number <= 0xFF) node.interfaceNumber = number;
  }
  // The version comes from the USB device alone, and its product string, when there is one,
  // replaces the HID name set above.
  if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device")) {
    node.attributes.versionNumber = hidraw::ParseBcd(Text(udev_device_get_sysattr_value(usb, "bcdDevice")));
    const QString usbProduct = Text(udev_device_get_sysattr_value(usb, "product"));
    if (!usbProduct.isEmpty()) node.productName = usbProduct;
  }
  return node;
}

}  // namespace

// Describes the nodes without opening them or applying a filter. An empty list can also mean that
// udev failed.
std::vector<HidrawNodeInfo> hidraw::ListNodes() {
  std::vector<HidrawNodeInfo> nodes;
  udev* context = udev_new();
  if (!context) return nodes;
  {
    // The inner scope releases the enumeration and its devices before the context they were made
    // from.
    std::unique_ptr<udev_enumerate, EnumerateDeleter> enumerate(udev_enumerate_new(context));
    if (enumerate && udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw") >= 0 &&
        udev_enumerate_scan_devices(enumerate.get()) >= 0) {
      udev_list_entry* entry = nullptr;
      udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        std::unique_ptr<udev_device, DeviceDeleter> device(
            udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        if (!device) continue;
        if (std::optional<HidrawNodeInfo> node = NodeInfo(device.get())) nodes.push_back(std::move(*node));
      }
    }
  }
  udev_unref(context);
  return nodes;
}

HidrawController::HidrawController() : opener_(OpenDeviceFile) {
  udev_ = udev_new();
  if (!udev_) return;
  // The "udev" source delivers events after the udev rules have run, so a new node's permissions
  // are already set when it is opened.
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (monitor_ && udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) >= 0 &&
      udev_monitor_enable_receiving(monitor_) >= 0) {
    const int fd = udev_monitor_get_fd(monitor_);
    // The monitor socket is non-blocking already; the notifier wakes the
    // event loop when udev sends an event.
    monitorNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(monitorNotifier_.get(), &QSocketNotifier::activated, monitorNotifier_.get(),
                     [this] { OnMonitorEvent(); });
  } else if (monitor_) {
    // Without a working monitor, changes are noticed only by Enumerate or by the nodes themselves.
    udev_monitor_unref(monitor_);
    monitor_ = nullptr;
  }
}

HidrawController::~HidrawController() {
  // The notifier goes first: it watches the monitor's socket and its handler uses this object.
  monitorNotifier_.reset();
  for (const HidDeviceRef& device : Devices()) static_cast<HidrawDevice&>(*device).Close();
  if (monitor_) udev_monitor_unref(monitor_);
  if (udev_) udev_unref(udev_);
}

// A path stays in the set until its node is removed, so repeated scans over the same refused node
// give one message.
void HidrawController::ReportOnce(const QString& devnode, const QString& why) {
  if (reported_.contains(devnode)) return;
  reported_.insert(devnode);
  if (reporter_) {
    reporter_(devnode, why);
    return;
  }
  std::fprintf(stderr, "q905: cannot open %s: %s\n", devnode.toLocal8Bit().constData(), why.toLocal8Bit().constData());
}

// An empty opener brings back the real one, so opener_ can always be called.
void HidrawController::SetNodeOpener(NodeOpener opener) {
  opener_ = opener ? std::move(opener) : NodeOpener(OpenDeviceFile);
}

bool HidrawController::AddNode(const HidrawNodeInfo& node) {
  if (node.devnode.isEmpty() || node.syspath.isEmpty()) return false;
  // A scan and an "add" event can both bring the same node; the second is ignored instead of being
  // opened twice.
  for (const HidDeviceRef& known : Devices())
    if (static_cast<HidrawDevice&>(*known).Node().syspath == node.syspath) return false;
  // Both checks come before the open, so unwanted devices are never touched and cause no error
  // message.
  if (filter_ && !filter_(node.attributes)) return false;
  if (selector_ && !selector_(node)) return false;

  QString why;
  std::optional<OpenedNode> opened = opener_(node.devnode, why);
  if (!opened) {
    ReportOnce(node.devnode, why);
    return false;
  }
  HidrawIdentity identity;
  // Assigns only the node-info part of the identity; the descriptor comes from the opened file in
  // the next step.
  static_cast<HidrawNodeInfo&>(identity) = node;
  identity.descriptor = std::move(opened->descriptor);
  // One node can yield several devices, one for each collection, all sharing the node's syspath.
  // Both callbacks capture this object.
  const std::vector<std::shared_ptr<HidrawDevice>> collections = HidrawNode::Open(
      opened->fd, std::move(identity),
      [this](HidrawDevice& d, uint8_t id, const uint8_t* data, size_t size) { OnReport(d, id, data, size); },
      [this](HidrawNode& n) { OnGone(n); });
  for (const std::shared_ptr<HidrawDevice>& collection : collections) AddDevice(collection);
  return !collections.empty();
}

bool HidrawController::RemoveNode(const QString& syspath) {
  // Every collection of the node goes; the references keep the node alive
  // until all of them are marked unplugged.
  std::vector<HidDeviceRef> gone;
  // The matches are gathered first, so the list is not walked while RemoveDevice changes it.
  for (const HidDeviceRef& known : Devices())
    if (static_cast<HidrawDevice&>(*known).Node().syspath == syspath) gone.push_back(known);
  for (const HidDeviceRef& known : gone) {
    auto& device = static_cast<HidrawDevice&>(*known);
    RemoveDevice(device);
    device.Close();
    // Forgets an earlier refusal, so that a failure after replugging is reported again.
    reported_.remove(device.Node().devnode);
  }
  return !gone.empty();
}

// Can be repeated: known nodes are skipped, new ones added and vanished ones removed. Unlike the
// event handlers, it posts no device change itself.
void HidrawController::Enumerate() {
  if (!udev_) return;
  std::unique_ptr<udev_enumerate, EnumerateDeleter> enumerate(udev_enumerate_new(udev_));
  if (!enumerate) return;
  udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw");
  udev_enumerate_scan_devices(enumerate.get());

  QSet<QString> present;
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
    const char* syspath = udev_list_entry_get_name(entry);
    std::unique_ptr<udev_device, DeviceDeleter> device(udev_device_new_from_syspath(udev_, syspath));
    if (!device) continue;
    // Counted as present before its details are read, so an open device is not dropped merely
    // because its node's parents could not be read this time.
    present.insert(Text(syspath));
    if (std::optional<HidrawNodeInfo> node = NodeInfo(device.get())) AddNode(*node);
  }
  // Nodes that vanished without a monitor event (no monitor, or missed).
  QSet<QString> gone;
  // Collections of one node share a syspath, so the set leads to a single RemoveNode call for each
  // node.
  for (const HidDeviceRef& known : Devices()) {
    const QString& syspath = static_cast<HidrawDevice&>(*known).Node().syspath;
    if (!present.contains(syspath)) gone.insert(syspath);
  }
  for (const QString& syspath : gone) RemoveNode(syspath);
}

void HidrawController::OnMonitorEvent() {
  bool changed = false;
  // Takes every waiting event, then posts at most one device change for the whole batch. Each
  // received device is owned here and released by the pointer below.
  while (udev_device* raw = udev_monitor_receive_device(monitor_)) {
    std::unique_ptr<udev_device, DeviceDeleter> device(raw);
    const QString action = Text(udev_device_get_action(raw));
    if (action == QLatin1String("remove")) {
      // A removed node's parents may be gone already; its names are enough.
      HidrawNodeInfo removed;
      removed.syspath = Text(udev_device_get_syspath(raw));
      removed.devnode = Text(udev_device_get_devnode(raw));
      changed |= NodeEvent(action, removed);
    } else if (std::optional<HidrawNodeInfo> node = NodeInfo(raw)) {
      // Unlike ||, this operator still runs NodeEvent when changed is already true, so no event is
      // skipped.
      changed |= NodeEvent(action, *node);
    }
  }
  if (changed) PostDeviceChange();
}

void HidrawController::HandleNodeEvent(const QString& action, const HidrawNodeInfo& node) {
  if (NodeEvent(action, node)) PostDeviceChange();
}

// Tells whether the device list changed. A "change" for a node already open returns false, since
// AddNode knows its syspath.
bool HidrawController::NodeEvent(const QString& action, const HidrawNodeInfo& node) {
  // A node refused earlier (its permissions, say) is tried again at "change".
  if (action == QLatin1String("add") || action == QLatin1String("change")) return AddNode(node);
  if (action != QLatin1String("remove")) return false;
  // A node that was refused and comes back is reported again.
  reported_.remove(node.devnode);
  // RemoveNode clears the report only for nodes that were opened; a refused node has no device to
  // find, hence the separate removal above.
  return RemoveNode(node.syspath);
}

void HidrawController::OnReport(HidrawDevice& device, uint8_t reportId, const uint8_t* data, size_t size) {
  // Handlers may pump events, during which the device can be removed; the
  // reference keeps it alive until this report has been handled.
  HidDeviceRef keep;
  for (const HidDeviceRef& known : Devices())
    if (known.get() == &device) keep = known;
  // A device no longer listed has been removed, so its late report is dropped.
  if (!keep) return;
  RaiseDeviceData(device, reportId, data, size);
}

void HidrawController::OnGone(HidrawNode& node) {
  // Copied, because removing the devices may free the node that owns the string.
  const QString syspath = node.Identity().syspath;
  // If the udev event removed the node first, nothing is found and no second change is posted.
  if (RemoveNode(syspath)) PostDeviceChange();
}

}  // namespace q905
