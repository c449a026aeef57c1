#include "skin/widget/SkinSurface.h"

#include "skin/widget/PixelRows.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace q905 {

SkinSurface::SkinSurface(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SkinSurface::SetPicture(const RgbBitmap& picture) {
  const QImage wrapped(picture.Bits(), picture.Width(), picture.Height(), picture.Stride(), QImage::Format_RGB888);
  // Converted once here rather than on every paint.
  image_ = wrapped.convertToFormat(QImage::Format_RGB32);
  bandShown_ = false;
  if (size() != image_.size()) resize(image_.size());
  update();
}

void SkinSurface::UpdatePicture(const RgbBitmap& picture, std::span<const IntRect> changed) {
  if (bandShown_ || image_.isNull() || image_.width() != picture.Width() || image_.height() != picture.Height()) {
    SetPicture(picture);
    return;
  }
  const IntRect bounds{0, 0, image_.width(), image_.height()};
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  QRect repaint;
  for (const IntRect& changedRect : changed) {
    const IntRect r = Intersect(changedRect, bounds);
    if (r.IsEmpty()) continue;
    for (int y = r.top; y < r.bottom; ++y)
      Rgb888ToRgb32(picture.Row(y) + r.left * 3, reinterpret_cast<uint32_t*>(bits + y * stride) + r.left, r.Width());
    repaint |= QRect(r.left, r.top, r.Width(), r.Height());
  }
  // One rectangle: a painter clipped to many rectangles blends pixel by
  // pixel, which costs more than copying the unchanged pixels between them.
  if (!repaint.isEmpty()) update(repaint);
}

void SkinSurface::DrawBand(const IntRect& band) {
  if (image_.isNull()) return;
  QPainter painter(&image_);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(band.left, band.top, band.Width(), band.Height()));
  bandShown_ = true;
  update();
}

void SkinSurface::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only the exposed rectangles: a LED frame repaints a few keys, not the view.
  const QRect r = event->rect();
  painter.drawImage(r.topLeft(), image_, r);
}

void SkinSurface::Forward(QMouseEvent* event) {
  if (!handler_) return;
  // Only the point and the left button's state count; the event type does not.
  const QPoint p = event->position().toPoint();
  handler_(p.x(), p.y(), event->buttons() & Qt::LeftButton);
}

void SkinSurface::mousePressEvent(QMouseEvent* event) { Forward(event); }
void SkinSurface::mouseMoveEvent(QMouseEvent* event) { Forward(event); }
void SkinSurface::mouseReleaseEvent(QMouseEvent* event) { Forward(event); }

}  // namespace q905
