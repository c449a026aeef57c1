// gtest comes before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "XvfbServer.h"
#include "platform/XkbRepeat.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace q905 {
namespace {

TEST(XkbRepeat, ConversionsRoundTripEveryValue) {
  EXPECT_EQ(RepeatDelayMs(0), 250);
  EXPECT_EQ(RepeatDelayMs(3), 1000);
  EXPECT_EQ(RepeatIntervalMs(0), 400);  // 2.5 per second
  EXPECT_EQ(RepeatIntervalMs(31), 33);  // 30 per second
  for (int d = 0; d <= 3; ++d) EXPECT_EQ(NearestRepeatDelay(RepeatDelayMs(d)), d);
  for (int s = 0; s <= 31; ++s) EXPECT_EQ(NearestRepeatSpeed(RepeatIntervalMs(s)), s) << s;
  // Values another program set map to the nearest step.
  EXPECT_EQ(NearestRepeatDelay(660), 2);
  EXPECT_EQ(NearestRepeatDelay(5000), 3);
  EXPECT_EQ(NearestRepeatDelay(1), 0);
  EXPECT_EQ(NearestRepeatSpeed(25), 31);
  EXPECT_EQ(NearestRepeatSpeed(1000), 0);
  EXPECT_EQ(NearestRepeatSpeed(100), 8);  // 104 ms is the closest step
}

TEST(XkbRepeat, WithoutADisplayNothingHappens) {
  XkbRepeatSettings settings(":9999");
  EXPECT_FALSE(settings.Read(RepeatValue::Delay).has_value());
  EXPECT_FALSE(settings.Write(RepeatValue::Speed, 10));
}

TEST(XkbRepeat, SetsTheServersRepeatRate) {
  test::XvfbServer server;
  if (!server.Running()) GTEST_SKIP() << "no Xvfb";
  const QByteArray name = server.Display().toLatin1();
  XkbRepeatSettings settings(name);

  ASSERT_TRUE(settings.Write(RepeatValue::Delay, 2));
  ASSERT_TRUE(settings.Write(RepeatValue::Speed, 20));
  EXPECT_EQ(settings.Read(RepeatValue::Delay), 2);
  EXPECT_EQ(settings.Read(RepeatValue::Speed), 20);
  EXPECT_FALSE(settings.Write(RepeatValue::Delay, 4));
  EXPECT_FALSE(settings.Write(RepeatValue::Speed, -1));

  // Another client sees the milliseconds.
  Display* display = XOpenDisplay(name.constData());
  ASSERT_NE(display, nullptr);
  unsigned delay = 0, interval = 0;
  ASSERT_TRUE(XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval));
  EXPECT_EQ(delay, 750u);
  EXPECT_EQ(interval, unsigned(RepeatIntervalMs(20)));
  XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 480, 70);
  XSync(display, False);
  XCloseDisplay(display);
  EXPECT_EQ(settings.Read(RepeatValue::Delay), 1);   // 500 ms is nearest
  EXPECT_EQ(settings.Read(RepeatValue::Speed), 13);  // 71 ms is nearest
}

}  // namespace
}  // namespace q905
