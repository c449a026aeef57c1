#pragma once
// The rows of the macro window's event list: one event word each, with its
// kind and display text, plus the list's selection and scroll position, so
// that every editing rule runs without a widget. The window draws from here.

#include "macro/DescribeAssignment.h"
#include "macro/MacroRecord.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace q905 {

enum EventKind : uint8_t {
  EventKeyDown = 0,
  EventKeyUp = 1,
  EventDelay = 2,
  EventMouseDown = 3,
  EventMouseUp = 4,
};

inline constexpr int MaxEventRows = MaxMacroEvents;
inline constexpr int DelayLimitMs = 0x3FFF;

struct EventRow {
  QString text;
  uint16_t word = 0;
  EventKind kind = EventKeyDown;
  // The list's item value: the event word high, the kind low.
  uint32_t Value() const { return (uint32_t(word) << 16) | kind; }
  bool IsDelay() const { return word > 0xBFFF; }
};

// "Left", "Right", "Middle", "Backward" or "Forward" for a mouse event word
// whose low byte is exactly one button bit; empty otherwise.
QString MouseButtonName(uint16_t word);
// The row a stored event word is shown as; none for a word that makes no row.
std::optional<EventRow> RowFromWord(uint16_t word, const KeyNameLookup& keyName);
// The delay a typed text stands for: the text before "ms", 10 when that is
// not a number, limited to 1..16383.
int ParseDelayText(const QString& text);
QString DelayText(int ms);

class MacroEventRows {
 public:
  explicit MacroEventRows(KeyNameLookup keyName = ProgramKeyName);

  int Count() const { return int(rows_.size()); }
  const EventRow& Row(int row) const { return rows_.at(size_t(row)); }
  bool IsRow(int row) const { return row >= 0 && row < Count(); }
  std::vector<uint16_t> Words() const;
  void Clear();

  // Inserts at index, or appends when index is outside the rows; refused
  // when the list is full.
  bool AddEventRow(int index, const QString& text, uint16_t word, EventKind kind, bool scrollToEnd);
  bool AddDelayRow(int index, int ms, bool scrollToEnd);
  // Refused for a key without a name or a word that is no key event: mouse
  // buttons are never recorded, their rows come only from stored macros.
  bool AddKeyRow(int index, uint16_t word, bool scrollToEnd);
  // The rows of an action image; true when one of its words is a delay.
  bool ShowImage(const ActionImage& image);
  // The row becomes a delay of ms (1..16383), keeping its kind.
  bool SetDelay(int row, int ms);

  // Selection: the current row is the focused one (-1 none).
  int Current() const { return current_; }
  void SetCurrent(int row);  // focus only
  void SelectOnly(int row);  // the row alone, focused; -1 clears
  void SetSelected(int row, bool on);
  bool IsSelected(int row) const { return IsRow(row) && selected_[size_t(row)]; }
  int SelectedCount() const;
  int FirstSelected() const;
  int LastSelected() const;

  // Scrolling, with as many rows visible as the view reports.
  int TopRow() const { return top_; }
  void SetTopRow(int row);
  int VisibleRows() const { return visible_; }
  void SetVisibleRows(int rows) { visible_ = std::max(1, rows); }
  void ScrollToEnd();
  void ScrollToMiddle(int row);

  void DeleteSelectedRows();
  // Moves the selected block by d (-1 up, +1 down); false when it cannot.
  bool MoveSelectedRows(int d);

  // Called after every change of rows, selection or scrolling.
  std::function<void()> changed;

 private:
  void Changed() const {
    if (changed) changed();
  }

  KeyNameLookup keyName_;
  std::vector<EventRow> rows_;
  std::vector<uint8_t> selected_;  // 1 for a selected row
  int current_ = -1;
  int top_ = 0;
  int visible_ = 10;
};

}  // namespace q905
