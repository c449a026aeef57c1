// Popup menus in the skin's colours, their item heights, and the
// popup-menu-active flag that follows open menus.

#include "skin/widget/SkinMenuStyle.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace q905 {
namespace {

// Menus are drawn into images whose pixels and item rectangles are checked against the colours of
// a SkinMenuLook, and the open-menu state is followed through a popup and a hide. Look colours
// hold red in the lowest byte, so Rgb swaps them into Qt's order: 0x0000FF becomes pure red. The
// fixture sets up the menus before each of its tests, and expected colours come from the look
// passed to that setup.
QRgb Rgb(uint32_t c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

TEST(SkinMenuItemHeight, SeparatorsAreEightAndItemsFitTwiceTheirText) {
  // With a style height of 10, text of 5 still gets 18, and text of 12 gets 28, four more than
  // twice the text. A style height of 40 is kept when the text needs less.
  const struct {
    bool separator;
    int styleHeight, textHeight, height;
  } cases[] = {{true, 22, 15, 8}, {false, 10, 5, 18}, {false, 10, 12, 28}, {false, 40, 5, 40}};
  for (const auto& c : cases)
    EXPECT_EQ(SkinMenuItemHeight(c.separator, c.styleHeight, c.textHeight), c.height)
        << c.separator << " " << c.styleHeight << " " << c.textHeight;
}

class SkinMenus : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetupSkinMenus(look)); }
  // A callback may capture a test's locals by reference, as the one filling states does, so it
  // must not stay set for later tests.
  void TearDown() override { SetMenuStateCallback({}); }
  SkinMenuLook look;
};

TEST_F(SkinMenus, AMenuIsFramedAndFilledAndItsSeparatorIsOneLine) {
  QMenu menu;
  menu.addAction(QStringLiteral("One"));
  QAction* separator = menu.addSeparator();
  menu.addAction(QStringLiteral("Two"))->setEnabled(false);
  menu.addMenu(QStringLiteral("More"))->addAction(QStringLiteral("Three"));
  menu.adjustSize();
  // RGB32 pixels read back with alpha 0xFF, as qRgb produces, so whole values can be compared.
  const QImage face = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(face.pixel(0, 0), Rgb(look.frame));
  EXPECT_EQ(face.pixel(1, 1), Rgb(look.background));
  const QRect line = menu.actionGeometry(separator);
  EXPECT_EQ(line.height(), 8);
  // In the 8 pixel row the line sits at offset 4, while offset 1 must still be background.
  EXPECT_EQ(face.pixel(line.center().x(), line.top() + line.height() / 2), Rgb(look.frame));
  EXPECT_EQ(face.pixel(line.center().x(), line.top() + 1), Rgb(look.background));
  for (QAction* action : menu.actions())
    if (!action->isSeparator()) EXPECT_GE(menu.actionGeometry(action).height(), 18);
}

TEST_F(SkinMenus, TheDefaultItemIsMarkedAndKeepsTheOthersWeight) {
  QMenu menu;
  QAction* first = menu.addAction(QStringLiteral("Configuration"));
  QAction* second = menu.addAction(QStringLiteral("Exit"));
  menu.setDefaultAction(first);
  menu.adjustSize();
  const QImage face = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const auto markPixel = [&](QAction* action) {
    const QRect r = menu.actionGeometry(action);
    // The mark is sampled 11 pixels in, left of the text area, which is counted from 22.
    return face.pixel(r.left() + 11, r.top() + r.height() / 2);
  };
  EXPECT_EQ(markPixel(first), Rgb(look.highlightText));
  EXPECT_EQ(markPixel(second), Rgb(look.background));
  // The same weight: the default item's text is no wider than drawn regular.
  int defaultInk = 0, regularInk = 0;
  for (auto [action, ink] : {std::pair{first, &defaultInk}, std::pair{second, &regularInk}}) {
    const QRect r = menu.actionGeometry(action).adjusted(22, 0, 0, 0);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (face.pixel(x, y) != Rgb(look.background)) ++*ink;
  }
  // The same caption without a default item gives the regular pixel count; bold strokes would
  // cover more pixels.
  QMenu plain;
  plain.addAction(QStringLiteral("Configuration"));
  plain.adjustSize();
  const QImage plainFace = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int plainInk = 0;
  const QRect p = plain.actionGeometry(plain.actions().first()).adjusted(22, 0, 0, 0);
  for (int y = p.top(); y <= p.bottom(); ++y)
    for (int x = p.left(); x <= p.right(); ++x)
      if (plainFace.pixel(x, y) != Rgb(look.background)) ++plainInk;
  EXPECT_EQ(defaultInk, plainInk);
  EXPECT_GT(regularInk, 0);
}

TEST_F(SkinMenus, TheOpenCountAndTheCallbackFollowOpenMenus) {
  std::vector<bool> states;
  SetMenuStateCallback([&](bool open) { states.push_back(open); });
  QMenu menu;
  menu.addAction(QStringLiteral("One"));
  menu.popup(QPoint(10, 10));
  QApplication::processEvents();
  EXPECT_TRUE(AnyMenuOpen());
  menu.hide();
  QApplication::processEvents();
  EXPECT_FALSE(AnyMenuOpen());
  // Comparing the whole list also catches a state reported twice.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace q905
