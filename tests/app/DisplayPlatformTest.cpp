// The Qt platform q905 asks for, from the session's display variables.

#include "app/DisplayPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace q905 {
namespace {

TEST(DisplayPlatform, ChoiceByEnvironment) {
  struct Case {
    const char* qpa;
    const char* wayland;
    const char* display;
    const char* platform;  // what QT_QPA_PLATFORM is set to; "" leaves it
    bool traced;
    bool fails;
  };
  const Case cases[] = {
      {"", "", ":0", "xcb", false, false},              // plain X11 session
      {"", "wayland-0", ":0", "xcb", true, false},      // Wayland with XWayland
      {"", "wayland-0", "", "", false, true},           // Wayland without XWayland
      {"", "", "", "", false, true},                    // no display at all
      {"wayland", "wayland-0", ":0", "", true, false},  // the user's choice holds
      {"offscreen", "", "", "", true, false},
  };
  for (const Case& c : cases) {
    const DisplayChoice choice = ChooseDisplayPlatform(c.qpa, c.wayland, c.display);
    const std::string where = std::string(c.qpa) + "|" + c.wayland + "|" + c.display;
    EXPECT_EQ(choice.platform.toStdString(), c.platform) << where;
    EXPECT_EQ(!choice.trace.isEmpty(), c.traced) << where;
    EXPECT_EQ(choice.error.isEmpty(), !c.fails) << where;
    if (c.fails) {
      EXPECT_EQ(choice.error.toStdString(), "q905 needs an X11 display; under Wayland it runs through XWayland");
    }
  }
}

// The chosen platform reaches Qt on the command line; the environment that
// launched programs inherit is left as the user's session had it.
TEST(DisplayPlatform, ThePlatformGoesToQtAsAnArgumentNotIntoTheEnvironment) {
  char program[] = "q905";
  char word[] = "Hide";
  char* argv[] = {program, word, nullptr};
  const QByteArray before = qgetenv("QT_QPA_PLATFORM");
  QtArguments chosen(2, argv, QStringLiteral("xcb"));
  ASSERT_EQ(chosen.Count(), 4);
  const std::vector<std::string> words(chosen.Values(), chosen.Values() + chosen.Count());
  EXPECT_EQ(words, (std::vector<std::string>{"q905", "-platform", "xcb", "Hide"}));
  EXPECT_EQ(chosen.Values()[4], nullptr);
  EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), before);

  QtArguments unchanged(2, argv, QString());
  ASSERT_EQ(unchanged.Count(), 2);
  EXPECT_EQ(unchanged.Values()[0], program);
  EXPECT_EQ(unchanged.Values()[1], word);
}

}  // namespace
}  // namespace q905
