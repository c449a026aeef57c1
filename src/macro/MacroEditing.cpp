#include "macro/MacroEditing.h"

namespace q905 {

// The recorder is handed rows_, so rows_ must stay declared before recorder_.
MacroEditing::MacroEditing(MacroStore& store, MacroEditingHooks hooks, KeyNameLookup keyName, KeyConverter convert)
    : store_(store), hooks_(std::move(hooks)), rows_(std::move(keyName)), recorder_(rows_, std::move(convert)) {
  insertSettings_ = MakeDefaultMacroRecord().header;
}

void MacroEditing::ShowWorkingRecord() {
  // The flag is only switched on here; an image without delays leaves it as it was.
  if (rows_.ShowImage(store_.Working().image)) store_.Working().header.recordFlags |= RecordDelays;
}

bool MacroEditing::BuildImage() {
  const QString repeat = hooks_.repeatText ? hooks_.repeatText() : QString::number(store_.Working().header.repeatCount);
  return store_.BuildMacroImage(rows_.Words(), repeat);
}

HookOutcome MacroEditing::OnHookKey(const RecordedKey& key, HookSituation situation) {
  const HookOutcome outcome = recorder_.OnHookKey(key, situation, store_.Working().header);
  // A full outcome ends recording by the complete stop, which also builds the image and turns the
  // hooks off.
  if (outcome.full && Recording()) SetRecording(false, true);
  return outcome;
}

void MacroEditing::Hooks(bool keyboard, bool mouse) {
  recorder_.ResetHookMemory();
  if (hooks_.keyboardHook) hooks_.keyboardHook(keyboard);
  if (hooks_.mouseHook) hooks_.mouseHook(mouse);
}

void MacroEditing::SetHooks(bool on) {
  hookWanted_ = mouseHookWanted_ = on;
  Hooks(on, on);
}

void MacroEditing::ApplicationActive(bool active) {
  // Calls Hooks and not SetHooks, so the wanted flags survive the time without focus.
  if (active)
    Hooks(hookWanted_, mouseHookWanted_);
  else
    Hooks(false, false);
}

void MacroEditing::RestoreView(int top, int current) {
  rows_.SetTopRow(top);
  rows_.SelectOnly(rows_.IsRow(current) ? current : -1);
}

void MacroEditing::SetRecording(bool on, bool full) {
  recorder_.SetRecordingFlag(on);
  if (hooks_.recordingChanged) hooks_.recordingChanged(on, full);
  if (!full) return;
  if (!on) {
    // Read before the reload refills the rows, so that RestoreView can return to the same place.
    const int top = rows_.TopRow(), current = rows_.Current();
    SetHooks(false);
    // With no rows the image is not built, and the reload alone decides what the list shows.
    if (rows_.Count() > 0) BuildImage();
    store_.LoadSelectedMacro(store_.Selected());
    ShowWorkingRecord();
    RestoreView(top, current);
    if (hooks_.controlsEnabled) hooks_.controlsEnabled(true);
    return;
  }
  // Naming reloads the macro, so it goes before the list is emptied.
  store_.NameUnnamedMacros(false);
  // A cursor of 0 or more keeps the present rows and records among them.
  if (recorder_.InsertCursor() == -1) {
    store_.Working().image = DefaultMacroImage();
    ShowWorkingRecord();
  }
  if (hooks_.controlsEnabled) hooks_.controlsEnabled(false);
  SetHooks(true);
}

bool MacroEditing::ToggleFromMainPage() {
  // Needs a selected macro only to start; a running recording can be stopped without one.
  if (!Recording() && !MacroSelected()) {
    SetRecording(false, false);
    return false;
  }
  recorder_.SetInsertCursor(-1);
  SetRecording(!Recording(), true);
  return true;
}

void MacroEditing::StartRecordBefore() {
  recorder_.SetInsertCursor(rows_.Current());
  SetRecording(!Recording(), true);
}

void MacroEditing::StartRecordAfter() {
  // Focus on row 4 gives cursor 5; without a focused row the -1 makes the recording replace the
  // whole list.
  recorder_.SetInsertCursor(rows_.Current() < 0 ? -1 : rows_.Current() + 1);
  SetRecording(!Recording(), true);
}

EventMenuState MacroEditing::MenuState(bool insertSkins) const {
  EventMenuState state;
  const int count = rows_.Count(), selected = rows_.SelectedCount();
  state.deleteAll = MacroSelected() && !Recording() && count > 0;
  if (!MacroSelected() || Recording() || count == 0 || selected == 0) return state;
  const bool one = selected == 1;
  state.menu = true;
  // The last insert is allowed at 124 rows, which fills the list to 125.
  state.insertDelay = one && count <= MaxEventRows - 1;
  state.editDelay = one && rows_.Row(rows_.FirstSelected()).IsDelay();
  state.remove = true;
  state.up = rows_.FirstSelected() > 0;
  state.down = rows_.LastSelected() < count - 1;
  state.insertPage = insertSkins && one && count < MaxEventRows;
  return state;
}

int MacroEditing::InsertDelayBeforeRow() {
  // Without focus the delay goes to the top. In an empty list row 0 is outside the rows, so it is
  // appended and still ends up at 0. The image is left to FinishDelayEdit, once the delay has been
  // typed.
  const int row = std::max(rows_.Current(), 0);
  if (!rows_.AddDelayRow(row, InsertedDelayMs, false)) return -1;
  const int at = std::min(row, rows_.Count() - 1);
  rows_.SelectOnly(at);
  return at;
}

int MacroEditing::InsertDelayAfterRow() {
  const int row = rows_.Current() + 1;
  // Decided before the add, which changes the count: with focus on the last of 5 rows, row 5 does
  // not exist yet, so the delay is appended and lands at 5.
  const bool append = !rows_.IsRow(row);
  if (!rows_.AddDelayRow(row, InsertedDelayMs, append)) return -1;
  const int at = append ? rows_.Count() - 1 : row;
  rows_.SelectOnly(at);
  return at;
}

void MacroEditing::AfterMenuAction() {
  rows_.SelectOnly(rows_.Current());
  BuildImage();
}

void MacroEditing::DeleteSelected() {
  rows_.DeleteSelectedRows();
  AfterMenuAction();
}

void MacroEditing::DeleteAll() {
  rows_.Clear();
  BuildImage();
}

bool MacroEditing::Move(int d) {
  if (!rows_.MoveSelectedRows(d)) return false;
  BuildImage();
  return true;
}

void MacroEditing::FinishDelayEdit(int row, const QString& text, bool cancel) {
  if (!rows_.IsRow(row) || !rows_.IsRow(rows_.Current())) return;
  const EventRow& old = rows_.Row(row);
  // Cancel masks the old delay out of the word, so 0xC014 gives 20 again. A row that was no delay
  // has none to return to and takes the text even on cancel.
  const int ms = cancel && old.IsDelay() ? (old.word & DelayLimitMs) : ParseDelayText(text);
  rows_.SetDelay(row, ms);
  BuildImage();
}

void MacroEditing::OpenInsertPage(int mode) {
  insertOpen_ = true;
  insertMode_ = std::clamp(mode, int(InsertRecordBefore), int(InsertDelayAfter));
  // Dropping the snapshot lets the next record press on the page take a new one.
  snapshot_.reset();
}

bool MacroEditing::InsertToggleRecording() {
  MacroRecord& working = store_.Working();
  // Only the first press saves the record and view; later presses keep that state, so cancel
  // undoes all of the page's recordings. The page's settings then replace the working header,
  // except for the name.
  if (!snapshot_) {
    snapshot_ = working;
    MacroRecord settings{};
    settings.header = insertSettings_;
    settings.CopyNameFrom(working);
    working.header = settings.header;
    snapshotTop_ = rows_.TopRow();
    snapshotCurrent_ = rows_.Current();
    snapshotRows_ = rows_.Count();
  }
  if (!Recording() && !MacroSelected()) return false;
  const bool after = insertMode_ == InsertRecordAfter;
  const int current = rows_.Current();
  int cursor;
  // With focus on row 3 the cursor is 3 or 4. Without focus, 6 rows give 0 for before and 6 for
  // after, and an empty list gives -1.
  if (current >= 0)
    cursor = after ? current + 1 : current;
  else
    cursor = rows_.Count() == 0 ? -1 : (after ? rows_.Count() : 0);
  recorder_.SetInsertCursor(cursor);
  SetRecording(!Recording(), true);
  return true;
}

void MacroEditing::InsertOk(const QString& delayText) {
  // The stop comes first because it reloads the rows and restores the focus, which the delay's
  // position depends on.
  if (Recording()) SetRecording(false, true);
  if (insertMode_ == InsertDelayBefore || insertMode_ == InsertDelayAfter) {
    bool ok = false;
    const int typed = delayText.trimmed().toInt(&ok);
    // Text such as "50ms" is no number here and gives 20, while 0 is raised to 1 and 20000 lowered
    // to 16383 below.
    const int ms = ok ? typed : InsertedDelayMs;
    const int current = rows_.Current();
    const int row = insertMode_ == InsertDelayBefore ? std::max(current, 0) : current + 1;
    const bool append = !rows_.IsRow(row);
    if (rows_.AddDelayRow(row, std::clamp(ms, 1, DelayLimitMs), append))
      rows_.SelectOnly(append ? rows_.Count() - 1 : row);
  }
  BuildImage();
  snapshot_.reset();
  insertOpen_ = false;
  recorder_.SetInsertCursor(-1);
}

void MacroEditing::InsertCancel() {
  if (Recording()) SetRecording(false, true);
  if (snapshot_) {
    MacroRecord restored = *snapshot_;
    // Starting a recording may have named the macro after the snapshot was taken, so the present
    // name is kept.
    restored.CopyNameFrom(store_.Working());
    store_.Working() = restored;
    store_.CommitCurrentMacro(store_.Selected());
    ShowWorkingRecord();
    RestoreView(snapshotTop_, snapshotCurrent_);
  }
  snapshot_.reset();
  insertOpen_ = false;
  recorder_.SetInsertCursor(-1);
}

}  // namespace q905
