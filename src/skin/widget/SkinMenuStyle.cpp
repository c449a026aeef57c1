/*
 * Draws popup menus in the skin's colours through a proxy style and counts the open ones through
 * an application-wide event filter. SetupSkinMenus needs the application object; it installs the
 * filter first and then the style. Sizing and painting depend on each other: sizeFromContents
 * reserves the room for the columns that drawControl paints at fixed offsets, so the two change
 * together. The filter's count drives both AnyMenuOpen and the stored callback.
 */
#include "skin/widget/SkinMenuStyle.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace q905 {

namespace {

// Red sits in the low byte: 0x102030 gives red 0x30, green 0x20 and blue 0x10.
QColor Colour(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

constexpr int FrameWidth = 3;  // the frame line and two inner lines of background

// The static is built at first use, so a callback can be set before the application or the watcher
// exists.
std::function<void(bool)>& StateCallback() {
  static std::function<void(bool)> callback;
  return callback;
}

// Follows every menu's show and hide to count the open ones and tell the callback.
class MenuWatcher : public QObject {
 public:
  using QObject::QObject;
  // The result is false on every path, so the menu still receives its own events.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
    if (!qobject_cast<QMenu*>(watched)) return false;
    const bool wasOpen = open_ > 0;
    // A menu already open when the filter was installed sends a hide with no counted show. Without
    // the floor the count would fall to -1 and the next show would leave it at 0, as if nothing
    // were open.
    open_ = std::max(0, open_ + (event->type() == QEvent::Show ? 1 : -1));
    const bool isOpen = open_ > 0;
    // Only the step between none and some is told: a submenu taking the count from 1 to 2 stays
    // silent.
    if (wasOpen != isOpen && StateCallback()) StateCallback()(isOpen);
    return false;
  }
  bool AnyOpen() const { return open_ > 0; }

 private:
  int open_ = 0;
};

// The pointer clears itself when the application deletes the watcher, so AnyMenuOpen then answers
// false and TrackMenus can install a new one.
QPointer<MenuWatcher>& Watcher() {
  static QPointer<MenuWatcher> watcher;
  return watcher;
}

}  // namespace

int SkinMenuItemHeight(bool separator, int styleHeight, int textHeight) {
  if (separator) return 8;
  // With a style height of 24 and a text height of 16 the result is 2 * 16 + 4 = 36; with 10 and 6
  // the floor of 18 wins over 16.
  return std::max({styleHeight, 2 * textHeight + 4, 18});
}

// Everything but menus keeps the look of the style the application had.
SkinMenuStyle::SkinMenuStyle(const SkinMenuLook& look)
    : QProxyStyle(QApplication::style() ? QApplication::style()->name() : QString()), look_(look) {}

void SkinMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
  if (element == PE_PanelMenu || element == PE_FrameMenu) {
    const QRect r = option->rect;
    painter->fillRect(r, Colour(look_.background));
    painter->setPen(Colour(look_.frame));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than its rectangle's width and height, so the
    // rectangle shrinks by one to keep the right and bottom lines inside.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
  if (element == CE_MenuEmptyArea) {
    painter->fillRect(option->rect, Colour(look_.background));
    return;
  }
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuItem || !item) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  const QRect r = item->rect;
  // Pen, brush and font change below, so both ways out restore the painter for whatever is drawn
  // next.
  painter->save();
  painter->fillRect(r, Colour(look_.background));
  if (item->menuItemType == QStyleOptionMenuItem::Separator) {
    painter->setPen(Colour(look_.frame));
    const int y = r.top() + r.height() / 2;
    painter->drawLine(r.left() + 1, y, r.right() - 1, y);
    painter->restore();
    return;
  }
  const bool enabled = item->state & State_Enabled;
  const bool selected = item->state & State_Selected;
  const bool isDefault = item->menuItemType == QStyleOptionMenuItem::DefaultItem;
  uint32_t text = isDefault ? look_.defaultText : look_.text;
  // Disabled goes before selected: a disabled item under the pointer gets the highlight box but
  // keeps the disabled text colour.
  if (!enabled)
    text = look_.disabledText;
  else if (selected)
    text = look_.highlightText;
  if (selected) {
    painter->setPen(Colour(look_.highlightFrame));
    painter->setBrush(Colour(look_.highlightFill));
    painter->drawRect(r.adjusted(0, 0, -1, -1));
  }
  painter->setPen(Colour(text));
  painter->setBrush(Colour(text));
  if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
    const int y = r.top() + (r.height() - 6) / 2;
    const QPoint arrow[3] = {{r.right() - 10, y}, {r.right() - 10, y + 6}, {r.right() - 7, y + 3}};
    painter->drawPolygon(arrow, 3);
  }
  if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
    // Three strokes, each one pixel lower, make the tick thick. In a row 36 high with its top at
    // 0, m is 14 + 2 = 16, and the first stroke runs from height 16 down to 18 and up to 13.
    const int m = r.top() + (r.height() - 7) / 2 + 2;
    for (int i = 0; i < 3; ++i) {
      painter->drawLine(r.left() + 4, m + i, r.left() + 6, m + 2 + i);
      painter->drawLine(r.left() + 6, m + 2 + i, r.left() + 11, m - 3 + i);
    }
  }
  // The default item keeps the others' weight and is marked by a dot in the
  // check column, in the highlight's colour.
  if (isDefault && item->checkType == QStyleOptionMenuItem::NotCheckable) {
    const int d = 6;
    painter->setPen(Qt::NoPen);
    painter->setBrush(Colour(look_.highlightText));
    painter->drawRect(QRect(r.left() + 8, r.top() + (r.height() - d) / 2, d, d));
    // The caption is drawn with the pen, which the dot has just switched off.
    painter->setPen(Colour(text));
  }
  painter->setFont(item->font);
  // Only the part before the tab, where Qt puts the shortcut text after it, is drawn;
  // sizeFromContents measures the same part.
  QString caption = item->text.section(QLatin1Char('\t'), 0, 0);
  // The left 22 pixels clear the tick and the dot, and the right 12 clear the submenu arrow.
  painter->drawText(r.adjusted(22, 0, -12, 0),
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic | Qt::TextSingleLine, caption);
  painter->restore();
}

QSize SkinMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const {
  const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuItem || !item) return base;
  const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
  const QFontMetrics metrics(item->font);
  const int textWidth = metrics.horizontalAdvance(item->text.section(QLatin1Char('\t'), 0, 0));
  // The 47 covers the caption's 22 and 12 pixel insets with 13 to spare: a caption 100 wide asks
  // for at least 147.
  const int width = std::max(base.width(), textWidth + 47);
  return {width, SkinMenuItemHeight(separator, separator ? 0 : base.height(), metrics.height())};
}

int SkinMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (metric == PM_MenuPanelWidth) return FrameWidth;
  if (metric == PM_MenuHMargin || metric == PM_MenuVMargin) return 0;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

bool SetupSkinMenus(const SkinMenuLook& look) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return false;
  TrackMenus();
  // The application owns its style.
  QApplication::setStyle(new SkinMenuStyle(look));
  return true;
}

// The present state is not reported: a callback set while a menu is open first hears false, when
// the last one closes.
void SetMenuStateCallback(std::function<void(bool open)> callback) { StateCallback() = std::move(callback); }
void TrackMenus() {
  QCoreApplication* app = QCoreApplication::instance();
  // A second filter would count every show and hide twice.
  if (!app || Watcher()) return;
  Watcher() = new MenuWatcher(app);  // owned by the application
  app->installEventFilter(Watcher());
}

bool AnyMenuOpen() { return Watcher() && Watcher()->AnyOpen(); }

}  // namespace q905
