#pragma once
// A small balloon hint: a rounded box with a tail that points at a spot of
// an anchor window. It stays until cancelled, or for a given time.

#include "sys/EventPump.h"

#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace q905 {

class BalloonHint : public QWidget {
  Q_OBJECT
 public:
  // RightUp: the box lies above the point and extends to the right, the tail
  // pointing down at it; RightDown: below the point, the tail pointing up.
  enum class Position { RightUp, RightDown };

  explicit BalloonHint(QWidget* parent = nullptr);

  // point is in the anchor's client coordinates; visibleMs < 0 keeps the
  // hint until CancelHint.
  void ActivateHint(QWidget* anchor, QPoint point, const QString& header, const QString& body = {},
                    Position position = Position::RightUp, int visibleMs = -1);
  void CancelHint();
  bool IsShowing() const { return isVisible(); }
  // The screen point the tail touches.
  QPoint TipPoint() const { return tip_; }
  QString Header() const { return header_; }
  Position CurrentPosition() const { return position_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The box with its tail in the window's coordinates.
  QPainterPath Outline() const;
  QString header_;
  QString body_;
  Position position_ = Position::RightUp;
  QPoint tip_;
  QPointer<QWidget> anchor_;
  Timer hideTimer_;
};

}  // namespace q905
