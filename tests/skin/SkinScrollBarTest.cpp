// Skinned scroll bars on a list: the picture's rules, arrow steps with the
// 50 ms repeat, and the thumb drag.

#include "skin/widget/SkinScrollBar.h"
#include "sys/VirtualClock.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace q905 {
namespace {

// A list with skinned scroll bars is driven by mouse events while a virtual clock supplies the
// repeat time, so no test waits out the 50 ms. Picture writes plain grey bitmaps of a chosen size,
// enough because the tests check sizes, positions and state rather than drawing. The scroll bar
// picture is shared by the whole program: it must be set before bars are attached, and each test
// clears it again.
QString Picture(const QTemporaryDir& dir, const char* name, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGray);
  const QString path = dir.filePath(QString::fromLatin1(name));
  EXPECT_TRUE(image.save(path, "BMP"));
  return path;
}

class SkinScrollBars : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetScrollBarPicture(Picture(dir, "ScrollBar.bmp", 144, 54)));
    // 200 rows cannot fit in a height of 236, so the bar has a range to scroll.
    for (int i = 0; i < 200; ++i) list.addItem(QStringLiteral("line %1").arg(i));
    list.resize(200, 236);
    ASSERT_TRUE(AttachSkinScrollBars(&list));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    bar = qobject_cast<SkinScrollBar*>(list.verticalScrollBar());
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override { SetScrollBarPicture(QString()); }
  // The pump is built on the clock, so the clock must be declared first and thereby outlive it.
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  QTemporaryDir dir;
  QListWidget list;
  SkinScrollBar* bar = nullptr;
};

TEST(ScrollBarPicture, IsRefusedWhenSmallOrNotABitmapAndListsKeepTheirBars) {
  QTemporaryDir dir;
  // 144 x 54 is the smallest size accepted, so one pixel less either way is refused.
  EXPECT_FALSE(SetScrollBarPicture(Picture(dir, "small.bmp", 143, 54)));
  EXPECT_FALSE(SetScrollBarPicture(Picture(dir, "low.bmp", 144, 53)));
  EXPECT_FALSE(SetScrollBarPicture(dir.filePath("missing.bmp")));
  const QString png = dir.filePath("bar.png");
  ASSERT_TRUE(QImage(144, 54, QImage::Format_RGB32).save(png, "PNG"));
  EXPECT_FALSE(SetScrollBarPicture(png));
  QListWidget list;
  // None of the refused files became the current picture, so there is nothing to attach with.
  EXPECT_FALSE(AttachSkinScrollBars(&list));
  EXPECT_EQ(qobject_cast<SkinScrollBar*>(list.verticalScrollBar()), nullptr);
  EXPECT_TRUE(SetScrollBarPicture(Picture(dir, "BIG.BMP", 200, 60)));
  SetScrollBarPicture(QString());
}

TEST_F(SkinScrollBars, HoldingAnArrowStepsOnceThenEvery50Ms) {
  ASSERT_GT(bar->maximum(), 0);
  // Two pixels above the bottom edge lies inside the second arrow.
  const QPoint down(bar->width() / 2, bar->height() - 2);
  QTest::mousePress(bar, Qt::LeftButton, {}, down);
  EXPECT_EQ(bar->value(), 1);
  EXPECT_EQ(bar->PressedPart(), PartSecondArrow);
  EXPECT_EQ(bar->Look(), 2);
  EXPECT_TRUE(bar->Repeating());
  clock.Advance(49);
  EXPECT_EQ(bar->value(), 1);
  clock.Advance(1);
  EXPECT_EQ(bar->value(), 2);
  // Steps fall due 100 and 150 ms after the press, taking the value from 2 to 4.
  clock.Advance(100);
  EXPECT_EQ(bar->value(), 4);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, down);
  EXPECT_FALSE(bar->Repeating());
  clock.Advance(200);
  EXPECT_EQ(bar->value(), 4);
  EXPECT_EQ(bar->PressedPart(), PartNone);
}

TEST_F(SkinScrollBars, DraggingTheThumbScrollsAndFarAwayItSnapsBack) {
  const ScrollGeometry g = bar->Geometry();
  const QPoint thumb(bar->width() / 2, g.parts[PartThumb].top + 2);
  QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
  QTest::mouseMove(bar, thumb + QPoint(0, 40));
  const int moved = bar->sliderPosition();
  EXPECT_GT(moved, 0);
  // 200 pixels sideways is too far from the bar, so the slider returns to where the press found
  // it, here 0. The drag itself goes on.
  QTest::mouseMove(bar, thumb + QPoint(200, 40));
  EXPECT_EQ(bar->sliderPosition(), 0);
  // Coming back gives the same position as before, since it follows from where the pointer is, not
  // from the sum of its moves.
  QTest::mouseMove(bar, thumb + QPoint(0, 40));
  EXPECT_EQ(bar->sliderPosition(), moved);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(0, 40));
  EXPECT_EQ(bar->value(), moved);
}

}  // namespace
}  // namespace q905
