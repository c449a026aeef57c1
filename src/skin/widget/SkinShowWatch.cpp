#include "skin/widget/SkinShowWatch.h"

#include "skin/Skin.h"
#include "skin/widget/SkinSurface.h"

#include <QEvent>

namespace q905 {
namespace {

int& ReleaseDelay() {
  static int ms = SkinShowWatch::DefaultReleaseDelayMs;
  return ms;
}

}  // namespace

void SkinShowWatch::SetReleaseDelay(int ms) { ReleaseDelay() = ms; }

SkinShowWatch::SkinShowWatch(SkinSurface& surface, Skin& skin)
    : surface_(&surface), window_(surface.window()), skin_(skin) {
  release_.setSingleShot(true);
  release_.callOnTimeout([this] {
    if (surface_ && !surface_->isVisible()) skin_.Release();
  });
  surface.installEventFilter(this);
  if (window_ != &surface) window_->installEventFilter(this);
  // A surface already on screen (its window shown before the skin came) gets no show event.
  if (surface.isVisible()) skin_.Realize();
}

SkinShowWatch::~SkinShowWatch() {
  if (surface_) surface_->removeEventFilter(this);
  if (window_) window_->removeEventFilter(this);
}

bool SkinShowWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == surface_) {
    // The show event comes before the first paint, so the composition is there when it paints.
    if (event->type() == QEvent::Show) {
      release_.stop();
      skin_.Realize();
    } else if (event->type() == QEvent::Hide && !surface_->isVisible()) {
      // A minimised window's surfaces are hidden but still visible: they keep their pictures.
      release_.start(ReleaseDelay());
    }
  }
  if (watched == window_ && event->type() == QEvent::Hide && event->spontaneous() && release_.isActive()) {
    // The window was minimised: nothing of it shows, so the release due soon is done now.
    release_.stop();
    if (surface_ && !surface_->isVisible()) skin_.Release();
  }
  return false;
}

}  // namespace q905
