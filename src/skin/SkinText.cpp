/*
 * Turns a family name and a SkinFont into a QFont, and measures or paints captions with it.
 * MakeSkinFont asks DrawnFontFamily for an installed family, whose answers are kept in one static
 * cache. MeasureText and DrawText take the finished font and the same TextFlags, so a caption has
 * to be measured and drawn with equal flags for the two to agree.
 */
#include "skin/SkinText.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>

namespace q905 {
namespace {

QRect ToQRect(const IntRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

int QtFlags(unsigned flags) {
  int f = 0;
  if (flags & TextHCentre)
    f |= Qt::AlignHCenter;
  else if (flags & TextRight)
    f |= Qt::AlignRight;
  else
    f |= Qt::AlignLeft;
  if (flags & TextSingleLine) {
    f |= Qt::TextSingleLine;
    if (flags & TextVCentre)
      f |= Qt::AlignVCenter;
    else
      f |= Qt::AlignTop;
  } else {
    // Vertical centring applies to single lines only; callers place
    // multi-line text themselves.
    f |= Qt::AlignTop;
    if (flags & TextWordBreak) f |= Qt::TextWordWrap;
  }
  return f;
}

}  // namespace

namespace {

QString AskFontDatabase(const QString& family) {
  if (!family.isEmpty() && QFontDatabase::hasFamily(family)) return family;
  for (const QString& real : {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")})
    if (QFontDatabase::hasFamily(real)) return real;
  return family;
}

// The answers of the application whose font database gave them.
struct DrawnFamilies {
  // Turns null when the application is destroyed, so a later one never matches it, even at the
  // same address, and starts with no answers kept.
  QPointer<QGuiApplication> app;
  QHash<QString, QString> drawn;
};

DrawnFamilies& Families() {
  static DrawnFamilies families;
  return families;
}

}  // namespace

QString DrawnFontFamily(const QString& family) {
  // Without a GUI application there is no font database to ask.
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return family;
  // Every caption drawn asks, and the font database takes long to answer:
  // its answers are kept until its fonts change.
  DrawnFamilies& families = Families();
  if (families.app != app) {
    families.app = app;
    families.drawn.clear();
    // Connected once per application, with app as the context object, so the connection ends with
    // it.
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { Families().drawn.clear(); });
  }
  if (const auto known = families.drawn.constFind(family); known != families.drawn.cend()) return *known;
  const QString drawn = AskFontDatabase(family);
  families.drawn.insert(family, drawn);
  return drawn;
}

QFont MakeSkinFont(const QString& family, const SkinFont& font) {
  QFont f;
  const QString drawn = DrawnFontFamily(family);
  if (!drawn.isEmpty()) f.setFamily(drawn);
  // A size of zero or less counts as 8 points.
  const int size = font.size > 0 ? std::min(font.size, 500) : 8;
  // Adding half the divisor rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11.
  f.setPixelSize((size * 96 + 36) / 72);
  f.setBold(font.style & StyleBold);
  f.setItalic(font.style & StyleItalic);
  f.setUnderline(font.style & StyleUnderline);
  f.setStrikeOut(font.style & StyleStrikeOut);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

IntRect MeasureText(const QFont& font, const IntRect& rect, const QString& text, unsigned flags) {
  const QFontMetrics fm(font);
  QRect bound;
  if (flags & TextSingleLine) {
    bound = QRect(0, 0, fm.horizontalAdvance(text), fm.height());
    if ((flags & TextEndEllipsis) && bound.width() > rect.Width()) bound.setWidth(std::max(0, rect.Width()));
  } else {
    // The height is practically unlimited, so the text's lines alone decide the result. Horizontal
    // alignment is masked out because only the size of the bound is used.
    bound = fm.boundingRect(QRect(0, 0, std::max(1, rect.Width()), 1 << 20), QtFlags(flags) & ~Qt::AlignHorizontal_Mask,
                            text);
  }
  return {rect.left, rect.top, rect.left + bound.width(), rect.top + bound.height()};
}

void DrawText(RgbBitmap& picture, const QFont& font, uint32_t colour, const IntRect& rect, const IntRect& clip,
              const QString& text, unsigned flags) {
  const IntRect c = Intersect(clip, {0, 0, picture.Width(), picture.Height()});
  if (c.IsEmpty() || text.isEmpty()) return;
  // The image wraps the picture's memory without a copy, so the painter writes straight into the
  // picture.
  QImage image(picture.Bits(), picture.Width(), picture.Height(), picture.Stride(), QImage::Format_RGB888);
  QPainter painter(&image);
  painter.setClipRect(ToQRect(c));
  painter.setFont(font);
  // Red sits in the lowest byte: 0x0000FF is pure red.
  painter.setPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  painter.setBrush(Qt::NoBrush);
  QString shown = text;
  if ((flags & TextSingleLine) && (flags & TextEndEllipsis))
    shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, rect.Width()));
  painter.drawText(ToQRect(rect), QtFlags(flags), shown);
}

}  // namespace q905
