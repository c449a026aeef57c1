#include "sys/QtEventPump.h"

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

namespace q905 {

// Defined here rather than beside the interface: without an installed pump
// the Qt one answers, and the interface does not depend on it.
EventPump& Pump() {
  static QtEventPump fallback;
  EventPump* installed = Installed<EventPump>::Get();
  return installed ? *installed : fallback;
}

class QtEventPump::Context : public QObject {
 public:
  explicit Context(QtEventPump& pump) : pump_(pump) {}

 protected:
  void timerEvent(QTimerEvent* event) override { pump_.Fire(event->timerId()); }

 private:
  QtEventPump& pump_;
};

QtEventPump::QtEventPump() : context_(std::make_unique<Context>(*this)) {
  if (QCoreApplication* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, context_.get(), [this] { terminating_ = true; });
}

// The context goes first and takes its Qt timers with it.
QtEventPump::~QtEventPump() = default;

uint32_t QtEventPump::TickCount() const { return static_cast<uint32_t>(MicroTicks() / 1000); }

uint64_t QtEventPump::MicroTicks() const {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

void QtEventPump::PumpMessagesMicro(uint64_t maxBlockUs) {
  if (!QCoreApplication::instance()) {
    // No event loop to wait in (a bare tool run): just let the time pass.
    const timespec ts{static_cast<time_t>(maxBlockUs / 1000000u), static_cast<long>(maxBlockUs % 1000000u) * 1000L};
    nanosleep(&ts, nullptr);
    return;
  }
  if (maxBlockUs == 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  const uint64_t deadline = MicroTicks() + maxBlockUs;
  if (!wakeUp_.Arm(deadline)) {
    PumpWithQtTimer(maxBlockUs);
    return;
  }
  // A handler of this pass may pump again with its own deadline; the pass
  // around it gets its deadline back afterwards.
  const uint64_t outer = std::exchange(wakeUpDeadline_, deadline);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  wakeUpDeadline_ = outer;
  wakeUp_.Arm(outer);
}

void QtEventPump::PumpWithQtTimer(uint64_t maxBlockUs) {
  // The wake-up timer is itself an event, so the blocking call returns by
  // the bound at the latest; it counts whole milliseconds, rounded up.
  const uint64_t ms = (maxBlockUs + 999) / 1000;
  QTimer wakeUp;
  wakeUp.setSingleShot(true);
  wakeUp.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wakeUp, &QTimer::timeout, [] {});
  wakeUp.start(static_cast<int>(std::min<uint64_t>(ms, INT32_MAX)));
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

int QtEventPump::StartTimer(uint32_t intervalMs, bool repeating, std::function<void()> callback) {
  const uint32_t interval = repeating ? std::max(intervalMs, 1u) : intervalMs;
  const int qtId = context_->startTimer(std::chrono::milliseconds(std::min<uint32_t>(interval, INT32_MAX)));
  if (qtId == 0) return 0;
  const int id = nextId_++;
  timers_.emplace(id, TimerEntry{qtId, repeating, std::make_shared<const std::function<void()>>(std::move(callback))});
  byQtId_.emplace(qtId, id);
  return id;
}

void QtEventPump::Fire(int qtId) {
  const auto found = byQtId_.find(qtId);
  if (found == byQtId_.end()) return;
  const int id = found->second;
  const TimerEntry& entry = timers_.at(id);
  // A single-shot timer is gone before its callback runs, so the callback
  // may start new timers or stop this id harmlessly.
  const auto run = entry.callback;
  if (!entry.repeating) Retire(id);
  if (*run) (*run)();
}

void QtEventPump::StopTimer(int id) { Retire(id); }

void QtEventPump::Retire(int id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  context_->killTimer(it->second.qtId);
  byQtId_.erase(it->second.qtId);
  timers_.erase(it);
}

void QtEventPump::Post(std::function<void()> fn) {
  QMetaObject::invokeMethod(context_.get(), std::move(fn), Qt::QueuedConnection);
}

}  // namespace q905
