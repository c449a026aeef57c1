#pragma once
// The notice that the keyboard's hidraw node exists but the user may not
// open it: shown once per node for the whole run of the program, in the
// skinned notice box, on a later pass of the event pump (the refusal is
// heard in the middle of a device enumeration, no place for a modal box).

#include "sys/EventPump.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace q905 {

struct AccessNoticeHooks {
  // Shows the text in the notice box; returns when the box is closed.
  std::function<void(const QString& text)> show;
  // True while another box is open, which would refuse a second one.
  std::function<bool()> boxBusy;
};

class AccessNotice : public QObject {
  Q_OBJECT
 public:
  explicit AccessNotice(AccessNoticeHooks hooks, QObject* parent = nullptr);
  ~AccessNotice() override;

  // A node that could not be opened. True when it was for lack of
  // permission (the notice for it is then queued, unless it was shown
  // before); false for any other reason, which the caller reports itself.
  bool Report(const QString& devnode, const QString& why);
  // The notice's text for the nodes, short enough for the notice box.
  static QString Text(const QStringList& devnodes);
  // The refusal reason the hidraw controller gives for EACCES and EPERM.
  static bool IsPermissionRefusal(const QString& why);

 private:
  void ShowPending();

  AccessNoticeHooks hooks_;
  QSet<QString> noticed_;
  QStringList pending_;
  bool scheduled_ = false;
  // Tries again while another box is open; stops with the notice.
  Timer busyRetry_;
  // Cleared when the notice goes, so a posted show does nothing then.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace q905
