/*
 * Shows a frameless tooltip window shaped as a rounded box with a tail, placed so that the tail
 * touches a given point. ActivateHint stores the texts, measures them, sizes and moves the window,
 * cuts it to shape and shows it; paintEvent draws later from the stored members. Outline serves
 * both the mask and the painting, so the two keep the same shape.
 */
#include "controls/BalloonHint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace q905 {
namespace {

constexpr int Padding = 6;
constexpr int TailHeight = 8;
constexpr int TailWidth = 10;
constexpr int TailInset = 12;  // from the box's left edge to the tip
const QColor Background(0x32, 0x32, 0x32);
const QColor Frame(0x80, 0x80, 0x80);
const QColor TextColour(0xC0, 0xC0, 0xC0);

}  // namespace

BalloonHint::BalloonHint(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  hideTimer_.SetOnTimer([this] { CancelHint(); });
}

void BalloonHint::ActivateHint(QWidget* anchor, QPoint point, const QString& header, const QString& body,
                               Position position, int visibleMs) {
  anchor_ = anchor;
  header_ = header;
  body_ = body;
  position_ = position;
  // Without an anchor the point is taken as a screen position already.
  tip_ = anchor ? anchor->mapToGlobal(point) : point;

  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics headerMetrics(bold), bodyMetrics(font());
  int textWidth = headerMetrics.horizontalAdvance(header);
  int textHeight = headerMetrics.height();
  if (!body.isEmpty()) {
    textWidth = std::max(textWidth, bodyMetrics.horizontalAdvance(body));
    textHeight += bodyMetrics.height();
  }
  // The lower bound of 12 + 10 + 6 = 28 pixels keeps room for the tail under a very short text; a
  // text 100 pixels wide gives a box of 112.
  const QSize box(std::max(textWidth + 2 * Padding, TailInset + TailWidth + Padding), textHeight + 2 * Padding);
  // The extra pixel each way holds the outline's pen, as Outline starts at 0.5. The size and
  // position_ must be set before the mask is made, because Outline reads both.
  resize(box.width() + 1, box.height() + TailHeight + 1);
  const int left = tip_.x() - TailInset;
  // RightUp puts the window's last pixel row on the tip: tip y 200 and height 41 give top 160, and
  // 160 + 40 = 200.
  const int top = position == Position::RightUp ? tip_.y() - height() + 1 : tip_.y();
  move(left, top);
  // Without a compositor a translucent window shows black where it is not
  // painted: the window is cut to the callout's outline.
  setMask(QRegion(Outline().toFillPolygon().toPolygon(), Qt::WindingFill));
  show();
  raise();
  update();
  // A countdown left from an earlier call would hide this hint too soon. With visibleMs of 0 or
  // less no new one starts.
  hideTimer_.Stop();
  if (visibleMs > 0) {
    hideTimer_.SetInterval(uint32_t(visibleMs));
    hideTimer_.Start();
  }
}

void BalloonHint::CancelHint() {
  hideTimer_.Stop();
  hide();
}

QPainterPath BalloonHint::Outline() const {
  const bool up = position_ == Position::RightUp;
  const QRectF box(0.5, up ? 0.5 : TailHeight + 0.5, width() - 1, height() - TailHeight - 1);
  QPainterPath path;
  path.addRoundedRect(box, 4, 4);
  QPainterPath tail;
  const qreal tipY = up ? height() - 0.5 : 0.5;
  // The tail's base lies one pixel inside the box, so the two shapes overlap and united() leaves
  // no line across the joint.
  const qreal baseY = up ? box.bottom() - 1 : box.top() + 1;
  tail.moveTo(TailInset - TailWidth / 2.0, baseY);
  tail.lineTo(TailInset, tipY);
  tail.lineTo(TailInset + TailWidth / 2.0, baseY);
  tail.closeSubpath();
  return path.united(tail);
}

void BalloonHint::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool up = position_ == Position::RightUp;
  const QRectF box(0.5, up ? 0.5 : TailHeight + 0.5, width() - 1, height() - TailHeight - 1);
  p.setPen(Frame);
  p.setBrush(Background);
  p.drawPath(Outline());

  QFont bold = font();
  bold.setBold(true);
  p.setPen(TextColour);
  p.setFont(bold);
  const QRectF text = box.adjusted(Padding, Padding, -Padding, -Padding);
  p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, header_);
  if (!body_.isEmpty()) {
    p.setFont(font());
    // The body starts one bold line lower, the same height ActivateHint counted for the header.
    p.drawText(text.adjusted(0, QFontMetrics(bold).height(), 0, 0), Qt::AlignLeft | Qt::AlignTop, body_);
  }
}

}  // namespace q905
