#pragma once
// The HID controller of Linux: hidraw nodes found through libudev, a udev
// monitor for arrival and removal (watched with a QSocketNotifier, so events
// arrive on the event loop without threads or polling), each node opened
// non-blocking and offered as one device per top-level collection. A node
// that cannot be opened or whose report descriptor is malformed is not
// offered; stderr says so once per node. It is tried again at the next
// enumeration and at the node's next udev "add" or "change" event (a
// changed udev rule that grants access sends "change").

#include "device/HidController.h"
#include "platform/HidrawNode.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace q905 {

class HidrawController : public HidController {
 public:
  // Decides from a node's ids, before it is opened, whether the program
  // wants it; by default every node. Nodes refused here are never opened,
  // so the input of unrelated devices is never read.
  using NodeFilter = std::function<bool(const HidAttributes& attributes)>;

  HidrawController();
  ~HidrawController() override;

  void SetNodeFilter(NodeFilter filter) { filter_ = std::move(filter); }
  // Decides from all that udev and sysfs tell of a node (ids, USB interface,
  // report descriptor), before it is opened, whether it is opened; with
  // both set, a node must pass both.
  using NodeSelector = std::function<bool(const HidrawNodeInfo& node)>;
  void SetNodeSelector(NodeSelector selector) { selector_ = std::move(selector); }
  // Hears once per node which node could not be opened and why; without
  // one, the controller says it on stderr.
  using RefusalReporter = std::function<void(const QString& devnode, const QString& why)>;
  void SetRefusalReporter(RefusalReporter reporter) { reporter_ = std::move(reporter); }
  // False when libudev could not be set up; the controller then finds nothing.
  bool IsAvailable() const { return udev_ != nullptr; }
  bool HasMonitor() const { return monitor_ != nullptr; }

  // Opens a node for reading and writing and reads its report descriptor;
  // nullopt with the reason in why when that fails. The default opens the
  // device file; tests put a socket in its place.
  struct OpenedNode {
    int fd = -1;  // non-blocking, owned by the caller from now on
    HidDescriptorInfo descriptor;
  };
  using NodeOpener = std::function<std::optional<OpenedNode>(const QString& devnode, QString& why)>;
  void SetNodeOpener(NodeOpener opener);

  // One udev event of a hidraw node, as the monitor delivers it: "add" and
  // "change" offer a node not yet offered, "remove" drops it (only its
  // syspath and devnode count then). Raises the device-change event on the
  // next pass of the event pump when the list changed.
  void HandleNodeEvent(const QString& action, const HidrawNodeInfo& node);

 protected:
  void Enumerate() override;

 private:
  void OnMonitorEvent();
  // True when the list changed.
  bool NodeEvent(const QString& action, const HidrawNodeInfo& node);
  bool AddNode(const HidrawNodeInfo& node);
  bool RemoveNode(const QString& syspath);
  void ReportOnce(const QString& devnode, const QString& why);
  void OnReport(HidrawDevice& device, uint8_t reportId, const uint8_t* data, size_t size);
  void OnGone(HidrawNode& node);

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  std::unique_ptr<QSocketNotifier> monitorNotifier_;
  NodeFilter filter_;
  NodeSelector selector_;
  NodeOpener opener_;
  RefusalReporter reporter_;
  QSet<QString> reported_;
};

// Helpers of the udev side, exposed for tests.
namespace hidraw {
// "0003:00001209:00000001" (bus:vendor:product) -> vendor and product.
std::optional<HidAttributes> ParseHidId(const QString& hidId);
// bcdDevice as udev gives it ("0104") -> 0x0104; 0 when it is not hex.
uint16_t ParseBcd(const QString& text);
// Every hidraw node udev knows, as NodeInfo reads it; none is opened.
std::vector<HidrawNodeInfo> ListNodes();
}  // namespace hidraw

}  // namespace q905
