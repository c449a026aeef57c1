#pragma once
// What a skin needs of the window it dresses and of the surface that shows
// its composition. The widget library implements it on Qt widgets; tests use
// a scripted one. A host without owner or surface answers with defaults.

#include "skin/Bitmap.h"
#include "skin/SkinItem.h"

#include <QRegion>

#include <optional>
#include <span>

class QObject;

namespace q905 {

class SkinHost {
 public:
  virtual ~SkinHost() = default;

  // The surface.
  virtual bool HasSurface() const { return false; }
  // Places the surface at (left, top) of the owner's client area with the given size.
  virtual void SetSurfaceGeometry(int left, int top, int width, int height) {}
  // The surface's top-left corner in the owner's client coordinates.
  virtual IntPoint SurfacePosition() const { return {}; }
  // The surface's top-left corner on the screen.
  virtual IntPoint SurfaceScreenOrigin() const { return {}; }
  // The surface shows all of the picture. Here and below, the surface may
  // paint from the picture itself until the next show or until the host
  // goes away, so it must stay alive and in place until then.
  virtual void ShowComposition(const RgbBitmap& picture) {}
  // Only the changed rectangles differ from the picture shown last.
  virtual void ShowCompositionPart(const RgbBitmap& picture, std::span<const IntRect> changed) {
    ShowComposition(picture);
  }
  // A 2-pixel white outline on the shown picture until the next show.
  virtual void DrawBandOutline(const IntRect& band) {}
  virtual void RaiseSurface() {}
  // The picture shown last is about to go: the surface must not paint from it again.
  virtual void ForgetComposition() {}

  // The owner window.
  virtual bool HasOwner() const { return false; }
  virtual QObject* OwnerObject() const { return nullptr; }
  virtual IntRect OwnerGeometry() const { return {}; }  // on the screen
  virtual void SetOwnerGeometry(const IntRect& rect) {}
  // nullopt: back to the rectangular window.
  virtual void SetOwnerShape(const std::optional<QRegion>& region) {}
  virtual bool IsForeground() const { return false; }

  // The pointer and keyboard.
  virtual std::optional<IntPoint> CursorPosition() const { return std::nullopt; }  // on the screen
  virtual bool LeftButtonDown() const { return false; }
  virtual bool CtrlDown() const { return false; }
  // The pointer is over the surface of the owner (the owner's control at the
  // cursor is the surface and the window under the cursor is the owner).
  virtual bool PointerOverSurface() const { return false; }
  virtual IntPoint ScreenSize() const { return {1920, 1080}; }
  // Hand or default cursor, application-wide.
  virtual void SetHandCursor(bool hand) {}
};

}  // namespace q905
