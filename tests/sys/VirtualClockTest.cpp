#include "sys/EventPump.h"
#include "sys/QtEventPump.h"
#include "sys/VirtualClock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace q905 {
namespace {

TEST(VirtualClock, WaitTakesExactlyItsTime) {
  for (uint32_t start : {1000u, 0xFFFFF000u}) {  // the second start wraps during the wait
    VirtualClock clock(start);
    ScopedInstall<EventPump> scope(clock);
    WaitWithMessages(5000);
    EXPECT_EQ(clock.Elapsed(), 5000u);
    EXPECT_EQ(static_cast<uint32_t>(clock.TickCount() - start), 5000u);
  }
}

TEST(VirtualClock, TimersFireInDueThenStartOrderDuringWaits) {
  VirtualClock clock;
  ScopedInstall<EventPump> scope(clock);
  std::vector<std::string> log;
  const uint32_t t0 = clock.TickCount();
  auto stamp = [&](const char* name) {
    log.push_back(name + std::string("@") + std::to_string(clock.TickCount() - t0));
  };
  clock.StartTimer(50, false, [&] { stamp("a"); });
  clock.StartTimer(20, false, [&] { stamp("b"); });
  const int repeating = clock.StartTimer(20, true, [&] { stamp("r"); });
  clock.StartTimer(50, false, [&] { stamp("c"); });
  WaitWithMessages(60);
  clock.StopTimer(repeating);
  WaitWithMessages(100);
  EXPECT_EQ(log, (std::vector<std::string>{"b@20", "r@20", "r@40", "a@50", "c@50", "r@60"}));
  EXPECT_EQ(clock.ActiveTimers(), 0);
}

TEST(VirtualClock, PostedWorkRunsInsideWaitsAndTerminatingEndsThem) {
  VirtualClock clock;
  ScopedInstall<EventPump> scope(clock);
  int ran = 0;
  Pump().Post([&] {
    ++ran;
    Pump().Post([&] { ++ran; });  // queued for a later pass
  });
  Pump().StartTimer(300, false, [&] { Pump().SetTerminating(true); });
  WaitWithMessages(5000);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(clock.Elapsed(), 300u);
}

TEST(VirtualClock, HandlersMayWaitAndStopThemselves) {
  VirtualClock clock;
  ScopedInstall<EventPump> scope(clock);
  int fired = 0;
  Timer timer(100);
  timer.SetOnTimer([&] {
    ++fired;
    WaitWithMessages(30);  // a nested wait does not re-enter this timer early
    if (fired == 3) timer.Stop();
  });
  timer.Start();
  clock.Advance(1000);
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(timer.Enabled());
}

TEST(Timer, IntervalZeroAndRestart) {
  VirtualClock clock;
  ScopedInstall<EventPump> scope(clock);
  int fired = 0;
  Timer timer(0, [&] { ++fired; });
  timer.Start();
  clock.Advance(1000);
  EXPECT_EQ(fired, 0);  // enabled, but a zero interval never runs

  timer.SetInterval(100);
  clock.Advance(80);
  RestartTimer(timer, false);  // counts anew: next tick 100 ms from here
  clock.Advance(80);
  EXPECT_EQ(fired, 0);
  clock.Advance(20);
  EXPECT_EQ(fired, 1);

  timer.Stop();
  RestartTimer(timer, false);  // a stopped timer stays stopped
  EXPECT_FALSE(timer.Enabled());
  RestartTimer(timer, true);
  EXPECT_TRUE(timer.Enabled());
  clock.Advance(100);
  EXPECT_EQ(fired, 2);
}

// The production pump on the real event loop: posted work and timers run
// while a wait blocks, and the wait lasts at least its time.
TEST(QtEventPump, RunsPostedWorkAndTimersWhileWaiting) {
  QtEventPump pump;
  ScopedInstall<EventPump> scope(pump);
  bool posted = false;
  bool timed = false;
  pump.Post([&] { posted = true; });
  pump.StartTimer(10, false, [&] { timed = true; });
  const uint32_t start = pump.TickCount();
  WaitWithMessages(40);
  EXPECT_GE(pump.TickCount() - start, 40u);
  EXPECT_TRUE(posted);
  EXPECT_TRUE(timed);
}

// Timers on the real loop may end themselves or start the next one from
// their callbacks: a repeating one stopped inside its own callback (which
// keeps running with its captures intact) fires no more, and a single shot
// that starts a timer hands on to it.
TEST(QtEventPump, TimersStopAndStartTimersFromTheirOwnCallbacks) {
  QtEventPump pump;
  ScopedInstall<EventPump> scope(pump);
  int repeats = 0;
  int repeatingId = 0;
  const std::string tag(64, 'x');  // a capture too large to sit inside the function object
  repeatingId = pump.StartTimer(1, true, [&, tag] {
    ++repeats;
    pump.StopTimer(repeatingId);
    EXPECT_EQ(tag.size(), 64u);
  });
  int chained = 0;
  std::function<void()> next = [&] {
    if (++chained < 3) pump.StartTimer(1, false, next);
  };
  pump.StartTimer(1, false, next);
  const int stopped = pump.StartTimer(1, false, [&] { ADD_FAILURE() << "a stopped timer fired"; });
  pump.StopTimer(stopped);
  pump.StopTimer(12345);  // an id that never was
  WaitWithMessages(40);
  EXPECT_EQ(repeats, 1);
  EXPECT_EQ(chained, 3);
}

// Microsecond waits end at their bound, on the wake-up timer, and a wait
// inside a handler of another gives the outer one its bound back.
TEST(QtEventPump, MicrosecondWaitsEndAtTheirBoundAlsoWhenNested) {
  QtEventPump pump;
  ScopedInstall<EventPump> scope(pump);
  auto waitMicro = [&](uint64_t us) {
    const uint64_t start = pump.MicroTicks();
    for (uint64_t elapsed = 0; elapsed < us; elapsed = pump.MicroTicks() - start) pump.PumpMessagesMicro(us - elapsed);
    return pump.MicroTicks() - start;
  };
  uint64_t inner = 0;
  pump.StartTimer(1, false, [&] { inner = waitMicro(1500); });
  EXPECT_GE(waitMicro(6000), 6000u);
  EXPECT_GE(inner, 1500u);
  EXPECT_GE(waitMicro(700), 700u);
}

TEST(VirtualClock, SpentTimeMovesTheClockWithoutRunningAnything) {
  VirtualClock clock;
  ScopedInstall<EventPump> scope(clock);
  bool fired = false;
  clock.StartTimer(1, false, [&] { fired = true; });
  clock.Spend(1600);
  EXPECT_FALSE(fired);
  EXPECT_EQ(clock.MicroTicks(), 1'001'600u);
  EXPECT_EQ(clock.TickCount(), 1001u);
  clock.PumpMessagesMicro(0);
  EXPECT_TRUE(fired);  // overdue, so the next pass runs it
  clock.PumpMessagesMicro(400);
  EXPECT_EQ(clock.MicroTicks(), 1'002'000u);
}

}  // namespace
}  // namespace q905
