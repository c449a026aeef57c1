#pragma once
// Skins on Qt widgets: the host that maps a skin's owner and surface onto a
// QWidget and a SkinSurface, and the constructor windows use.

#include "skin/Skin.h"
#include "skin/widget/SkinShowWatch.h"
#include "skin/widget/SkinSurface.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace q905 {

class WidgetSkinHost : public SkinHost {
 public:
  // With no surface given, one is created on the owner and destroyed with the host.
  WidgetSkinHost(QWidget* owner, SkinSurface* surface);
  ~WidgetSkinHost() override;

  SkinSurface* Surface() const { return surface_; }
  bool SurfaceGiven() const { return surfaceGiven_; }

  bool HasSurface() const override { return surface_; }
  void SetSurfaceGeometry(int left, int top, int width, int height) override;
  IntPoint SurfacePosition() const override;
  IntPoint SurfaceScreenOrigin() const override;
  void ShowComposition(const RgbBitmap& picture) override;
  void ShowCompositionPart(const RgbBitmap& picture, std::span<const IntRect> changed) override;
  void DrawBandOutline(const IntRect& band) override;
  void RaiseSurface() override;
  void ForgetComposition() override;
  // Realizes and releases the skin with its surface's showing and hiding.
  void WatchShowing(Skin& skin);
  bool ReleaseDue() const { return watch_ && watch_->ReleaseDue(); }
  bool HasOwner() const override { return owner_; }
  QObject* OwnerObject() const override { return owner_; }
  IntRect OwnerGeometry() const override;
  void SetOwnerGeometry(const IntRect& rect) override;
  void SetOwnerShape(const std::optional<QRegion>& region) override;
  bool IsForeground() const override;
  std::optional<IntPoint> CursorPosition() const override;
  bool LeftButtonDown() const override;
  bool CtrlDown() const override;
  bool PointerOverSurface() const override;
  IntPoint ScreenSize() const override;
  void SetHandCursor(bool hand) override;

 private:
  QPointer<QWidget> owner_;
  QPointer<SkinSurface> surface_;
  bool surfaceGiven_ = false;
  std::unique_ptr<SkinShowWatch> watch_;
};

// For comparisons: every skin built after this reads its pictures at once.
void ReadSkinPicturesAtOnce(bool atOnce);

// Builds a skin on the owner window; nullptr when the skin file or its
// Normal picture is missing. The surface's mouse events drive HandleMouse.
// With WhenShown the skin reads its pictures as the surface is first shown
// and lets them go when it has been hidden for a while.
std::unique_ptr<Skin> CreateWidgetSkin(const QString& skinsFolder, const QString& skinFile, QWidget* owner,
                                       SkinSurface* surface, SkinEventCallback onItemEvent, int left, int top,
                                       SkinPictures pictures = SkinPictures::AtOnce);

}  // namespace q905
