#pragma once
// SIGTERM, SIGINT and SIGHUP (the session ending, a terminal closed) become a
// real quit on the event loop, so the program ends in its fixed order and
// saves what it must instead of dying mid-way.

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace q905 {

class QuitSignals : public QObject {
  Q_OBJECT
 public:
  explicit QuitSignals(std::function<void()> onQuit);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  std::function<void()> onQuit_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace q905
