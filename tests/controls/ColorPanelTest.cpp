// The colour panel and its bar: axes, reversal, picking, and repainting
// only when what they show changes.

#include "controls/ColorPanel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace q905 {
namespace {

// Drives a colour panel and its bar in one shown window with clicks and program-set colours, then
// checks the resulting colour, the signals and the repaint counters. Both widgets are 256 pixels
// high and the panel is as wide, so one pixel stands for one component value. The bar works on the
// panel's colour, so a click on either is read back from the panel.
class ColorPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(400, 300);
    panel = new ColorPanel(&window);
    panel->setGeometry(0, 0, 256, 256);
    bar = new ColorBar(&window);
    bar->setGeometry(300, 0, 30, 256);
    panel->SetAxes(AxesXZY());
    panel->SetReversed(true, true);
    bar->SetPanel(panel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets the first paints finish, so that a test's repaint baseline is not raised by them later.
    QApplication::processEvents();
  }
  QWidget window;
  ColorPanel* panel = nullptr;
  ColorBar* bar = nullptr;
};

TEST_F(ColorPicker, ReversedXzyAxesPutRedAcrossAndBlueDownFromTheFarEnds) {
  EXPECT_EQ(panel->ValueAtX(0), 255);
  EXPECT_EQ(panel->ValueAtX(255), 0);
  EXPECT_EQ(panel->ValueAtY(0), 255);
  EXPECT_EQ(panel->ValueAtY(255), 0);
  QSignalSpy picked(panel, &ColorPanel::ColourPicked);
  QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(0, 255));  // red 255, blue 0
  ASSERT_EQ(picked.count(), 1);
  // Red sits in the low byte and blue in the high one: x 0 gives red 255, y 255 gives blue 0.
  EXPECT_EQ(panel->Colour(), 0x0000FFu);
  QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(255, 0));  // red 0, blue 255
  EXPECT_EQ(panel->Colour(), 0xFF0000u);
}

TEST_F(ColorPicker, TheBarSetsTheThirdComponentTopDown) {
  panel->SetColour(0x112233);
  EXPECT_EQ(bar->Value(), 0x22);  // green under XZY
  QSignalSpy picked(panel, &ColorPanel::ColourPicked);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(5, 0));
  ASSERT_EQ(picked.count(), 1);
  // The top of the bar means 255, and just the middle byte moves: 0x22 becomes 0xFF while blue
  // 0x11 and red 0x33 stay.
  EXPECT_EQ(panel->Colour(), 0x11FF33u);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(5, 255));
  EXPECT_EQ(panel->Colour(), 0x110033u);
}

TEST_F(ColorPicker, AProgramSetColourIsNoPickAndTheSameColourRepaintsNothing) {
  QSignalSpy picked(panel, &ColorPanel::ColourPicked);
  QSignalSpy changed(panel, &ColorPanel::ColourChanged);
  panel->SetColour(0x00FF00);
  QApplication::processEvents();
  EXPECT_EQ(picked.count(), 0);
  EXPECT_EQ(changed.count(), 1);
  const int panelPaints = panel->Repaints(), barPaints = bar->Repaints();
  panel->SetColour(0x00FF00);
  QApplication::processEvents();
  EXPECT_EQ(panel->Repaints(), panelPaints);
  EXPECT_EQ(bar->Repaints(), barPaints);
  EXPECT_EQ(changed.count(), 1);
  panel->SetColour(0x00FE00);
  QApplication::processEvents();
  EXPECT_GT(panel->Repaints(), panelPaints);
  EXPECT_GT(bar->Repaints(), barPaints);
}

}  // namespace
}  // namespace q905
