#pragma once
// The parts of a skinned scroll bar, where the pointer is on it, and where a
// dragged thumb puts the scroll position. Positions follow the list's own
// scroll information: minimum, maximum, page, position, track position.

#include "skin/SkinItem.h"

#include <array>

namespace q905 {

enum ScrollPart {
  PartFirstArrow = 0,
  PartPageBefore = 1,
  PartThumb = 2,
  PartPageAfter = 3,
  PartSecondArrow = 4,
  PartNone = 5
};

struct ScrollInfo {
  int minimum = 0;
  int maximum = 0;  // the last line; a full page ends at maximum - page + 1
  int page = 0;
  int position = 0;
  int trackPosition = 0;
};

struct ScrollGeometry {
  bool vertical = true;
  std::array<IntRect, 5> parts{};  // by ScrollPart
  int trackStart = 0;
  int trackLength = 0;
  int thumbLength = 0;
};

// Windows' MulDiv: a * b / c rounded to the nearest, -1 when c is 0.
int MulDiv(int a, int b, int c);

// Arrows are squares of arrowSize at both ends; the thumb lies on the track
// between them.
ScrollGeometry ComputeScrollGeometry(int width, int height, bool vertical, int arrowSize, const ScrollInfo& info);
// PartNone outside the bar; the arrows and page areas first, the rest is the thumb.
ScrollPart ScrollHitTest(const ScrollGeometry& geometry, int width, int height, IntPoint point);

// How far the pointer may leave the bar during a thumb drag before the list
// snaps back: sideways (x) and up and down (y), the same for both bars.
inline constexpr int ThumbDragSlackX = 120;
inline constexpr int ThumbDragSlackY = 30;
// The position a thumb drag gives: start position plus the pointer's travel
// along the bar scaled to the range, kept within minimum .. maximum - page + 1;
// the start position when the pointer is beyond the slack around the bar.
int ThumbDragPosition(const ScrollGeometry& geometry, const ScrollInfo& info, int width, int height, int startPosition,
                      int startCoordinate, IntPoint pointer);

}  // namespace q905
