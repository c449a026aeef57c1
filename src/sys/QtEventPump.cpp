#include "sys/QtEventPump.h"

#include <QCoreApplication>
#include <QTimer>

#include <ctime>
#include <utility>

namespace q905 {

QtEventPump::QtEventPump() : context_(std::make_unique<QObject>()) {
  if (QCoreApplication* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, context_.get(), [this] { terminating_ = true; });
}

QtEventPump::~QtEventPump() = default;

uint32_t QtEventPump::TickCount() const { return static_cast<uint32_t>(MicroTicks() / 1000); }

uint64_t QtEventPump::MicroTicks() const {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

void QtEventPump::PumpMessagesMicro(uint64_t maxBlockUs) {
  DropRetired();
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
  DropRetired();
  const int id = nextId_++;
  auto timer = std::make_unique<QTimer>();
  timer->setSingleShot(!repeating);
  timer->setInterval(static_cast<int>(std::min<uint32_t>(repeating ? std::max(intervalMs, 1u) : intervalMs, INT32_MAX)));
  QObject::connect(timer.get(), &QTimer::timeout, context_.get(), [this, id, repeating, cb = std::move(callback)] {
    // A single-shot timer is gone before its callback runs, so the callback
    // may start new timers or stop this id harmlessly.
    std::function<void()> run = cb;
    if (!repeating) Retire(id);
    ++callbackDepth_;
    if (run) run();
    --callbackDepth_;
  });
  timer->start();
  timers_.emplace(id, std::move(timer));
  return id;
}

void QtEventPump::StopTimer(int id) {
  Retire(id);
}

void QtEventPump::Retire(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // The timer may be the one whose callback is running now, so it is only
  // destroyed once no timer callback is on the stack.
  it->second->stop();
  retired_.push_back(std::move(it->second));
  timers_.erase(it);
}

void QtEventPump::DropRetired() {
  if (callbackDepth_ == 0) retired_.clear();
}

void QtEventPump::Post(std::function<void()> fn) {
  QMetaObject::invokeMethod(context_.get(), std::move(fn), Qt::QueuedConnection);
}

}  // namespace q905
