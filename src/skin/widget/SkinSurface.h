#pragma once
// The image control that shows a skin's composition inside its owner window
// and hands every left-button press, move and release to the skin.

#include "skin/Bitmap.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <span>

namespace q905 {

class SkinSurface : public QWidget {
  Q_OBJECT
 public:
  // x, y in surface coordinates, whether the left button is down now, and
  // whether the event is a new press of it (a double click's second too).
  using MouseHandler = std::function<void(int x, int y, bool leftDown, bool newPress)>;

  explicit SkinSurface(QWidget* parent = nullptr);

  void SetMouseHandler(MouseHandler handler) { handler_ = std::move(handler); }
  // Repaints all of it straight from the picture, on UpdatePicture's terms;
  // the surface takes the picture's size.
  void ShowPicture(const RgbBitmap& picture);
  // Repaints only the changed rectangles (joined in bands), straight from the picture,
  // which must then stay alive and unmoved until the next ShowPicture,
  // UpdatePicture or KeepPicture; the rest of it must equal what is shown.
  void UpdatePicture(const RgbBitmap& picture, std::span<const IntRect> changed);
  // Takes a copy of the picture UpdatePicture pointed at, so it may go away.
  void KeepPicture();
  // Drops what it shows, without a copy: until the next show it paints nothing.
  void ForgetPicture();
  // A 2-pixel white outline over the shown picture until the next show.
  void DrawBand(const IntRect& band);
  QImage Picture() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Forward(QMouseEvent* event);
  bool PaintStraight(QPainter& painter);

  QImage image_;
  MouseHandler handler_;
  // The outline is in image_ but not in any picture: the next update must replace all of it.
  bool bandShown_ = false;
  // Painted from while set; image_ is then out of date.
  const RgbBitmap* live_ = nullptr;
  // The size of the picture shown last.
  QSize shownSize_;
};

}  // namespace q905
