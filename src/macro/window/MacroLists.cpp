/*
 * Supplies and paints the rows of the macro name list and the event list. The models keep no copy:
 * they read the store and the event rows through references at each request, so a change in the
 * row count has to be followed by Reload. The name delegate takes its text from the model, while
 * the event delegate reads the rows directly because it needs their kind as well as their text.
 * Both paint in the same order: background, text, focus frame.
 */
#include "macro/window/MacroLists.h"

#include <QPainter>

namespace q905 {

namespace {

// Selection is shown by tinting the base colour, not with the palette's highlight, so the text
// colour can stay the same.
void DrawRowBackground(QPainter* painter, const QStyleOptionViewItem& option) {
  QColor base = option.palette.color(QPalette::Base);
  if (option.state & QStyle::State_Selected) base = SelectionTint(base);
  painter->fillRect(option.rect, base);
}

void DrawFocus(QPainter* painter, const QStyleOptionViewItem& option) {
  if (!(option.state & QStyle::State_HasFocus)) return;
  QPen pen(option.palette.color(QPalette::Text), 1, Qt::DotLine);
  painter->setPen(pen);
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is shrunk by
  // one to stay inside the row.
  painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
}

// Text too long for the rectangle ends in an ellipsis instead of running into the next column.
void DrawText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, const QString& text,
              Qt::Alignment align) {
  painter->setPen(option.palette.color(QPalette::Text));
  const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, rect.width());
  painter->drawText(rect, int(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

// The device and action columns: short words in place of the form's pictures.
QString DeviceWord(EventKind kind) {
  switch (kind) {
    case EventDelay: return QStringLiteral("Delay");
    case EventMouseDown:
    case EventMouseUp: return QStringLiteral("Mouse");
    default: return QStringLiteral("Key");
  }
}

// Any kind that is neither a press nor a release gets the clock.
QString ActionGlyph(EventKind kind) {
  switch (kind) {
    case EventKeyDown:
    case EventMouseDown: return QString(QChar(0x25BC));  // down-pointing triangle
    case EventKeyUp:
    case EventMouseUp: return QString(QChar(0x25B2));
    default: return QString(QChar(0x25F7));  // clock face
  }
}

}  // namespace

// The weights add up to 256, so a channel cannot leave 0 to 255. White becomes (225, 237, 250):
// for red, (255 * 172 + 166 * 84) / 256 = 225, rounded down.
QColor SelectionTint(const QColor& pixel) {
  const auto mix = [](int channel, int tint) { return (channel * 172 + tint * 84) / 256; };
  return QColor(mix(pixel.red(), 166), mix(pixel.green(), 202), mix(pixel.blue(), 240));
}

QVariant MacroNameModel::data(const QModelIndex& index, int role) const {
  // A row beyond the store's count yields an empty variant instead of reaching into the store.
  if (!index.isValid() || index.row() >= store_.RowCount()) return {};
  if (role == Qt::DisplayRole) return store_.RowText(index.row());
  return {};
}

QVariant EventRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !rows_.IsRow(index.row())) return {};
  if (role == Qt::DisplayRole) return rows_.Row(index.row()).text;
  // Gives the row's Value() to callers that want more than the displayed text.
  if (role == Qt::UserRole) return rows_.Row(index.row()).Value();
  return {};
}

// The view uses one painter for many rows, so the pen changes made by the helpers are undone by
// save and restore.
void MacroNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  DrawRowBackground(painter, option);
  DrawText(painter, option, option.rect.adjusted(4, 0, 0, 0), index.data().toString(), Qt::AlignLeft);
  DrawFocus(painter, option);
  painter->restore();
}

QSize MacroNameDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), rowHeight_};
}

// A row that no longer exists still gets its background and focus frame, only no text.
void EventRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  DrawRowBackground(painter, option);
  const QRect r = option.rect;
  const auto column = [&](int left, int width) { return QRect(r.left() + left, r.top(), width, r.height()); };
  if (rows_.IsRow(index.row())) {
    const EventRow& row = rows_.Row(index.row());
    if (columns_.numberWidth > 0)
      DrawText(painter, option, column(columns_.numberLeft, columns_.numberWidth), QString::number(index.row() + 1),
               Qt::AlignHCenter);
    if (columns_.deviceWidth > 0)
      DrawText(painter, option, column(columns_.deviceLeft, columns_.deviceWidth), DeviceWord(row.kind), Qt::AlignLeft);
    if (columns_.actionWidth > 0)
      DrawText(painter, option, column(columns_.actionLeft, columns_.actionWidth), ActionGlyph(row.kind),
               Qt::AlignLeft);
    // The key text runs to the row's right edge whatever keyWidth says. With keyLeft 120 in a row
    // 300 wide it starts at 124 and has 176 pixels; in a row narrower than 124 the width stops at
    // 0.
    const int keyLeft = columns_.keyWidth > 0 ? columns_.keyLeft : 0;
    DrawText(painter, option, QRect(r.left() + keyLeft + 4, r.top(), std::max(0, r.width() - keyLeft - 4), r.height()),
             row.text, Qt::AlignLeft);
  }
  DrawFocus(painter, option);
  painter->restore();
}

// The height is the one given with SetColumns. The window sets uniform item sizes on the list, so
// one height has to do for all rows.
QSize EventRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), rowHeight_};
}

}  // namespace q905
