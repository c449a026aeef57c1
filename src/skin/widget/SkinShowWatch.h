#pragma once
// Brings a skin's pictures in as its surface is shown and lets them go when
// the surface has stayed hidden for a while, so a closed window or a page
// not on screen holds only its items. A minimised window keeps the pictures
// of what it shows and runs no timer: a page hidden before it lets its
// pictures go at once.

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace q905 {

class Skin;
class SkinSurface;

class SkinShowWatch final : public QObject {
 public:
  // How long a surface stays hidden before its skin lets its pictures go.
  static constexpr int DefaultReleaseDelayMs = 10000;
  // For tests; 0 lets them go at the next turn of the event loop.
  static void SetReleaseDelay(int ms);

  SkinShowWatch(SkinSurface& surface, Skin& skin);
  ~SkinShowWatch() override;

  // Whether the release timer runs (the surface hidden, the delay not past).
  bool ReleaseDue() const { return release_.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<SkinSurface> surface_;
  QPointer<QWidget> window_;  // the surface's top-level window, watched for its minimising
  Skin& skin_;
  QTimer release_;
};

}  // namespace q905
