#include "dialogs/HsvPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace q905 {
namespace {

QColor ToQColor(uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }
uint32_t FromQColor(const QColor& c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; }

}  // namespace

HsvPanel::HsvPanel(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setCursor(Qt::CrossCursor);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void HsvPanel::SetColour(uint32_t colour) {
  const QColor c = ToQColor(colour).toHsv();
  // Grey has no hue of its own: keep the marker's.
  if (c.hsvHue() >= 0) hue_ = c.hsvHue();
  saturation_ = c.hsvSaturation();
  value_ = c.value();
  update();
}

uint32_t HsvPanel::Colour() const { return FromQColor(QColor::fromHsv(hue_, saturation_, value_)); }

void HsvPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = std::max(1, width()), h = std::max(1, height());
  if (kind_ == Kind::HueSaturation) {
    QImage field(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) field.setPixelColor(x, y, QColor::fromHsv(x * 359 / w, 255 - y * 255 / h, 255));
    painter.drawImage(0, 0, field);
    const QPoint at(hue_ * w / 360, (255 - saturation_) * h / 256);
    painter.setPen(Qt::black);
    painter.drawEllipse(at, 4, 4);
  } else {
    QLinearGradient ramp(0, 0, Vertical() ? 0 : w, Vertical() ? h : 0);
    ramp.setColorAt(0, QColor::fromHsv(hue_, saturation_, 255));
    ramp.setColorAt(1, Qt::black);
    painter.fillRect(rect(), ramp);
    const int along = (255 - value_) * (Vertical() ? h : w) / 256;
    painter.setPen(Qt::white);
    if (Vertical())
      painter.drawRect(0, along - 1, w - 1, 2);
    else
      painter.drawRect(along - 1, 0, 2, h - 1);
  }
}

void HsvPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Pick(event->position().toPoint());
}

void HsvPanel::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) Pick(event->position().toPoint());
}

void HsvPanel::Pick(QPoint at) {
  const int w = std::max(1, width()), h = std::max(1, height());
  const int x = std::clamp(at.x(), 0, w - 1), y = std::clamp(at.y(), 0, h - 1);
  if (kind_ == Kind::HueSaturation) {
    hue_ = x * 359 / w;
    saturation_ = 255 - y * 255 / h;
  } else {
    value_ = 255 - (Vertical() ? y * 255 / h : x * 255 / w);
  }
  update();
  if (partner_) {
    partner_->hue_ = hue_;
    partner_->saturation_ = saturation_;
    partner_->value_ = value_;
    partner_->update();
  }
  if (onPick_) onPick_(Colour());
}

}  // namespace q905
