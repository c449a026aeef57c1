#pragma once
// Brings a skin's pictures in as its surface is shown and lets them go when
// the surface has stayed hidden for a while, so a closed window or a page
// not on screen holds only its items.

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<SkinSurface> surface_;
  Skin& skin_;
  QTimer release_;
};

}  // namespace q905
