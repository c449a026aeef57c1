/*
 * Lays a scroll bar out along one axis, finds the part under a point, and turns a thumb drag back
 * into a scroll position. The layout comes first; the hit test and the drag read it and need the
 * width and height it was made with. Layout and drag scale by the same two lengths, the free track
 * and the span of positions, in opposite directions.
 */
#include "skin/ScrollGeometry.h"

#include <algorithm>
#include <cstdint>

namespace q905 {

// The 64-bit product cannot overflow. Rounding works on the magnitude and the sign is put back
// last, so halves go away from zero: for -5 * 1 / 2, (5 + 1) / 2 = 3 gives -3.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t product = int64_t(a) * b;
  const int64_t half = (c < 0 ? -int64_t(c) : int64_t(c)) / 2;
  const bool negative = (product < 0) != (c < 0);
  const int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -int64_t(c) : int64_t(c));
  return int(negative ? -magnitude : magnitude);
}

ScrollGeometry ComputeScrollGeometry(int width, int height, bool vertical, int arrowSize, const ScrollInfo& info) {
  ScrollGeometry g;
  g.vertical = vertical;
  const int length = vertical ? height : width;
  // At most half the length each, so the arrows never overlap: a bar of 25 with arrowSize 16 gets
  // arrows of 12 and a track of 1.
  const int arrow = std::clamp(arrowSize, 0, std::max(0, length / 2));
  g.trackStart = arrow;
  g.trackLength = std::max(0, length - 2 * arrow);
  const int range = info.maximum - info.minimum + 1;
  int thumbStart = g.trackStart;
  g.thumbLength = g.trackLength;
  if (info.maximum > info.minimum && range > 0) {
    g.thumbLength = std::clamp(MulDiv(g.trackLength, info.page, range), 0, g.trackLength);
    const int span = info.maximum - info.page - info.minimum + 1;
    if (span > 0)
      thumbStart =
          g.trackStart + std::clamp(MulDiv(info.trackPosition - info.minimum, g.trackLength - g.thumbLength, span), 0,
                                    g.trackLength - g.thumbLength);
  }
  const auto along = [&](int from, int to) -> IntRect {
    return vertical ? IntRect{0, from, width, to} : IntRect{from, 0, to, height};
  };
  g.parts[PartFirstArrow] = along(0, arrow);
  g.parts[PartSecondArrow] = along(length - arrow, length);
  g.parts[PartPageBefore] = along(g.trackStart, thumbStart);
  g.parts[PartThumb] = along(thumbStart, thumbStart + g.thumbLength);
  g.parts[PartPageAfter] = along(thumbStart + g.thumbLength, g.trackStart + g.trackLength);
  return g;
}

ScrollPart ScrollHitTest(const ScrollGeometry& g, int width, int height, IntPoint p) {
  if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return PartNone;
  for (ScrollPart part : {PartFirstArrow, PartSecondArrow, PartPageBefore, PartPageAfter})
    if (g.parts[part].Contains(p.x, p.y)) return part;
  return PartThumb;
}

int ThumbDragPosition(const ScrollGeometry& g, const ScrollInfo& info, int width, int height, int startPosition,
                      int startCoordinate, IntPoint pointer) {
  const bool near = pointer.x >= -ThumbDragSlackX && pointer.x < width + ThumbDragSlackX &&
                    pointer.y >= -ThumbDragSlackY && pointer.y < height + ThumbDragSlackY;
  if (!near) return startPosition;
  const int travel = (g.vertical ? pointer.y : pointer.x) - startCoordinate;
  const int free = g.trackLength - g.thumbLength;
  // A thumb that fills the track has no room to travel, so the drag moves nothing.
  const int moved = free > 0 ? MulDiv(travel, info.maximum - info.page - info.minimum + 1, free) : 0;
  // A page longer than the range would put the end below minimum, and std::clamp needs its bounds
  // in order: 0..9 with page 20 gives -10, raised to 0.
  const int last = std::max(info.minimum, info.maximum - info.page + 1);
  return std::clamp(startPosition + moved, info.minimum, last);
}

}  // namespace q905
