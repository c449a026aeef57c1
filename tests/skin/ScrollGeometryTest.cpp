// The skinned scroll bar's parts, hit test and thumb drag with its snap-back.

#include "skin/ScrollGeometry.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

// A vertical bar 18 wide and 218 high: arrows of 18, a track of 182.
// Lines 0..99 with a page of 10: the thumb is MulDiv(182, 10, 100) = 18 long.
ScrollInfo Lines(int position) { return {0, 99, 10, position, position}; }

TEST(ScrollGeometry, PartsFollowTheScrollInformation) {
  const ScrollGeometry top = ComputeScrollGeometry(18, 218, true, 18, Lines(0));
  EXPECT_EQ(top.thumbLength, 18);
  EXPECT_EQ(top.parts[PartThumb], (IntRect{0, 18, 18, 36}));
  EXPECT_TRUE(top.parts[PartPageBefore].IsEmpty());
  const ScrollGeometry end = ComputeScrollGeometry(18, 218, true, 18, Lines(90));
  EXPECT_EQ(end.parts[PartThumb], (IntRect{0, 182, 18, 200}));  // 18 + MulDiv(90, 164, 90)
  EXPECT_TRUE(end.parts[PartPageAfter].IsEmpty());
  const ScrollGeometry none = ComputeScrollGeometry(18, 218, true, 18, {0, 0, 0, 0, 0});
  EXPECT_EQ(none.parts[PartThumb], (IntRect{0, 18, 18, 200}));  // without range the thumb fills the track
  const ScrollGeometry horizontal = ComputeScrollGeometry(218, 18, false, 18, Lines(0));
  EXPECT_EQ(horizontal.parts[PartSecondArrow], (IntRect{200, 0, 218, 18}));
}

TEST(ScrollGeometry, HitTest) {
  const ScrollGeometry g = ComputeScrollGeometry(18, 218, true, 18, Lines(45));  // thumb at 18 + 82 = 100
  const struct {
    IntPoint point;
    ScrollPart part;
  } cases[] = {
      {{5, 0}, PartFirstArrow},    {{5, 17}, PartFirstArrow}, {{5, 18}, PartPageBefore}, {{5, 99}, PartPageBefore},
      {{5, 100}, PartThumb},       {{5, 117}, PartThumb},     {{5, 118}, PartPageAfter}, {{5, 200}, PartSecondArrow},
      {{5, 217}, PartSecondArrow}, {{5, 218}, PartNone},      {{-1, 50}, PartNone},      {{18, 50}, PartNone},
  };
  for (const auto& c : cases) EXPECT_EQ(ScrollHitTest(g, 18, 218, c.point), c.part) << c.point.x << "," << c.point.y;
}

TEST(ScrollGeometry, ThumbDragFollowsThePointerNearTheBarAndSnapsBackFarFromIt) {
  const ScrollInfo info = Lines(0);
  const ScrollGeometry g = ComputeScrollGeometry(18, 218, true, 18, info);
  // The free track is 164 pixels for 90 positions; the drag started at y 20, position 0.
  const struct {
    IntPoint pointer;
    int position;
  } cases[] = {
      {{9, 20}, 0},      {{9, 102}, 45},   {{9, 184}, 90},   {{9, 400}, 0},    // 400: more than 30 below
      {{9, 247}, 90},    {{9, 248}, 0},    {{137, 102}, 45}, {{138, 102}, 0},  // 120 sideways, then beyond
      {{-120, 102}, 45}, {{-121, 102}, 0}, {{9, -30}, 0},    {{9, -31}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ThumbDragPosition(g, info, 18, 218, 0, 20, c.pointer), c.position) << c.pointer.x << "," << c.pointer.y;
  // From the middle, dragging far up stops at the minimum, coming far away snaps back to the middle.
  EXPECT_EQ(ThumbDragPosition(g, info, 18, 218, 45, 100, {9, -20}), 0);
  EXPECT_EQ(ThumbDragPosition(g, info, 18, 218, 45, 100, {300, -20}), 45);
}

TEST(ScrollGeometry, MulDivRoundsToTheNearest) {
  EXPECT_EQ(MulDiv(10, 1, 4), 3);
  EXPECT_EQ(MulDiv(-10, 1, 4), -3);
  EXPECT_EQ(MulDiv(7, 1, 2), 4);
  EXPECT_EQ(MulDiv(5, 5, 0), -1);
}

}  // namespace
}  // namespace q905
