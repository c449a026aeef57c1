/*
 * Implements an RGB picker in two widgets: the panel holds the colour, and the bar shows and
 * changes the panel's z component without a colour of its own. Mouse input on either ends in
 * ColorPanel::SetRgb, which stores the colour and emits the signals; the bar listens to
 * ColourChanged to redraw itself. The panel keeps its gradient as an image that holds for one z
 * value, with faceZ_ at -1 marking it stale.
 */
#include "controls/ColorPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace q905 {

namespace {
// Red is the low byte: {255, 128, 0} packs to 0x0080FF. Components must be within 0..255, or they
// would spill into their neighbours.
uint32_t Pack(const std::array<int, 3>& rgb) {
  return uint32_t(rgb[0]) | (uint32_t(rgb[1]) << 8) | (uint32_t(rgb[2]) << 16);
}
std::array<int, 3> Unpack(uint32_t c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }
QColor ToQColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// Pixel index to 0..255 across a length; the last pixel is 255.
int Scale(int pixel, int length) {
  if (length <= 1) return 0;
  // Clamping gives a drag beyond the edge the end value. With length 101, pixel 50 becomes 50 *
  // 255 / 100 = 127.
  return std::clamp(pixel, 0, length - 1) * 255 / (length - 1);
}
int Unscale(int value, int length) {
  if (length <= 1) return 0;
  // Adding 127 rounds to the nearest pixel, which undoes the truncation in Scale: value 127 at
  // length 101 gives (12700 + 127) / 255 = 50, where plain division would give 49.
  return (std::clamp(value, 0, 255) * (length - 1) + 127) / 255;
}
}  // namespace

ColorAxes AxesXZY() { return {ComponentRed, ComponentBlue, ComponentGreen}; }

ColorPanel::ColorPanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::PointingHandCursor);
}

uint32_t ColorPanel::Colour() const { return Pack(rgb_); }

// The top byte is dropped. As byUser is false, a change raises ColourChanged but not ColourPicked.
void ColorPanel::SetColour(uint32_t colour) { SetRgb(Unpack(colour & 0xFFFFFF), false); }

void ColorPanel::PickComponent(ColorComponent c, int value) {
  std::array<int, 3> rgb = rgb_;
  rgb[c] = std::clamp(value, 0, 255);
  SetRgb(rgb, true);
}

void ColorPanel::SetRgb(const std::array<int, 3>& rgb, bool byUser) {
  // An unchanged colour neither repaints nor signals, so a receiver of ColourChanged that sets the
  // same colour again causes no loop.
  if (rgb == rgb_) return;
  rgb_ = rgb;
  update();
  emit ColourChanged(Colour());
  if (byUser) emit ColourPicked(Colour());
}

void ColorPanel::SetAxes(const ColorAxes& axes) {
  axes_ = axes;
  // The new z component may happen to have the old one's value, so comparing values would not
  // reveal the stale face; -1 equals no component.
  faceZ_ = -1;
  update();
}

void ColorPanel::SetReversed(bool x, bool y) {
  reversedX_ = x;
  reversedY_ = y;
  faceZ_ = -1;
  update();
}

void ColorPanel::SetCrossColour(uint32_t colour) {
  crossColour_ = colour;
  update();
}

int ColorPanel::ValueAtX(int x) const {
  const int v = Scale(x, width());
  return reversedX_ ? 255 - v : v;
}
int ColorPanel::ValueAtY(int y) const {
  const int v = Scale(y, height());
  return reversedY_ ? 255 - v : v;
}
int ColorPanel::XOfValue(int value) const { return Unscale(reversedX_ ? 255 - value : value, width()); }
int ColorPanel::YOfValue(int value) const { return Unscale(reversedY_ ? 255 - value : value, height()); }

void ColorPanel::RebuildFace() {
  const int w = std::max(1, width()), h = std::max(1, height());
  face_ = QImage(w, h, QImage::Format_RGB32);
  std::array<int, 3> rgb{};
  // z stays fixed over the whole face while the loops fill in the other two, so the three axes
  // must name different components.
  rgb[axes_.z] = rgb_[axes_.z];
  for (int y = 0; y < h; ++y) {
    rgb[axes_.y] = ValueAtY(y);
    auto* line = reinterpret_cast<QRgb*>(face_.scanLine(y));
    for (int x = 0; x < w; ++x) {
      rgb[axes_.x] = ValueAtX(x);
      line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
  }
  faceZ_ = rgb_[axes_.z];
}

void ColorPanel::resizeEvent(QResizeEvent*) { faceZ_ = -1; }

void ColorPanel::paintEvent(QPaintEvent*) {
  ++repaints_;
  // A pick on the panel leaves z alone and only moves the cross over the stored image; a new z or
  // size rebuilds it.
  if (faceZ_ != rgb_[axes_.z] || face_.size() != size()) RebuildFace();
  QPainter painter(this);
  painter.drawImage(0, 0, face_);
  const int cx = XOfValue(rgb_[axes_.x]), cy = YOfValue(rgb_[axes_.y]);
  painter.setPen(ToQColor(crossColour_));
  // Four strokes leave the centre open, so the picked colour stays visible inside the cross.
  painter.drawLine(cx - 6, cy, cx - 2, cy);
  painter.drawLine(cx + 2, cy, cx + 6, cy);
  painter.drawLine(cx, cy - 6, cx, cy - 2);
  painter.drawLine(cx, cy + 2, cx, cy + 6);
}

void ColorPanel::PickAt(QPoint p) {
  std::array<int, 3> rgb = rgb_;
  rgb[axes_.x] = ValueAtX(p.x());
  rgb[axes_.y] = ValueAtY(p.y());
  SetRgb(rgb, true);
}

void ColorPanel::SetHeld(bool held) {
  // Released is emitted only on the change from held to free, so letting go twice signals once.
  if (held == held_) return;
  held_ = held;
  if (!held) emit Released();
}

void ColorPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Set before the pick, so receivers of the colour signals already find Held() true.
  SetHeld(true);
  PickAt(event->position().toPoint());
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) SetHeld(false);
}

void ColorPanel::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) PickAt(event->position().toPoint());
}

ColorBar::ColorBar(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::PointingHandCursor);
}

void ColorBar::SetPanel(ColorPanel* panel) {
  // Cuts the old panel's connections to this bar, or its colour changes would go on calling
  // OnPanelColour.
  if (panel_) disconnect(panel_, nullptr, this, nullptr);
  panel_ = panel;
  if (panel_) connect(panel_, &ColorPanel::ColourChanged, this, [this] { OnPanelColour(); });
  // A packed colour leaves the top byte zero, so this value matches none and the next colour
  // change repaints.
  shown_ = 0xFFFFFFFFu;
  update();
}

void ColorBar::SetArrowWidth(int width) {
  arrowWidth_ = std::clamp(width, 1, 32);
  update();
}

// panel_ is a QPointer and turns null when the panel is destroyed; the bar then reads 0 and
// ignores the mouse.
int ColorBar::Value() const { return panel_ ? panel_->Component(panel_->Axes().z) : 0; }

int ColorBar::ValueAtY(int y) const { return 255 - Scale(y, height()); }

void ColorBar::OnPanelColour() {
  // The bar's face depends on the whole colour: its gradient runs through the
  // other two components.
  if (panel_ && panel_->Colour() != shown_) update();
}

void ColorBar::paintEvent(QPaintEvent*) {
  ++repaints_;
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!panel_) return;
  // Recorded while painting, so OnPanelColour compares with what is really on screen.
  shown_ = panel_->Colour();
  const ColorAxes axes = panel_->Axes();
  // One black column separates gradient and arrow: width 20 and arrow 5 give the gradient columns
  // 0..13, and the arrow's tip is at 15.
  const int barWidth = std::max(1, width() - arrowWidth_ - 1);
  std::array<int, 3> rgb = {panel_->Component(ComponentRed), panel_->Component(ComponentGreen),
                            panel_->Component(ComponentBlue)};
  for (int y = 0; y < height(); ++y) {
    rgb[axes.z] = ValueAtY(y);
    painter.setPen(QColor(rgb[0], rgb[1], rgb[2]));
    painter.drawLine(0, y, barWidth - 1, y);
  }
  // The arrow on the opposite side, pointing at the bar.
  const int ay = Unscale(255 - Value(), height());
  const int right = width() - 1;
  const QPoint arrow[3] = {QPoint(right - arrowWidth_ + 1, ay), QPoint(right, ay - arrowWidth_),
                           QPoint(right, ay + arrowWidth_)};
  const uint32_t c = panel_->CrossColour();
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(c));
  painter.drawPolygon(arrow, 3);
}

void ColorBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !panel_) return;
  // The held state lives in the panel, so a drag on the bar counts as holding the panel, and its
  // end emits the panel's Released.
  panel_->SetHeld(true);
  panel_->PickComponent(panel_->Axes().z, ValueAtY(event->position().toPoint().y()));
}

void ColorBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && panel_) panel_->SetHeld(false);
}

void ColorBar::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) && panel_)
    panel_->PickComponent(panel_->Axes().z, ValueAtY(event->position().toPoint().y()));
}

}  // namespace q905
