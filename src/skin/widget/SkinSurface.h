#pragma once
// The image control that shows a skin's composition inside its owner window
// and hands every left-button press, move and release to the skin.

#include "skin/Bitmap.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>

namespace q905 {

class X11SurfaceWindow;

class SkinSurface : public QWidget {
  Q_OBJECT
 public:
  // x, y in surface coordinates, whether the left button is down now, and
  // whether the event is a new press of it (a double click's second too).
  using MouseHandler = std::function<void(int x, int y, bool leftDown, bool newPress)>;

  explicit SkinSurface(QWidget* parent = nullptr);
  ~SkinSurface() override;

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
  // Shows the picture through an X window of its own while it shows it
  // live, where the display allows (see X11SurfaceWindow); for a surface
  // repainted many times a second.
  void PresentThroughOwnWindow();
  bool PresentsThroughOwnWindow() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Forward(QMouseEvent* event);
  bool PaintStraight(QPainter& painter);
  // Maps, places or unmaps the own window as the surface and what it shows are.
  void FollowOwnWindow();

  QImage image_;
  MouseHandler handler_;
  // The outline is in image_ but not in any picture: the next update must replace all of it.
  bool bandShown_ = false;
  // Painted from while set; image_ is then out of date.
  const RgbBitmap* live_ = nullptr;
  // The size of the picture shown last.
  QSize shownSize_;
  bool ownWindowWanted_ = false;
  bool ownWindowFailed_ = false;
  bool ownWindowQueued_ = false;
  std::unique_ptr<X11SurfaceWindow> ownWindow_;
};

}  // namespace q905
