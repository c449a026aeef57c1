/*
 * Turns refused opens of device nodes into one batched notice. Report queues a node and posts a
 * single pump callback, and ShowPending empties the queue into one text. While another box is open
 * a timer retries, and scheduled_ stays true so that later refusals join the same queue instead of
 * posting again.
 */
#include "app/AccessNotice.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace q905 {
namespace {

// How long a notice waits for another box to close before it tries again.
constexpr int kBusyRetryMs = 500;

}  // namespace

AccessNotice::AccessNotice(AccessNoticeHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), busyRetry_(kBusyRetryMs, [this] {
        // Stopping first makes each tick a single try; ShowPending starts the timer again if a box
        // is still open.
        busyRetry_.Stop();
        ShowPending();
      }) {}

AccessNotice::~AccessNotice() { *alive_ = false; }

bool AccessNotice::IsPermissionRefusal(const QString& why) {
  // The controller passes strerror's text of the failed open().
  return why == QString::fromLocal8Bit(std::strerror(EACCES)) || why == QString::fromLocal8Bit(std::strerror(EPERM));
}

QString AccessNotice::Text(const QStringList& devnodes) {
  return QStringLiteral(
             "No permission to open the Q905 keyboard at %1. Install the udev rule that \"q905ctl udev-rule\" "
             "prints (see q905ctl(1)).")
      .arg(devnodes.join(QStringLiteral(", ")));
}

bool AccessNotice::Report(const QString& devnode, const QString& why) {
  if (!IsPermissionRefusal(why)) return false;
  if (noticed_.contains(devnode)) return true;
  noticed_.insert(devnode);
  pending_ << devnode;
  if (!scheduled_) {
    scheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    Pump().Post([this, alive] {
      if (auto flag = alive.lock(); flag && *flag) ShowPending();
    });
  }
  return true;
}

void AccessNotice::ShowPending() {
  if (hooks_.boxBusy && hooks_.boxBusy()) {
    busyRetry_.Start();
    return;
  }
  // Cleared before the box is shown, so a new node refused while it is open gets its own pass.
  scheduled_ = false;
  const QStringList nodes = std::exchange(pending_, {});
  if (!nodes.isEmpty() && hooks_.show) hooks_.show(Text(nodes));
}

}  // namespace q905
