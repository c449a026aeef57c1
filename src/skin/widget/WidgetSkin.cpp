#include "skin/widget/WidgetSkin.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace q905 {

WidgetSkinHost::WidgetSkinHost(QWidget* owner, SkinSurface* surface)
    : owner_(owner), surface_(surface), surfaceGiven_(surface != nullptr) {
  if (!surface_ && owner_) surface_ = new SkinSurface(owner_);  // owned by its parent
  if (surface_) {
    surface_->setEnabled(true);
    surface_->setCursor(Qt::ArrowCursor);
    surface_->show();
  }
}

WidgetSkinHost::~WidgetSkinHost() {
  watch_.reset();
  SetHandCursor(false);
  if (!surface_) return;
  // The picture it paints from belongs to the skin that owns this host.
  surface_->KeepPicture();
  surface_->SetMouseHandler({});
  if (!surfaceGiven_) {
    surface_->hide();
    surface_->deleteLater();
  }
}

void WidgetSkinHost::SetSurfaceGeometry(int left, int top, int width, int height) {
  if (surface_) surface_->setGeometry(left, top, width, height);
}

IntPoint WidgetSkinHost::SurfacePosition() const {
  if (!surface_) return {};
  // mapTo also covers a surface nested deeper than a direct child of the owner, where pos() would
  // be relative to the wrong parent.
  const QPoint p = owner_ ? surface_->mapTo(owner_, QPoint(0, 0)) : surface_->pos();
  return {p.x(), p.y()};
}

IntPoint WidgetSkinHost::SurfaceScreenOrigin() const {
  if (!surface_) return {};
  const QPoint p = surface_->mapToGlobal(QPoint(0, 0));
  return {p.x(), p.y()};
}

void WidgetSkinHost::ShowComposition(const RgbBitmap& picture) {
  // The composition belongs to the skin that owns this host and outlives
  // what the surface paints from it (the host keeps a copy when it goes).
  if (surface_) surface_->ShowPicture(picture);
}

void WidgetSkinHost::ShowCompositionPart(const RgbBitmap& picture, std::span<const IntRect> changed) {
  if (surface_) surface_->UpdatePicture(picture, changed);
}

void WidgetSkinHost::DrawBandOutline(const IntRect& band) {
  if (surface_) surface_->DrawBand(band);
}

void WidgetSkinHost::ForgetComposition() {
  if (surface_) surface_->ForgetPicture();
}

void WidgetSkinHost::WatchShowing(Skin& skin) {
  if (surface_) watch_ = std::make_unique<SkinShowWatch>(*surface_, skin);
}

void WidgetSkinHost::RaiseSurface() {
  if (surface_) surface_->raise();
}

IntRect WidgetSkinHost::OwnerGeometry() const {
  if (!owner_) return {};
  const QRect g = owner_->geometry();
  // The right and bottom edges are exclusive: left 100 and width 300 give 400, where
  // QRect::right() would say 399. SetOwnerGeometry turns them back into a width and height.
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void WidgetSkinHost::SetOwnerGeometry(const IntRect& r) {
  if (owner_) owner_->setGeometry(r.left, r.top, r.Width(), r.Height());
}

void WidgetSkinHost::SetOwnerShape(const std::optional<QRegion>& region) {
  if (!owner_) return;
  if (!region) {
    owner_->clearMask();
    return;
  }
  // The region comes in surface coordinates but a mask applies in the owner's, so a surface at
  // (10, 20) shifts the region by that much.
  const IntPoint at = SurfacePosition();
  owner_->setMask(region->translated(at.x, at.y));
}

bool WidgetSkinHost::IsForeground() const { return owner_ && owner_->isActiveWindow(); }

std::optional<IntPoint> WidgetSkinHost::CursorPosition() const {
  const QPoint p = QCursor::pos();
  return IntPoint{p.x(), p.y()};
}

bool WidgetSkinHost::LeftButtonDown() const { return QGuiApplication::mouseButtons() & Qt::LeftButton; }

bool WidgetSkinHost::CtrlDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

bool WidgetSkinHost::PointerOverSurface() const {
  if (!surface_ || !owner_) return false;
  const QPoint p = QCursor::pos();
  QWidget* at = QApplication::widgetAt(p);
  // widgetAt gives the topmost widget, so a control laid over the surface makes this false.
  return at == surface_ && QApplication::topLevelAt(p) == owner_->window();
}

IntPoint WidgetSkinHost::ScreenSize() const {
  QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {1920, 1080};
  const QSize s = screen->geometry().size();
  return {s.width(), s.height()};
}

void WidgetSkinHost::SetHandCursor(bool hand) {
  // The surface's own cursor, not an application override: the busy state's
  // wait cursor is the one override, and it shows over the hand while it lasts.
  if (surface_) surface_->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

namespace {

bool& PicturesAtOnce() {
  static bool atOnce = false;
  return atOnce;
}

}  // namespace

void ReadSkinPicturesAtOnce(bool atOnce) { PicturesAtOnce() = atOnce; }

std::unique_ptr<Skin> CreateWidgetSkin(const QString& skinsFolder, const QString& skinFile, QWidget* owner,
                                       SkinSurface* surface, SkinEventCallback onItemEvent, int left, int top,
                                       SkinPictures pictures) {
  if (!owner) return nullptr;
  if (PicturesAtOnce()) pictures = SkinPictures::AtOnce;
  auto host = std::make_unique<WidgetSkinHost>(owner, surface);
  WidgetSkinHost* hostPtr = host.get();
  auto skin = Skin::Create(skinsFolder, skinFile, std::move(host), std::move(onItemEvent), left, top, pictures);
  if (!skin) return nullptr;
  if (pictures == SkinPictures::WhenShown) hostPtr->WatchShowing(*skin);
  if (SkinSurface* s = hostPtr->Surface()) {
    Skin* raw = skin.get();
    QWidget* ownerWidget = owner;
    s->SetMouseHandler([raw, ownerWidget](int x, int y, bool leftDown, bool newPress) {
      // A new press is never the rest of a click that fired: clicks without
      // motion between them (touchpads, tablets, accessibility tools) count.
      if (newPress) raw->FiredThisPress = false;
      raw->HandleMouse(x, y, leftDown, ownerWidget->isActiveWindow());
    });
  }
  return skin;
}

}  // namespace q905
