#pragma once
// The editing rules of the macro window's event list: recording on and off,
// the event menu's actions and what they allow, in-place delay edits and the
// insert page with its snapshot. The working record is the store's; after
// every change of the rows the record's action image is built again.

#include "macro/EventRows.h"
#include "macro/MacroRecorder.h"
#include "macro/MacroStore.h"

#include <functional>
#include <optional>

namespace q905 {

// What the window does for the editor; empty functions do nothing.
struct MacroEditingHooks {
  std::function<void(bool on)> keyboardHook;
  std::function<void(bool on)> mouseHook;
  // The repeat count entry's text; the working record's count when empty.
  std::function<QString()> repeatText;
  // Recording switched; full says whether the whole window follows.
  std::function<void(bool on, bool full)> recordingChanged;
  // The window's controls (all but the recording buttons) follow on.
  std::function<void(bool on)> controlsEnabled;
};

// What the event menu offers and the event buttons of the main page allow.
struct EventMenuState {
  bool menu = false;         // the menu opens at all
  bool insertDelay = false;  // also both record entries
  bool editDelay = false;
  bool remove = false;
  bool up = false;
  bool down = false;
  bool insertPage = false;
  bool deleteAll = false;
};

enum InsertMode { InsertRecordBefore = 0, InsertRecordAfter = 1, InsertDelayBefore = 2, InsertDelayAfter = 3 };

inline constexpr int InsertedDelayMs = 20;

class MacroEditing {
 public:
  MacroEditing(MacroStore& store, MacroEditingHooks hooks, KeyNameLookup keyName = ProgramKeyName,
               KeyConverter convert = ProgramKeyConversion);

  MacroEventRows& Rows() { return rows_; }
  const MacroEventRows& Rows() const { return rows_; }
  MacroRecorder& Recorder() { return recorder_; }
  MacroStore& Store() { return store_; }
  bool Recording() const { return recorder_.Recording(); }
  bool MacroSelected() const { return store_.Selected() >= 0 && store_.Selected() < store_.Count(); }

  // The rows of the working record; a delay among them turns delay recording on.
  void ShowWorkingRecord();
  // The rows become the selected macro's image.
  bool BuildImage();

  HookOutcome OnHookKey(const RecordedKey& key, HookSituation situation);

  void SetRecording(bool on, bool full);
  // The main page's record buttons: false (and nothing starts) without a
  // selected macro while not recording.
  bool ToggleFromMainPage();
  void StartRecordBefore();
  void StartRecordAfter();

  // Both hooks as the window wants them; the wanted state is remembered.
  void SetHooks(bool on);
  // The application lost or regained the focus: hooks off, or back as wanted.
  void ApplicationActive(bool active);
  bool HookWanted() const { return hookWanted_; }
  bool MouseHookWanted() const { return mouseHookWanted_; }

  // Event menu actions. The delay inserts give the row to edit in place.
  EventMenuState MenuState(bool insertSkins) const;
  int InsertDelayBeforeRow();
  int InsertDelayAfterRow();
  void DeleteSelected();
  void DeleteAll();
  bool Move(int d);
  // Applies an in-place delay edit of the row: the typed text, or with
  // cancel the row's old delay.
  void FinishDelayEdit(int row, const QString& text, bool cancel);
  // Only the focused row stays selected and the image is built again.
  void AfterMenuAction();

  // Insert page.
  bool InsertPageOpen() const { return insertOpen_; }
  int InsertModeChosen() const { return insertMode_; }
  void OpenInsertPage(int mode);
  MacroHeader& InsertSettings() { return insertSettings_; }
  bool HasSnapshot() const { return snapshot_.has_value(); }
  int SnapshotRowCount() const { return snapshotRows_; }
  // The insert page's record button; false when no macro is selected.
  bool InsertToggleRecording();
  // "Ok": a delay mode inserts the delay (20 ms for a text that is no number).
  void InsertOk(const QString& delayText);
  // "Cancel": the working record comes back from the snapshot.
  void InsertCancel();
  // The main page's "Ok" while the insert page is open.
  bool InsertAllowsOk() const { return !Recording() || rows_.Count() != snapshotRows_; }

 private:
  void Hooks(bool keyboard, bool mouse);
  void RestoreView(int top, int current);

  MacroStore& store_;
  MacroEditingHooks hooks_;
  MacroEventRows rows_;
  MacroRecorder recorder_;
  bool hookWanted_ = false;
  bool mouseHookWanted_ = false;

  bool insertOpen_ = false;
  int insertMode_ = InsertRecordAfter;
  MacroHeader insertSettings_{};
  std::optional<MacroRecord> snapshot_;
  int snapshotTop_ = 0, snapshotCurrent_ = -1, snapshotRows_ = 0;
};

}  // namespace q905
