/*
 * Feeds keystrokes with chosen timestamps into the macro editor and compares the resulting event
 * words. A key enters through OnHookKey, becomes one or more rows, and reaches the stored slot
 * when recording stops or an edit is finished, so tests check both RowWords and StoredWords. The
 * top two bits of a word separate key down (0x0000), key up (0x4000) and delay (0xC000,
 * milliseconds in the low 14 bits). The fixture appends and selects one macro first, since
 * recording needs a selection. The last tests check the row conversion and the delay settings
 * without an editor.
 */
#include "support/ConfigFolder.h"
#include "macro/MacroEditing.h"
#include "macro/RecordSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace q905 {
namespace {

using Words = std::vector<uint16_t>;

// Scan codes go in, but the recorded words carry USB HID usages: scan 0x1E for A becomes 0x04, and
// 0x1D for left Ctrl becomes 0xE0.
constexpr int ScanCtrl = 0x1D, ScanA = 0x1E, ScanB = 0x30, ScanC = 0x2E, ScanHangul = 0x72;

// 0x80 marks a release, the same bit a Windows low-level keyboard hook sets for key up.
RecordedKey Key(int scan, bool down, uint32_t time) { return {0, scan, down ? 0 : 0x80, 0, time}; }

Words ImageWords(const ActionImage& image) {
  Words words;
  for (int i = 0; i < image.UsedEvents(); ++i) words.push_back(image.Event(i));
  return words;
}

class MacroEditingTest : public ::testing::Test {
 protected:
  // Only the hook that switches the keyboard hook on and off is supplied, and it logs each
  // request; the others stay empty.
  MacroEditingTest()
      : editing(store, MacroEditingHooks{[this](bool on) { hookCalls.push_back(on); }, {}, {}, {}, {}}) {}

  void SetUp() override {
    store.LoadMacroStore(true);
    slot = store.AppendMacro(QStringLiteral("m"));
    store.LoadSelectedMacro(slot);
    // Comes last because the flags are written into the working record of the macro selected just
    // above.
    Delays(0);
  }

  // Delay mode flags and fixed delay of the working record.
  void Delays(uint8_t flags, int fixed = 1) {
    store.Working().header.recordFlags = flags;
    store.Working().header.fixedDelay.Set(fixed);
  }

  // Presses and releases through the hook with the window active.
  bool Hook(int scan, bool down, uint32_t time) {
    // The first flag says the window is active, the second that a key is being captured rather
    // than recorded.
    return editing.OnHookKey(Key(scan, down, time), {true, false}).swallow;
  }

  // The clock is advanced before each event and handed back to the caller: starting from 0, the
  // press is at 40 and the release at 80, and the next call goes on from there.
  void Type(int scan, uint32_t& time) {
    Hook(scan, true, time += 40);
    Hook(scan, false, time += 40);
  }

  Words RowWords() const { return editing.Rows().Words(); }
  Words StoredWords() const { return ImageWords(store.Slot(slot).image); }

  test::ConfigFolder folder;
  MacroStore store;
  std::vector<bool> hookCalls;
  // Takes store in its constructor and logs into hookCalls, so both have to be declared above it.
  MacroEditing editing;
  int slot = -1;
};

struct DelayCase {
  const char* what;
  uint8_t flags;
  int fixed;
  Words rows;
};

TEST_F(MacroEditingTest, RecordsCtrlAInEachDelayMode) {
  // The presses and releases come at 1000, 1100, 1250 and 1300, so the measured gaps are 100, 150
  // and 50 ms: 0xC064, 0xC096 and 0xC032. The fixed mode ignores them and writes 30 ms (0xC01E)
  // each time, and a fixed delay of 0 is raised to 1 ms. No delay row comes before the first
  // event.
  const std::vector<DelayCase> cases = {
      {"without delays", 0, 1, {0x00E0, 0x0004, 0x4004, 0x40E0}},
      {"measured delays", RecordDelays, 1, {0x00E0, 0xC064, 0x0004, 0xC096, 0x4004, 0xC032, 0x40E0}},
      {"fixed 30 ms", RecordDelays | RecordFixedDelay, 30, {0x00E0, 0xC01E, 0x0004, 0xC01E, 0x4004, 0xC01E, 0x40E0}},
      {"fixed but not positive",
       RecordDelays | RecordFixedDelay,
       0,
       {0x00E0, 0xC001, 0x0004, 0xC001, 0x4004, 0xC001, 0x40E0}},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.what);
    Delays(c.flags, c.fixed);
    // The first toggle empties the rows and starts recording, the second stops and stores; this is
    // why the cases do not add up in one list.
    ASSERT_TRUE(editing.ToggleFromMainPage());
    EXPECT_TRUE(editing.Recording());
    EXPECT_TRUE(Hook(ScanCtrl, true, 1000));
    Hook(ScanA, true, 1100);
    Hook(ScanA, false, 1250);
    Hook(ScanCtrl, false, 1300);
    EXPECT_EQ(RowWords(), c.rows);
    ASSERT_TRUE(editing.ToggleFromMainPage());
    EXPECT_FALSE(editing.Recording());
    EXPECT_EQ(StoredWords(), c.rows);
    EXPECT_EQ(ImageWords(store.Working().image), c.rows);
    EXPECT_EQ(store.Slot(slot).image.Kind(), KindMacro);
  }
  // These rows are left over from the last case, in which every delay is 1 ms.
  EXPECT_EQ(editing.Rows().Row(0).text, QStringLiteral("L-CTRL"));
  EXPECT_EQ(editing.Rows().Row(1).text, QStringLiteral("1 ms"));
  EXPECT_EQ(editing.Rows().Row(2).kind, EventKeyDown);
  EXPECT_EQ(editing.Rows().Row(4).kind, EventKeyUp);
  // The word 0x4004 of A's release sits in the upper 16 bits of the value.
  EXPECT_EQ(editing.Rows().Row(4).Value(), 0x40040001u);
}

TEST_F(MacroEditingTest, AutoRepeatLongGapsAndSelfReleasingKeys) {
  Delays(RecordDelays);
  editing.ToggleFromMainPage();
  Hook(ScanA, true, 0);
  // Repeats add no row and do not restart the clock: the release at 600 is measured from the press
  // at 0, giving 0xC258. The gap of 59400 ms before B is cut to 5000.
  Hook(ScanA, true, 500);  // auto-repeat
  Hook(ScanA, true, 530);
  Hook(ScanA, false, 600);
  Hook(ScanB, true, 60000);  // capped gap
  Hook(ScanB, false, 60010);
  // The editor adds the release itself, 10 ms after the press, or the recorded macro would leave
  // the key held down.
  Hook(ScanHangul, true, 60020);  // sends no release
  EXPECT_EQ(RowWords(),
            (Words{0x0004, 0xC258, 0x4004, 0xC000 | 5000, 0x0005, 0xC00A, 0x4005, 0xC00A, 0x0090, 0xC00A, 0x4090}));
  // A second press of the same key is not taken for auto-repeat.
  Hook(ScanHangul, true, 60030);
  // The second press adds a delay, the press, a delay and the release: 11 + 4 rows.
  EXPECT_EQ(editing.Rows().Count(), 15);
}

TEST_F(MacroEditingTest, SwallowsOnlyWhileActiveAndRecordingOrCapturing) {
  // With neither recording nor capture under way, the key passes through to the system.
  EXPECT_FALSE(Hook(ScanA, true, 0));
  HookOutcome capture = editing.OnHookKey(Key(ScanB, true, 10), {true, true});
  EXPECT_TRUE(capture.swallow);
  EXPECT_TRUE(capture.captured);
  EXPECT_EQ(capture.captureName, QStringLiteral("B"));
  EXPECT_EQ(capture.captureWord, 0x0005);
  // Only the press names the captured key; its release must not be taken for a second capture.
  capture = editing.OnHookKey(Key(ScanB, false, 20), {true, true});
  EXPECT_FALSE(capture.captured);
  editing.ToggleFromMainPage();
  EXPECT_FALSE(editing.OnHookKey(Key(ScanC, true, 30), {false, false}).swallow);
  EXPECT_EQ(editing.Rows().Count(), 1);  // recorded all the same
  // Starting to record asked for the hook once; capturing a key made no request of its own.
  EXPECT_EQ(hookCalls, (std::vector<bool>{true}));
}

TEST_F(MacroEditingTest, RecordingNeedsASelectedMacroAndStartsAfresh) {
  uint32_t time = 0;
  editing.ToggleFromMainPage();
  Type(ScanA, time);
  editing.ToggleFromMainPage();
  editing.ToggleFromMainPage();
  // Starting from the main page drops the earlier rows, so only B is stored in the end.
  EXPECT_EQ(editing.Rows().Count(), 0);
  Type(ScanB, time);
  editing.ToggleFromMainPage();
  EXPECT_EQ(StoredWords(), (Words{0x0005, 0x4005}));

  // An index of -1 selects nothing, and the toggle then refuses to start.
  store.LoadSelectedMacro(-1);
  EXPECT_FALSE(editing.ToggleFromMainPage());
  EXPECT_FALSE(editing.Recording());
}

TEST_F(MacroEditingTest, TheHundredTwentyFifthRowStopsRecording) {
  // A row index of -1 appends at the end. With 123 rows in place the press makes 124 and the
  // release 125, which is the limit.
  for (int i = 0; i < 123; ++i) ASSERT_TRUE(editing.Rows().AddDelayRow(-1, 5, false));
  editing.BuildImage();
  // New events go in at the cursor, so it is put on the last row to record at the end.
  editing.Rows().SelectOnly(122);
  editing.StartRecordAfter();
  ASSERT_TRUE(editing.Recording());
  Hook(ScanA, true, 0);
  EXPECT_TRUE(editing.Recording());
  Hook(ScanA, false, 10);
  EXPECT_FALSE(editing.Recording());
  EXPECT_EQ(editing.Rows().Count(), 125);
  EXPECT_FALSE(editing.Rows().AddDelayRow(-1, 5, false));
  // Reaching the limit also stores the macro, without a toggle from the user.
  EXPECT_EQ(store.Slot(slot).image.eventCount, 125);
}

// Near the limit a press goes in only with room for its release, so a
// recorded macro never ends with a key down; a press left out is said so.
TEST_F(MacroEditingTest, APressWithoutRoomForItsReleaseIsLeftOut) {
  struct Step {
    int scan;
    bool down;
  };
  // The limit of 125 rows decides each case. With 122 rows and delays on, press, delay and release
  // fill rows 123 to 125 exactly; with 123 rows the release would be the 126th, so the press is
  // refused. In the case with two keys, A takes row 123, and B would need rows for its own press
  // and release besides A's release, 126 in all.
  const struct Case {
    const char* name;
    int filled;  // delay rows already in the list
    uint8_t delays;
    std::vector<Step> steps;
    Words tail;  // the last rows recorded
    bool dropped;
  } cases[] = {
      // 124 rows: a press would be the 125th row, with no room for its release.
      {"press at the last row", 124, 0, {{ScanA, true}, {ScanA, false}}, {}, true},
      // A held while B is pressed: B is left out, A's release still goes in and ends it.
      {"second key while one is held",
       122,
       0,
       {{ScanA, true}, {ScanB, true}, {ScanA, false}, {ScanB, false}},
       {0x0004, 0x4004},
       true},
      // With delays a release needs its delay row as well.
      {"delays reserve their row", 122, RecordDelays, {{ScanA, true}, {ScanA, false}}, {0x0004, 0xC028, 0x4004}, false},
      {"delays leave no room", 123, RecordDelays, {{ScanA, true}, {ScanA, false}}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editing.Rows().Clear();
    for (int i = 0; i < c.filled; ++i) ASSERT_TRUE(editing.Rows().AddDelayRow(-1, 5, false));
    editing.BuildImage();
    Delays(c.delays);
    editing.Rows().SelectOnly(c.filled - 1);
    editing.StartRecordAfter();
    ASSERT_TRUE(editing.Recording());
    bool dropped = false;
    uint32_t time = 1000;
    for (const Step& step : c.steps) {
      // Collected over all steps, since the flag is reported only for the event that was left out.
      dropped |= editing.OnHookKey(Key(step.scan, step.down, time += 40), {true, false}).pressDropped;
    }
    EXPECT_EQ(dropped, c.dropped);
    // No step toggles recording off, so the editor must have stopped by itself.
    EXPECT_FALSE(editing.Recording());
    const Words rows = RowWords();
    ASSERT_GE(rows.size(), size_t(c.filled));
    EXPECT_EQ(Words(rows.begin() + c.filled, rows.end()), c.tail);
    // No key is left down.
    int down = 0;
    // Presses count +1, releases -1 and delays 0, so 0x0004, 0xC028, 0x4004 adds up to 0.
    for (uint16_t w : rows) down += (w & 0xC000) == 0 ? 1 : (w & 0xC000) == 0x4000 ? -1 : 0;
    EXPECT_EQ(down, 0);
    // The checks above do not abort the loop; this keeps a failed case from leaving the recording
    // on for the next one.
    if (editing.Recording()) editing.StartRecordAfter();
  }
}

TEST_F(MacroEditingTest, RecordsBeforeAndAfterTheCursor) {
  uint32_t time = 0;
  editing.ToggleFromMainPage();
  Type(ScanA, time);
  Type(ScanB, time);
  editing.ToggleFromMainPage();

  // Row 1 is A's release, so C goes in between the two pairs as rows 2 and 3, and the cursor
  // follows to the last row recorded.
  editing.Rows().SelectOnly(1);
  editing.StartRecordAfter();
  Type(ScanC, time);
  EXPECT_EQ(editing.Rows().Current(), 3);
  editing.StartRecordAfter();  // toggles off
  EXPECT_EQ(StoredWords(), (Words{0x0004, 0x4004, 0x0006, 0x4006, 0x0005, 0x4005}));

  // Recording before row 0 puts the new pair at the front in the order typed, not reversed.
  editing.Rows().SelectOnly(0);
  editing.StartRecordBefore();
  Type(ScanB, time);
  editing.StartRecordBefore();
  EXPECT_EQ(StoredWords(), (Words{0x0005, 0x4005, 0x0004, 0x4004, 0x0006, 0x4006, 0x0005, 0x4005}));
}

struct MoveCase {
  const char* what;
  std::vector<int> selected;
  int d;
  bool moved;
  Words words;
  int current;
};

TEST_F(MacroEditingTest, MovesSelectedRows) {
  // Each row is a delay whose length serves as its name, so the words show where it went. Separate
  // rows each change places with their neighbour: moving rows 0 and 2 of 1, 2, 3, 4 down gives 2,
  // 1, 4, 3. If one selected row has no room, the whole move is refused, even though row 1 could
  // have gone up on its own.
  const std::vector<MoveCase> cases = {
      {"one down", {1}, +1, true, {0xC001, 0xC003, 0xC002, 0xC004}, 2},
      {"block up", {2, 3}, -1, true, {0xC001, 0xC003, 0xC004, 0xC002}, 2},
      {"gapped down", {0, 2}, +1, true, {0xC002, 0xC001, 0xC004, 0xC003}, 3},
      {"top row up", {0, 1}, -1, false, {0xC001, 0xC002, 0xC003, 0xC004}, 1},
      {"last row down", {3}, +1, false, {0xC001, 0xC002, 0xC003, 0xC004}, 3},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    editing.Rows().Clear();
    for (int ms = 1; ms <= 4; ++ms) editing.Rows().AddDelayRow(-1, ms, false);
    // Puts the cursor on the last selected row; the loop then adds the other rows to the
    // selection.
    editing.Rows().SelectOnly(c.selected.back());
    for (int row : c.selected) editing.Rows().SetSelected(row, true);
    EXPECT_EQ(editing.Move(c.d), c.moved);
    EXPECT_EQ(RowWords(), c.words);
    EXPECT_EQ(editing.Rows().Current(), c.current);
    if (c.moved) {
      EXPECT_EQ(StoredWords(), c.words);
    }
  }
}

TEST_F(MacroEditingTest, MovingKeepsTheBlockInView) {
  for (int ms = 1; ms <= 20; ++ms) editing.Rows().AddDelayRow(-1, ms, false);
  MacroEventRows& rows = editing.Rows();
  rows.SetVisibleRows(5);
  rows.SetTopRow(0);
  rows.SelectOnly(4);
  editing.Move(+1);
  // Five rows from 0 show rows 0 to 4. The moved row lands on 5, so the list scrolls by one, just
  // enough to show it.
  EXPECT_EQ(rows.TopRow(), 1);
  rows.SetTopRow(10);
  editing.Move(-1);
  // The view was set well below the block; row 4 lies above it and becomes the top row.
  EXPECT_EQ(rows.TopRow(), 4);
}

TEST_F(MacroEditingTest, DeletesRowsAndEditsDelaysInPlace) {
  for (int ms = 1; ms <= 5; ++ms) editing.Rows().AddDelayRow(-1, ms, false);
  editing.Rows().SelectOnly(3);
  editing.Rows().SetSelected(1, true);
  editing.Rows().SetSelected(4, true);
  // Rows 1, 3 and 4 go, which leaves the delays of 1 and 3 ms and puts the cursor on the last row
  // left.
  editing.DeleteSelected();
  EXPECT_EQ(RowWords(), (Words{0xC001, 0xC003}));
  EXPECT_EQ(editing.Rows().Current(), 1);
  EXPECT_EQ(StoredWords(), (Words{0xC001, 0xC003}));

  // Typed text is brought into the range 1 to 16383, the most that fits beside the two type bits.
  // A trailing unit is ignored, and text without a number gives 10 ms.
  const std::vector<std::pair<QString, int>> typed = {
      {QStringLiteral("70000"), 16383}, {QStringLiteral("abc"), 10}, {QStringLiteral("25 ms"), 25},
      {QStringLiteral("0"), 1},         {QStringLiteral(" 7ms"), 7},
  };
  for (const auto& [text, ms] : typed) {
    editing.FinishDelayEdit(1, text, false);
    EXPECT_EQ(editing.Rows().Row(1).word, 0xC000 | ms) << text.toStdString();
    EXPECT_EQ(editing.Rows().Row(1).text, QStringLiteral("%1 ms").arg(ms));
  }
  // The last argument cancels the edit, so the row keeps the 7 ms from the final entry of the
  // list.
  editing.FinishDelayEdit(1, QStringLiteral("99"), true);
  EXPECT_EQ(editing.Rows().Row(1).word, 0xC007);
  EXPECT_EQ(StoredWords(), (Words{0xC001, 0xC007}));
}

TEST_F(MacroEditingTest, InsertsDelaysFromTheEventMenu) {
  uint32_t time = 0;
  editing.ToggleFromMainPage();
  Type(ScanA, time);
  editing.ToggleFromMainPage();
  editing.Rows().SelectOnly(0);
  EXPECT_EQ(editing.InsertDelayAfterRow(), 1);
  // Also returns 1, because the cursor has moved to the delay just inserted; from row 0 the new
  // row would have been 0. Both delays get the default of 20 ms, 0xC014.
  EXPECT_EQ(editing.InsertDelayBeforeRow(), 1);
  // Writes the changed rows to the stored macro; the insert calls are followed by this one step.
  editing.AfterMenuAction();
  EXPECT_EQ(StoredWords(), (Words{0x0004, 0xC014, 0xC014, 0x4004}));
  editing.Rows().SelectOnly(3);
  EXPECT_EQ(editing.InsertDelayAfterRow(), 4);
}

TEST_F(MacroEditingTest, MenuStateFollowsSelectionAndRecording) {
  EventMenuState state = editing.MenuState(true);
  EXPECT_FALSE(state.menu);
  EXPECT_FALSE(state.deleteAll);
  for (int ms = 1; ms <= 3; ++ms) editing.Rows().AddDelayRow(-1, ms, false);
  editing.Rows().SelectOnly(0);
  state = editing.MenuState(true);
  EXPECT_TRUE(state.menu && state.insertDelay && state.editDelay && state.remove && state.down && state.insertPage);
  // Row 0 cannot move up, the only entry checked here that is off for a single row at the top.
  EXPECT_FALSE(state.up);
  // With more than one row selected, removing still applies, while editing or inserting a delay
  // has no single row to act on.
  editing.Rows().SetSelected(2, true);
  state = editing.MenuState(false);
  EXPECT_TRUE(state.remove);
  EXPECT_FALSE(state.insertDelay || state.editDelay || state.down || state.insertPage);
  editing.ToggleFromMainPage();
  // While recording, both the row menu and deleting all rows are shut off.
  EXPECT_FALSE(editing.MenuState(true).menu);
  EXPECT_FALSE(editing.MenuState(true).deleteAll);
}

TEST_F(MacroEditingTest, InsertPageUsesItsSettingsAndCancelRestores) {
  uint32_t time = 0;
  editing.ToggleFromMainPage();
  Type(ScanA, time);
  editing.ToggleFromMainPage();
  const Words before = StoredWords();

  editing.OpenInsertPage(InsertRecordAfter);
  // The page records with settings of its own, apart from the flags in the working record's
  // header.
  editing.InsertSettings().recordFlags = RecordDelays | RecordFixedDelay;
  editing.InsertSettings().fixedDelay.Set(50);
  editing.Rows().SelectOnly(1);
  ASSERT_TRUE(editing.InsertToggleRecording());
  EXPECT_EQ(store.Working().Name(), QStringLiteral("m"));
  Type(ScanB, time);
  EXPECT_TRUE(editing.InsertAllowsOk());
  // Takes back the B recorded from the page, in the rows as well as in the stored macro.
  editing.InsertCancel();
  EXPECT_FALSE(editing.InsertPageOpen());
  EXPECT_EQ(StoredWords(), before);
  EXPECT_EQ(RowWords(), before);

  editing.OpenInsertPage(InsertRecordBefore);
  editing.InsertSettings().recordFlags = 0;
  editing.Rows().SelectOnly(0);
  editing.InsertToggleRecording();
  Type(ScanC, time);
  // Called with recording still on: OK ends it and stores the result, with C ahead of A.
  editing.InsertOk(QString());
  EXPECT_EQ(StoredWords(), (Words{0x0006, 0x4006, 0x0004, 0x4004}));
  EXPECT_EQ(store.Working().header.recordFlags, 0);

  editing.OpenInsertPage(InsertDelayAfter);
  editing.Rows().SelectOnly(3);
  // Text that is no number inserts the default of 20 ms (0xC014), unlike an edit of an existing
  // delay, which falls back to 10.
  editing.InsertOk(QStringLiteral("x"));
  EXPECT_EQ(StoredWords(), (Words{0x0006, 0x4006, 0x0004, 0x4004, 0xC014}));
}

TEST_F(MacroEditingTest, HooksFollowTheFocusAsWanted) {
  editing.SetHooks(true);
  editing.ApplicationActive(false);
  EXPECT_TRUE(editing.HookWanted());
  editing.ApplicationActive(true);
  editing.SetHooks(false);
  editing.ApplicationActive(true);
  // Losing the focus turns the hook off but leaves it wanted, so regaining it turns the hook on
  // again. Once it is no longer wanted, regaining the focus passes false.
  EXPECT_EQ(hookCalls, (std::vector<bool>{true, false, true, false, false}));
}

TEST(EventRowsTest, RowsFromStoredWords) {
  const KeyNameLookup names = [](uint16_t usage) { return usage == 0x04 ? QStringLiteral("A") : QString(); };
  struct Case {
    uint16_t word;
    bool row;
    EventKind kind;
    const char* text;
  };
  // The lookup knows only usage 0x04, so 0x0005 has no name and gives no row. 0xC123 is a delay of
  // 0x123 = 291 ms. Mouse words carry one bit for the button: 0x2002 gives a row, while 0x2003 has
  // two bits set and gives none.
  const std::vector<Case> cases = {
      {0x0004, true, EventKeyDown, "A"},       {0x4004, true, EventKeyUp, "A"},
      {0x0005, false, EventKeyDown, ""},       {0xC123, true, EventDelay, "291 ms"},
      {0x2002, true, EventMouseDown, "Right"}, {0x6010, true, EventMouseUp, "Forward"},
      {0x2003, false, EventKeyDown, ""},       {0xA001, false, EventKeyDown, ""},
      {0x3001, false, EventKeyDown, ""},
  };
  for (const Case& c : cases) {
    const std::optional<EventRow> row = RowFromWord(c.word, names);
    ASSERT_EQ(row.has_value(), c.row) << std::hex << c.word;
    if (!row) continue;
    EXPECT_EQ(row->kind, c.kind);
    EXPECT_EQ(row->text, QString::fromLatin1(c.text));
  }
}

// A radio chooses one way of keeping delays and leaves the other flags; the
// box only switches recorded delays, the fixed delay surviving it.
TEST(RecordSettingsTest, DelayClicksSetTheFlagsTheChecksShow) {
  struct Case {
    uint8_t before;
    DelayChoice clicked;
    bool boxChecked;
    uint8_t after;
  };
  // boxChecked counts only for a click on the box; the radios pass false and still set or clear
  // RecordDelays. In the fourth case the fixed-delay flag was kept while delays were off, so
  // ticking the box brings the fixed delay back.
  const Case cases[] = {
      {RecordAfter, DelayChoice::Recorded, false, RecordAfter | RecordDelays},
      {RecordDelays | RecordFixedDelay, DelayChoice::Without, false, 0},
      {0, DelayChoice::Fixed, false, RecordDelays | RecordFixedDelay},
      {RecordFixedDelay, DelayChoice::Box, true, RecordDelays | RecordFixedDelay},
      {RecordDelays | RecordAfter, DelayChoice::Box, false, RecordAfter},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DelayFlagsAfterClick(c.before, c.clicked, c.boxChecked), c.after) << int(c.before);
  const DelayChecks fixed = DelayChecksOf(RecordDelays | RecordFixedDelay);
  EXPECT_TRUE(fixed.box && fixed.fixed && !fixed.recorded && !fixed.without);
  EXPECT_TRUE(DelayChecksOf(0).without);
  EXPECT_EQ(RecordFlagsWithAfter(RecordDelays, true), RecordDelays | RecordAfter);
  EXPECT_EQ(RecordFlagsWithAfter(RecordDelays | RecordAfter, false), RecordDelays);
  EXPECT_EQ(RepeatRange(true).minimum, 1);
  EXPECT_EQ(FixedDelayRange(true).maximum, MaxFixedDelayMs);
  EXPECT_EQ(FixedDelayRange(false).maximum, 255);
}

}  // namespace
}  // namespace q905
