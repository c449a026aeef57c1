#include "macro/EventRows.h"

#include <algorithm>

namespace q905 {

namespace {
constexpr uint16_t PhaseMouseDown = 0x0000;
constexpr uint16_t PhaseMouseUp = 0x4000;
}  // namespace

// The low byte must be exactly one button bit; two buttons together, such as 0x03, have no name.
QString MouseButtonName(uint16_t word) {
  switch (word & 0xFF) {
    case 0x01: return QStringLiteral("Left");
    case 0x02: return QStringLiteral("Right");
    case 0x04: return QStringLiteral("Middle");
    case 0x08: return QStringLiteral("Backward");
    case 0x10: return QStringLiteral("Forward");
    default: return QString();
  }
}

QString DelayText(int ms) { return QStringLiteral("%1 ms").arg(ms); }

// The delay test comes first because the remaining bits of a delay word are milliseconds and could
// pass for a mouse or key code. Words without a name give no row.
std::optional<EventRow> RowFromWord(uint16_t word, const KeyNameLookup& keyName) {
  const uint16_t phase = word & macro_event::PhaseMask;
  if (phase == macro_event::PhaseDelay) return EventRow{DelayText(word & DelayLimitMs), word, EventDelay};
  if ((word & macro_event::SourceMask) == macro_event::SourceMouse) {
    const QString name = MouseButtonName(word);
    if (name.isEmpty() || (phase != PhaseMouseDown && phase != PhaseMouseUp)) return std::nullopt;
    return EventRow{name, word, phase == PhaseMouseDown ? EventMouseDown : EventMouseUp};
  }
  const uint16_t usage = EventKeyUsage(word);
  const QString name = usage != 0 && keyName ? keyName(usage) : QString();
  if (name.isEmpty()) return std::nullopt;
  // Delays have already returned, so a key word with either top bit set counts as a release.
  return EventRow{name, word, (word & 0xC000) == 0 ? EventKeyDown : EventKeyUp};
}

// Reads back what DelayText writes: "250 ms" gives 250. Unreadable text gives 10, and "0 ms" is
// raised to 1.
int ParseDelayText(const QString& text) {
  const qsizetype ms = text.indexOf(QStringLiteral("ms"));
  bool ok = false;
  const qlonglong value = (ms < 0 ? text : text.left(ms)).trimmed().toLongLong(&ok);
  if (!ok) return 10;
  return int(std::clamp<qlonglong>(value, 1, DelayLimitMs));
}

MacroEventRows::MacroEventRows(KeyNameLookup keyName) : keyName_(std::move(keyName)) {}

std::vector<uint16_t> MacroEventRows::Words() const {
  std::vector<uint16_t> words;
  words.reserve(rows_.size());
  for (const EventRow& row : rows_) words.push_back(row.word);
  return words;
}

void MacroEventRows::Clear() {
  rows_.clear();
  selected_.clear();
  current_ = -1;
  top_ = 0;
  Changed();
}

// Inserts before the given row, or appends when the index is not a row. A full list is refused and
// left unchanged.
bool MacroEventRows::AddEventRow(int index, const QString& text, uint16_t word, EventKind kind, bool scrollToEnd) {
  if (Count() >= MaxEventRows) return false;
  const size_t at = IsRow(index) ? size_t(index) : rows_.size();
  rows_.insert(rows_.begin() + ptrdiff_t(at), EventRow{text, word, kind});
  selected_.insert(selected_.begin() + ptrdiff_t(at), false);
  // The current row keeps pointing at the same event: with row 2 current, an insertion at 2 makes
  // it 3.
  if (current_ >= int(at)) ++current_;
  if (scrollToEnd) ScrollToEnd();
  Changed();
  return true;
}

// Accepts a delay of 0, unlike SetDelay, which starts at 1.
bool MacroEventRows::AddDelayRow(int index, int ms, bool scrollToEnd) {
  const int delay = std::clamp(ms, 0, DelayLimitMs);
  return AddEventRow(index, DelayText(delay), uint16_t(delay | macro_event::PhaseDelay), EventDelay, scrollToEnd);
}

bool MacroEventRows::AddKeyRow(int index, uint16_t word, bool scrollToEnd) {
  const std::optional<EventRow> row = RowFromWord(word, keyName_);
  // A word that decodes to a delay or mouse event is refused here, so the row kind matches the
  // method called.
  if (!row || (row->kind != EventKeyDown && row->kind != EventKeyUp)) return false;
  return AddEventRow(index, row->text, word, row->kind, scrollToEnd);
}

// Replaces the rows with the image's used events, skipping words that cannot be shown. The result
// tells whether a delay was among them.
bool MacroEventRows::ShowImage(const ActionImage& image) {
  rows_.clear();
  selected_.clear();
  current_ = -1;
  bool delays = false;
  for (int i = 0; i < image.UsedEvents() && Count() < MaxEventRows; ++i) {
    const std::optional<EventRow> row = RowFromWord(image.Event(i), keyName_);
    if (!row) continue;
    delays = delays || row->kind == EventDelay;
    rows_.push_back(*row);
    selected_.push_back(false);
  }
  top_ = 0;
  ScrollToEnd();
  Changed();
  return delays;
}

bool MacroEventRows::SetDelay(int row, int ms) {
  if (!IsRow(row)) return false;
  const int delay = std::clamp(ms, 1, DelayLimitMs);
  EventRow& r = rows_[size_t(row)];
  r.word = uint16_t(delay | macro_event::PhaseDelay);
  r.text = DelayText(delay);
  Changed();
  return true;
}

// Moves the current row and leaves the selection as it is; SelectOnly changes both.
void MacroEventRows::SetCurrent(int row) {
  current_ = IsRow(row) ? row : -1;
  Changed();
}

void MacroEventRows::SelectOnly(int row) {
  std::fill(selected_.begin(), selected_.end(), false);
  current_ = IsRow(row) ? row : -1;
  if (current_ >= 0) selected_[size_t(current_)] = true;
  Changed();
}

void MacroEventRows::SetSelected(int row, bool on) {
  if (!IsRow(row)) return;
  selected_[size_t(row)] = on;
  Changed();
}

int MacroEventRows::SelectedCount() const { return int(std::count(selected_.begin(), selected_.end(), true)); }

int MacroEventRows::FirstSelected() const {
  const auto it = std::find(selected_.begin(), selected_.end(), true);
  return it == selected_.end() ? -1 : int(it - selected_.begin());
}

int MacroEventRows::LastSelected() const {
  const auto it = std::find(selected_.rbegin(), selected_.rend(), true);
  // A reverse iterator's distance to rend is one more than the row number: with row 3 of five
  // selected it is 4, hence the subtraction.
  return it == selected_.rend() ? -1 : int(selected_.rend() - it) - 1;
}

void MacroEventRows::SetTopRow(int row) {
  // Ten rows with four visible allow a top row of 0 to 6. A list shorter than the view stays at 0,
  // which also covers the negative value ScrollToEnd then passes.
  top_ = std::clamp(row, 0, std::max(0, Count() - visible_));
  Changed();
}

void MacroEventRows::ScrollToEnd() { SetTopRow(Count() - visible_); }

void MacroEventRows::ScrollToMiddle(int row) { SetTopRow(row - visible_ / 2); }

void MacroEventRows::DeleteSelectedRows() {
  int first = -1;
  // After an erase the next row has moved into this index, so the index advances only past rows
  // that stay.
  for (int row = 0; row < Count();) {
    if (!selected_[size_t(row)]) {
      ++row;
      continue;
    }
    if (first < 0) first = row;
    rows_.erase(rows_.begin() + row);
    selected_.erase(selected_.begin() + row);
  }
  if (first < 0) return;
  top_ = std::clamp(top_, 0, std::max(0, Count() - visible_));
  // The row that took the place of the first deleted one becomes current. Deleting rows 2 and 3 of
  // five leaves three rows and selects row 2.
  SelectOnly(Count() == 0 ? -1 : std::min(first, Count() - 1));
}

bool MacroEventRows::MoveSelectedRows(int d) {
  if (Count() < 2 || current_ < 0 || d == 0) return false;
  const int first = FirstSelected(), last = LastSelected();
  if (first < 0 || first + d < 0 || last + d >= Count()) return false;
  const int step = d > 0 ? 1 : -1;
  // From the far end in the direction of movement, so moved rows never
  // overtake one another.
  for (int n = 0; n < std::abs(d); ++n) {
    const int begin = step > 0 ? LastSelected() : FirstSelected();
    const int end = step > 0 ? FirstSelected() - 1 : LastSelected() + 1;
    for (int row = begin; row != end; row -= step) {
      if (!selected_[size_t(row)]) continue;
      std::swap(rows_[size_t(row)], rows_[size_t(row + step)]);
      std::swap(selected_[size_t(row)], selected_[size_t(row + step)]);
      if (current_ == row)
        current_ = row + step;
      else if (current_ == row + step)
        current_ = row;
    }
  }
  const int newFirst = first + d, newLast = last + d;
  int top = top_;
  if (newLast - newFirst + 1 > visible_) {
    const int leading = d > 0 ? newLast : newFirst;
    if (leading < top) top = leading;
    if (leading >= top + visible_) top = leading - visible_ + 1;
  } else {
    if (newFirst < top) top = newFirst;
    if (newLast >= top + visible_) top = newLast - visible_ + 1;
  }
  SetTopRow(top);
  return true;
}

}  // namespace q905
