// The balloon hint points its tail at the given spot, above or below it, and
// goes away when cancelled or when its time is up.

#include "controls/BalloonHint.h"
#include "sys/VirtualClock.h"

#include <QTest>

#include <gtest/gtest.h>

namespace q905 {
namespace {

TEST(BalloonHintTest, PointsAtTheSpotAboveOrBelow) {
  QWidget anchor;
  anchor.setGeometry(200, 300, 100, 50);
  anchor.show();
  BalloonHint hint;
  hint.ActivateHint(&anchor, QPoint(40, 10), "Header");
  EXPECT_TRUE(hint.IsShowing());
  const QPoint tip = anchor.mapToGlobal(QPoint(40, 10));
  EXPECT_EQ(hint.TipPoint(), tip);
  // Right-up: the whole balloon lies above the point and starts left of it.
  EXPECT_EQ(hint.geometry().bottom(), tip.y());
  EXPECT_LT(hint.geometry().left(), tip.x());
  EXPECT_GT(hint.geometry().right(), tip.x());
  // Cut to the callout: the corners beside the tail are not part of the window.
  const QRegion mask = hint.mask();
  ASSERT_FALSE(mask.isEmpty());
  EXPECT_FALSE(mask.contains(QPoint(hint.width() - 1, hint.height() - 1)));
  EXPECT_FALSE(mask.contains(QPoint(0, hint.height() - 1)));
  EXPECT_TRUE(mask.contains(QPoint(hint.width() / 2, hint.height() / 3)));

  hint.ActivateHint(&anchor, QPoint(40, 10), "Header", {}, BalloonHint::Position::RightDown);
  EXPECT_EQ(hint.geometry().top(), tip.y());
  const QPixmap shot = hint.grab();
  EXPECT_FALSE(shot.isNull());

  hint.CancelHint();
  EXPECT_FALSE(hint.IsShowing());
}

TEST(BalloonHintTest, VisibleTime) {
  VirtualClock clock;
  ScopedInstall<EventPump> pump(clock);
  BalloonHint hint;
  hint.ActivateHint(nullptr, QPoint(10, 10), "Timed", {}, BalloonHint::Position::RightUp, 500);
  clock.Advance(499);
  EXPECT_TRUE(hint.IsShowing());
  clock.Advance(1);
  EXPECT_FALSE(hint.IsShowing());
  hint.ActivateHint(nullptr, QPoint(10, 10), "Stays");
  clock.Advance(10000);
  EXPECT_TRUE(hint.IsShowing());
}

}  // namespace
}  // namespace q905
