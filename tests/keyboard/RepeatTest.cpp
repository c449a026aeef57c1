/*
 * Checks how a profile's key repeat pair reaches the system settings and the model's configuration
 * file. The tests put values into a profile or hand them straight to the model, then look at what
 * arrived in an in-memory settings object. The fixture installs that object before a test body
 * runs and resets it afterwards. The shell's open and compatible flags decide whether an unforced
 * write goes through.
 */
#include "KeyboardFixture.h"
#include "device/Q905Device.h"
#include "sys/Ini.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

class RepeatTest : public test::KeyboardTest {
 protected:
  RepeatTest() { Installed<RepeatSettings>::Install(system); }
  ~RepeatTest() override { Installed<RepeatSettings>::Reset(); }
  MemoryRepeatSettings system;
};

TEST_F(RepeatTest, ApplyingAProfileCommitsAndWritesItsPair) {
  model.Profile(1).repeatDelay.Set(2);
  model.Profile(1).repeatSpeed.Set(10);
  shell.open = true;
  model.ApplyRepeatSettings(1);
  EXPECT_EQ(model.CommittedDelay(), 2);
  EXPECT_EQ(model.CommittedSpeed(), 10);
  EXPECT_EQ(system.delay, 2);
  EXPECT_EQ(system.speed, 10);
  // Stored for the next start, which re-applies it.
  const QString ini = ModelConfigFile();
  EXPECT_EQ(ReadIniInteger(ini, "Setting", "RepeatDelay", -1), 2);
  EXPECT_EQ(ReadIniInteger(ini, "Setting", "RepeatSpeed", -1), 10);

  // Zeroing the system values makes sure that the 2 and 10 below come from the re-apply, which
  // works with the shell closed.
  system.delay = 0;
  system.speed = 0;
  shell.open = false;
  EXPECT_TRUE(model.ReapplyStoredRepeat());
  EXPECT_EQ(system.delay, 2);
  EXPECT_EQ(system.speed, 10);
}

TEST_F(RepeatTest, NothingIsWrittenWithoutAnOpenCompatibleKeyboard) {
  model.Profile(0).repeatDelay.Set(3);
  model.ApplyRepeatSettings(0);
  EXPECT_EQ(model.CommittedDelay(), 3);  // committed all the same
  EXPECT_EQ(system.writes, 0);
  shell.open = true;
  shell.compatible = false;
  model.ApplyRepeatSettings(0);
  EXPECT_EQ(system.writes, 0);
  model.SetWindowsRepeat(RepeatValue::Delay, 3, false, true);  // forced
  EXPECT_EQ(system.delay, 3);
  EXPECT_FALSE(model.ReapplyStoredRepeat());  // nothing stored yet
}

TEST_F(RepeatTest, EqualUnreadableOrOutOfRangeValuesAreNotWritten) {
  shell.open = true;
  model.SetWindowsRepeat(RepeatValue::Speed, 31, false, false);  // already 31
  EXPECT_EQ(system.writes, 0);
  // One past the top speed of 31; the delay after it is one below the lowest, 0.
  model.SetWindowsRepeat(RepeatValue::Speed, 32, false, false);
  model.SetWindowsRepeat(RepeatValue::Delay, -1, false, false);
  EXPECT_EQ(system.writes, 0);
  system.readable = false;
  // The same call writes once reading works again, so it is the unreadable current value that
  // holds it back here.
  model.SetWindowsRepeat(RepeatValue::Delay, 0, false, false);
  EXPECT_EQ(system.writes, 0);
  system.readable = true;
  model.SetWindowsRepeat(RepeatValue::Delay, 0, false, false);
  EXPECT_EQ(system.writes, 1);
  EXPECT_EQ(system.delay, 0);
}

}  // namespace
}  // namespace q905
