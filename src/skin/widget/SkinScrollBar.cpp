/*
 * Paints scroll bars from one process-wide picture and handles their mouse input in place of
 * QScrollBar. Press, move and release all go through Track, which finds the part under the
 * pointer, picks its look and then drags the thumb or makes the first step; a timer calls Repeat
 * for the steps that follow. Painting, hit testing and dragging share the geometry computed from
 * Info, so they agree on where the parts lie. The picture must be loaded before bars are attached.
 */
#include "skin/widget/SkinScrollBar.h"

#include "skin/Picture.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace q905 {

namespace {

std::optional<QImage>& Picture() {
  static std::optional<QImage> picture;
  return picture;
}

constexpr int RepeatMs = 50;

}  // namespace

bool SetScrollBarPicture(const QString& path) {
  // The old picture goes first, so a failed load leaves none rather than the previous one.
  Picture().reset();
  if (!path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) return false;
  const std::optional<RgbBitmap> bitmap = LoadPicture(path);
  // The smallest picture accepted is 8 * 18 = 144 pixels wide and 3 * 18 = 54 high.
  if (!bitmap || bitmap->Width() < 8 * ScrollCell || bitmap->Height() < 3 * ScrollCell) return false;
  // This image only borrows the bitmap's pixels; the conversion below makes the copy that outlives
  // the bitmap.
  const QImage wrapped(bitmap->Bits(), bitmap->Width(), bitmap->Height(), bitmap->Stride(), QImage::Format_RGB888);
  Picture() = wrapped.convertToFormat(QImage::Format_RGB32);
  return true;
}

bool HasScrollBarPicture() { return Picture().has_value(); }

bool AttachSkinScrollBars(QAbstractScrollArea* list) {
  if (!list || !HasScrollBarPicture()) return false;
  // A bar that is already skinned stays, so attaching twice replaces nothing.
  if (!qobject_cast<SkinScrollBar*>(list->verticalScrollBar()))
    list->setVerticalScrollBar(new SkinScrollBar(Qt::Vertical, list));  // the list owns its bars
  if (!qobject_cast<SkinScrollBar*>(list->horizontalScrollBar()))
    list->setHorizontalScrollBar(new SkinScrollBar(Qt::Horizontal, list));
  return true;
}

SkinScrollBar::SkinScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  // Without tracking, moves arrive only while a button is held and the hover look would not follow
  // the pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  repeat_.SetInterval(RepeatMs);
  repeat_.SetOnTimer([this] { Repeat(); });
}

ScrollInfo SkinScrollBar::Info() const {
  ScrollInfo info;
  info.minimum = minimum();
  info.page = pageStep();
  // Qt's maximum is the last value the bar can take, while this one also counts the rest of the
  // last page: a maximum of 90 with a page of 10 gives 99.
  info.maximum = maximum() + std::max(0, pageStep() - 1);
  info.position = value();
  info.trackPosition = sliderPosition();
  return info;
}

ScrollGeometry SkinScrollBar::Geometry() const {
  const bool vertical = orientation() == Qt::Vertical;
  return ComputeScrollGeometry(width(), height(), vertical, vertical ? width() : height(), Info());
}

void SkinScrollBar::paintEvent(QPaintEvent*) {
  if (!Picture()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const ScrollGeometry g = Geometry();
  const int base = g.vertical ? 0 : 4;
  // The parts run first arrow, track, thumb, track, second arrow, and both track parts share a
  // cell. A horizontal bar reads columns 4, 7, 6, 7, 5.
  const int columns[5] = {base + 0, base + 3, base + 2, base + 3, base + 1};
  for (int part = 0; part < 5; ++part) {
    const IntRect& r = g.parts[size_t(part)];
    if (r.IsEmpty()) continue;
    const int row = part == hot_ ? look_ : 0;
    const QRect cell(columns[part] * ScrollCell, row * ScrollCell, ScrollCell, ScrollCell);
    const QRect target(r.left, r.top, r.Width(), r.Height());
    const int length = g.vertical ? target.height() : target.width();
    if (part != PartThumb || length <= 17) {
      painter.drawImage(target, *Picture(), cell);
      continue;
    }
    // A long thumb: its two 4-pixel ends as they are, the middle 10 stretched.
    const auto slice = [&](int from, int size, int to, int toSize) {
      const QRect source = g.vertical ? QRect(cell.left(), cell.top() + from, ScrollCell, size)
                                      : QRect(cell.left() + from, cell.top(), size, ScrollCell);
      const QRect dest = g.vertical ? QRect(target.left(), target.top() + to, target.width(), toSize)
                                    : QRect(target.left() + to, target.top(), toSize, target.height());
      painter.drawImage(dest, *Picture(), source);
    };
    slice(0, 4, 0, 4);
    // A thumb 40 long keeps 4 pixels at each end and stretches the middle 10 to 32.
    slice(4, 10, 4, length - 8);
    slice(14, 4, length - 4, 4);
  }
}

// Handles one mouse event; down is the left button's state and press is true only for a new press,
// which fixes pressed_ until release or leave.
void SkinScrollBar::Track(QPoint point, bool down, bool press) {
  lastPoint_ = point;
  buttonDown_ = down;
  const ScrollGeometry g = Geometry();
  hot_ = ScrollHitTest(g, width(), height(), {point.x(), point.y()});
  if (press) {
    pressed_ = hot_;
    if (pressed_ == PartThumb) {
      dragStartCoordinate_ = g.vertical ? point.y() : point.x();
      dragStartPosition_ = value();
      // Cleared here so that a click on the thumb without a move sets no value on release.
      dragged_ = false;
    }
  }
  if (hot_ == PartNone)
    look_ = 0;
  else if (hot_ != pressed_)
    look_ = down ? 0 : 1;
  else
    look_ = down ? 2 : 1;
  update();
  if (pressed_ == PartNone || !down) return;
  if (pressed_ == PartThumb) {
    if (press) return;
    // The position is worked out from where the drag began, not from the last move, so rounding
    // does not add up.
    const int position = ThumbDragPosition(g, Info(), width(), height(), dragStartPosition_, dragStartCoordinate_,
                                           {point.x(), point.y()});
    dragged_ = true;
    setSliderPosition(position);
    return;
  }
  if (look_ == 2 && press) {
    StepPressedPart();
    repeat_.Stop();
    repeat_.Start();
  }
}

void SkinScrollBar::StepPressedPart() {
  int step = 0;
  switch (pressed_) {
    case PartFirstArrow: step = -singleStep(); break;
    case PartPageBefore: step = -pageStep(); break;
    case PartPageAfter: step = pageStep(); break;
    case PartSecondArrow: step = singleStep(); break;
    default: return;
  }
  // Steps stop at the ends: from 95 with a page of 10 and a maximum of 100 the target is 100.
  const int target = std::clamp(value() + step, minimum(), maximum());
  if (target != value()) setValue(target);
}

void SkinScrollBar::Repeat() {
  repeat_.Stop();
  if (!buttonDown_ || pressed_ == PartNone || pressed_ == PartThumb) return;
  // The thumb moves between ticks, so the resting pointer is tested again. Once the thumb reaches
  // it the part no longer matches and stepping pauses, but the timer goes on and steps resume if
  // the pointer returns to the pressed part.
  hot_ = ScrollHitTest(Geometry(), width(), height(), {lastPoint_.x(), lastPoint_.y()});
  look_ = hot_ == pressed_ ? 2 : 0;
  if (look_ == 2) StepPressedPart();
  update();
  repeat_.Start();
}

void SkinScrollBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setSliderDown(false);
  Track(event->position().toPoint(), true, true);
}

void SkinScrollBar::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void SkinScrollBar::mouseMoveEvent(QMouseEvent* event) {
  Track(event->position().toPoint(), event->buttons() & Qt::LeftButton, false);
}

void SkinScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  repeat_.Stop();
  // With the slider's tracking off, value() lags behind the drag, so the release commits the last
  // position.
  if (pressed_ == PartThumb && dragged_) setValue(sliderPosition());
  triggerAction(SliderNoAction);
  // Cleared before Track, which then only refreshes the hover look and returns.
  pressed_ = PartNone;
  Track(event->position().toPoint(), false, false);
}

void SkinScrollBar::leaveEvent(QEvent*) {
  hot_ = PartNone;
  // A repeat still running ends at its next tick, as Repeat does not restart the timer without a
  // pressed part.
  pressed_ = PartNone;
  look_ = 0;
  update();
}

}  // namespace q905
