/*
 * Builds one dark palette and applies it, with the Fusion style, to the application and its
 * tooltips. UseSkinStyle gets its colours from SkinPalette, which touches no shared state and can
 * be called by itself for the same colours.
 */
#include "skin/widget/SkinPalette.h"

#include <QApplication>
#include <QStyleFactory>
#include <QToolTip>

namespace q905 {

QPalette SkinPalette() {
  // The default skin set's surfaces and greys; text reads at 4.5:1 or more
  // on every background it is drawn on, disabled text clearly less.
  const QColor window(0x14, 0x15, 0x18), base(0x0e, 0x0f, 0x11), alternate(0x17, 0x18, 0x1b);
  const QColor button(0x1d, 0x1f, 0x23), text(0xd6, 0xd9, 0xdd), dimText(0x5a, 0x5e, 0x64);
  const QColor highlight(0x1f, 0x5f, 0x1f);
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, alternate);
  p.setColor(QPalette::ToolTipBase, QColor(0x1b, 0x1d, 0x21));
  p.setColor(QPalette::ToolTipText, QColor(0xe4, 0xe7, 0xea));
  p.setColor(QPalette::PlaceholderText, QColor(0x80, 0x85, 0x8c));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Light, QColor(0x3c, 0x40, 0x46));
  p.setColor(QPalette::Midlight, QColor(0x2c, 0x2f, 0x35));
  p.setColor(QPalette::Mid, QColor(0x24, 0x26, 0x2a));
  p.setColor(QPalette::Dark, QColor(0x0b, 0x0c, 0x0d));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(0x3c, 0xd0, 0x3c));
  p.setColor(QPalette::LinkVisited, QColor(0x2f, 0xa8, 0x2f));
  // setColor without a group writes every group, so the disabled colours must come after the
  // general ones or they would be overwritten.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, dimText);
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x2a, 0x2c, 0x30));
  // Disabled entry fields take the window's colour and so blend into their surroundings.
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  return p;
}

void UseSkinStyle() {
  // The factory returns null when it has no such style; the current style then stays and the
  // palette is applied all the same.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  const QPalette palette = SkinPalette();
  QApplication::setPalette(palette);
  // Tooltips keep a palette of their own, so the application's is not enough.
  QToolTip::setPalette(palette);
}

}  // namespace q905
