#pragma once
// An X child window of a surface's own, over the surface, that shows the
// surface's picture through a shared memory image of its own: a changed
// part reaches the screen as one upload with no paint cycle, no backing
// store conversion and no round trip to the X server. Input passes through
// it (its input shape is empty), so the surface still gets every event.
//
// The upload is never waited for: the next one comes a timer tick later,
// and one that overtakes it only shows newer pixels of the same picture.

#include "skin/Bitmap.h"

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace q905 {

class X11SurfaceWindow {
 public:
  // nullptr off X11, without the MIT-SHM and SHAPE extensions or a 32-bit
  // little-endian TrueColor pixel for the top-level's depth, or when the
  // server cannot attach the memory (a display on another machine).
  // onExposed is called when part of the window must be shown again.
  static std::unique_ptr<X11SurfaceWindow> Create(QWidget& surface, std::function<void()> onExposed);
  ~X11SurfaceWindow();
  X11SurfaceWindow(const X11SurfaceWindow&) = delete;
  X11SurfaceWindow& operator=(const X11SurfaceWindow&) = delete;

  // Places the window over the surface, in the top-level's coordinates.
  void Place(const QRect& inTopLevel);
  void Map();
  void Unmap();
  bool Mapped() const { return mapped_; }
  // Uploads these parts of the picture, which must be the window's size;
  // false when it is not (nothing is shown then).
  bool Present(const RgbBitmap& picture, std::span<const QRect> parts);
  bool PresentAll(const RgbBitmap& picture);

 private:
  struct Connection;
  explicit X11SurfaceWindow(std::unique_ptr<Connection> connection);
  bool EnsureImage(int width, int height);
  void DropImage();

  std::unique_ptr<Connection> x_;
  bool mapped_ = false;
  QRect placed_;
};

}  // namespace q905
