#pragma once
// The program's popup menus drawn with the skin's colours: flat items on the
// background colour, a one-pixel frame, a framed highlight, separators as
// one line. One process-wide style carries the look; every menu shown in the
// process also sets the popup-menu-active flag while it is open.

#include <QProxyStyle>

#include <cstdint>
#include <functional>

namespace q905 {

// Colours are 0xBBGGRR.
struct SkinMenuLook {
  uint32_t frame = 0x808080;
  uint32_t background = 0x323232;
  uint32_t text = 0xC0C0C0;
  uint32_t highlightFill = 0x646464;
  uint32_t highlightFrame = 0x808080;
  uint32_t highlightText = 0x00FF00;
  uint32_t defaultText = 0xFFFFFF;
  uint32_t disabledText = 0x808080;
};

// An item's height: a separator 8, another item at least 18 and twice its
// text height plus 4.
int SkinMenuItemHeight(bool separator, int styleHeight, int textHeight);

class SkinMenuStyle : public QProxyStyle {
 public:
  explicit SkinMenuStyle(const SkinMenuLook& look);
  const SkinMenuLook& Look() const { return look_; }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

 private:
  SkinMenuLook look_;
};

// Puts the look on the application's style and starts following menus; once
// per process (a second call changes the colours). False without an application.
bool SetupSkinMenus(const SkinMenuLook& look);
// Called with true before the first menu opens and false after the last closed.
void SetMenuStateCallback(std::function<void(bool open)> callback);
// The one count of open menus: every QMenu's show and hide from the first
// call on (SetupSkinMenus makes it too). Idempotent.
void TrackMenus();
// Whether a menu is open, by that count.
bool AnyMenuOpen();

}  // namespace q905
