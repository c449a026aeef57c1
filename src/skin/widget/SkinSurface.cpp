#include "skin/widget/SkinSurface.h"

#include <QMouseEvent>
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
  if (size() != image_.size()) resize(image_.size());
  update();
}

void SkinSurface::DrawBand(const IntRect& band) {
  if (image_.isNull()) return;
  QPainter painter(&image_);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(band.left, band.top, band.Width(), band.Height()));
  update();
}

void SkinSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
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
