#pragma once
// The production event pump: waits block in the Qt event loop until an
// event arrives or the wait's bound passes, so a long wait costs no CPU.

#include "sys/EventPump.h"
#include "sys/WakeUpTimer.h"

#include <QObject>

#include <map>
#include <memory>
#include <vector>

class QTimer;

namespace q905 {

class QtEventPump : public EventPump {
 public:
  QtEventPump();
  ~QtEventPump() override;

  uint32_t TickCount() const override;
  uint64_t MicroTicks() const override;
  void PumpMessages(uint32_t maxBlockMs) override { PumpMessagesMicro(uint64_t{maxBlockMs} * 1000); }
  void PumpMessagesMicro(uint64_t maxBlockUs) override;
  bool Terminating() const override { return terminating_; }
  void SetTerminating(bool terminating) override { terminating_ = terminating; }
  int StartTimer(uint32_t intervalMs, bool repeating, std::function<void()> callback) override;
  void StopTimer(int id) override;
  void Post(std::function<void()> fn) override;

 private:
  void Retire(int id);
  void DropRetired();
  // Blocks in a QTimer-bounded pass; for when the wake-up timer is not available.
  void PumpWithQtTimer(uint64_t maxBlockUs);

  bool terminating_ = false;
  int nextId_ = 1;
  std::map<int, std::unique_ptr<QTimer>> timers_;
  std::vector<std::unique_ptr<QTimer>> retired_;
  int callbackDepth_ = 0;
  WakeUpTimer wakeUp_;
  // The deadline of the innermost blocking pass; 0 outside any.
  uint64_t wakeUpDeadline_ = 0;
  // Receives posted calls, so they die with the pump.
  std::unique_ptr<QObject> context_;
};

}  // namespace q905
