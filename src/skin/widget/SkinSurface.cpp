#include "skin/widget/SkinSurface.h"

#include "skin/widget/PixelRows.h"
#include "skin/widget/X11SurfaceWindow.h"

#include <algorithm>
#include <vector>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>

namespace q905 {

SkinSurface::SkinSurface(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

SkinSurface::~SkinSurface() = default;

namespace {

QImage Converted(const RgbBitmap& picture) {
  const QImage wrapped(picture.Bits(), picture.Width(), picture.Height(), picture.Stride(), QImage::Format_RGB888);
  return wrapped.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

void SkinSurface::ShowPicture(const RgbBitmap& picture) {
  live_ = &picture;
  shownSize_ = QSize(picture.Width(), picture.Height());
  bandShown_ = false;
  if (size() != shownSize_) resize(shownSize_);
  const bool wasMapped = PresentsThroughOwnWindow();
  FollowOwnWindow();
  if (wasMapped) ownWindow_->PresentAll(picture);
  // Qt's copy too, for when the own window goes.
  update();
}

void SkinSurface::UpdatePicture(const RgbBitmap& picture, std::span<const IntRect> changed) {
  if (bandShown_ || shownSize_.isEmpty() || shownSize_ != QSize(picture.Width(), picture.Height())) {
    ShowPicture(picture);
    return;
  }
  live_ = &picture;
  // The changed rectangles of one height and top become one band: an LED
  // frame's keys give a band per row of keys, which leaves out the gaps
  // between the rows. Few rectangles, since every one costs the window
  // system a request; too many bands become their bounding rectangle.
  constexpr size_t MaxBands = 16;
  const IntRect bounds{0, 0, picture.Width(), picture.Height()};
  std::vector<IntRect> bands;
  IntRect all;
  for (const IntRect& changedRect : changed) {
    const IntRect r = Intersect(changedRect, bounds);
    if (r.IsEmpty()) continue;
    all = all.IsEmpty() ? r
                        : IntRect{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                                  std::max(all.bottom, r.bottom)};
    const auto band = std::find_if(bands.begin(), bands.end(),
                                   [&](const IntRect& b) { return b.top == r.top && b.bottom == r.bottom; });
    if (band == bands.end()) {
      bands.push_back(r);
    } else {
      band->left = std::min(band->left, r.left);
      band->right = std::max(band->right, r.right);
    }
  }
  if (all.IsEmpty()) return;
  if (bands.size() > MaxBands) bands = {all};
  std::vector<QRect> parts;
  parts.reserve(bands.size());
  for (const IntRect& b : bands) parts.emplace_back(b.left, b.top, b.Width(), b.Height());
  // Qt's copy under the own window is brought up to date when it unmaps.
  if (ownWindow_ && ownWindow_->Mapped() && ownWindow_->Present(picture, parts)) return;
  QRegion repaint;
  repaint.setRects(parts.data(), int(parts.size()));
  update(repaint);
}

void SkinSurface::KeepPicture() {
  if (!live_) return;
  image_ = Converted(*live_);
  live_ = nullptr;
  FollowOwnWindow();
}

void SkinSurface::ForgetPicture() {
  live_ = nullptr;
  image_ = QImage();
  shownSize_ = QSize();
  bandShown_ = false;
  FollowOwnWindow();
}

QImage SkinSurface::Picture() const { return live_ ? Converted(*live_) : image_; }

void SkinSurface::DrawBand(const IntRect& band) {
  KeepPicture();
  if (image_.isNull()) return;
  QPainter painter(&image_);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(band.left, band.top, band.Width(), band.Height()));
  bandShown_ = true;
  FollowOwnWindow();
  update();
}

void SkinSurface::PresentThroughOwnWindow() {
  ownWindowWanted_ = true;
  FollowOwnWindow();
}

bool SkinSurface::PresentsThroughOwnWindow() const { return ownWindow_ && ownWindow_->Mapped(); }

void SkinSurface::FollowOwnWindow() {
  if (!ownWindowWanted_) return;
  if (!isVisible() || !live_ || bandShown_ || size() != shownSize_) {
    if (ownWindow_ && ownWindow_->Mapped()) {
      ownWindow_->Unmap();
      update();
    }
    return;
  }
  if (!ownWindow_ && !ownWindowFailed_) {
    // Making it asks the X server four questions: that waits until the
    // show has sent the main window's map request, not in front of it.
    if (!ownWindowQueued_) {
      ownWindowQueued_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            ownWindowQueued_ = false;
            ownWindow_ = X11SurfaceWindow::Create(*this, [this] {
              if (live_) ownWindow_->PresentAll(*live_);
            });
            ownWindowFailed_ = !ownWindow_;
            FollowOwnWindow();
          },
          Qt::QueuedConnection);
    }
    return;
  }
  if (!ownWindow_) return;
  ownWindow_->Place(QRect(mapTo(window(), QPoint(0, 0)), size()));
  if (ownWindow_->Mapped()) return;
  ownWindow_->Map();
  ownWindow_->PresentAll(*live_);
}

void SkinSurface::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FollowOwnWindow();
}

void SkinSurface::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  FollowOwnWindow();
}

void SkinSurface::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FollowOwnWindow();
}

void SkinSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FollowOwnWindow();
}

bool SkinSurface::PaintStraight(QPainter& painter) {
  // A raster backing store of 32-bit pixels takes the picture's rows
  // converted in place, inside the clip the painter was given: no copy of
  // the whole view in between. Anything else goes through the painter.
  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return false;
  auto* target = static_cast<QImage*>(device);
  if ((target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied) ||
      target->devicePixelRatio() != 1.0 || !target->isDetached())
    return false;
  const QTransform toDevice = painter.deviceTransform();
  const QRegion clip = engine->systemClip();
  if (toDevice.type() > QTransform::TxTranslate || clip.isEmpty()) return false;
  const QPoint shift(qRound(toDevice.dx()), qRound(toDevice.dy()));
  if (QPointF(shift) != QPointF(toDevice.dx(), toDevice.dy())) return false;
  // The system clip is the region this paint may touch, in the backing
  // store's pixels; every part of it inside the picture is converted.
  const QRect inside = QRect(0, 0, live_->Width(), live_->Height()).translated(shift) & target->rect();
  uchar* bits = target->bits();
  const qsizetype stride = target->bytesPerLine();
  for (const QRect& part : clip) {
    const QRect area = part & inside;
    for (int y = area.top(); y <= area.bottom(); ++y)
      Rgb888ToRgb32(live_->Row(y - shift.y()) + (area.left() - shift.x()) * 3,
                    reinterpret_cast<uint32_t*>(bits + y * stride) + area.left(), area.width());
  }
  return true;
}

void SkinSurface::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect r = event->rect();
  if (live_ && PaintStraight(painter)) return;
  if (live_) {
    const QImage wrapped(live_->Bits(), live_->Width(), live_->Height(), live_->Stride(), QImage::Format_RGB888);
    painter.drawImage(r.topLeft(), wrapped, r);
  } else {
    painter.drawImage(r.topLeft(), image_, r);
  }
}

void SkinSurface::changeEvent(QEvent* event) {
  // The skin draws its disabled items itself; the surface looks the same
  // enabled or not, so the busy state's disabling of the window does not
  // repaint all of it twice.
  if (event->type() == QEvent::EnabledChange) return;
  QWidget::changeEvent(event);
}

void SkinSurface::Forward(QMouseEvent* event) {
  if (!handler_) return;
  // The point and the left button's state drive the tracking; the event type
  // only tells a new press from a button still held.
  const QPoint p = event->position().toPoint();
  const bool newPress = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
                        event->button() == Qt::LeftButton;
  handler_(p.x(), p.y(), event->buttons() & Qt::LeftButton, newPress);
}

void SkinSurface::mousePressEvent(QMouseEvent* event) { Forward(event); }
void SkinSurface::mouseMoveEvent(QMouseEvent* event) { Forward(event); }
void SkinSurface::mouseReleaseEvent(QMouseEvent* event) { Forward(event); }

}  // namespace q905
