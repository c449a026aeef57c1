// The macro window offscreen on the generated skins: each mode opened,
// driven from inside its modal run and confirmed or cancelled.
#include "support/ConfigFolder.h"
#include "macro/window/MacroWindow.h"
#include "skin/SkinItems.h"
#include "text/Language.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace q905 {
namespace {

namespace manager_items = skin_items::macro_manager;
namespace insert_items = skin_items::macro_insert;
namespace shortcut_items = skin_items::shortcut;
namespace fire_items = skin_items::fire_button;
namespace select_items = skin_items::select_macro;

// The build defines the folder as a string literal, so the slash is joined on at compile time.
const QString BuiltSkins = QStringLiteral(Q905_SKINS_BUILD_DIR "/");

// Copies just the used events, so that leftovers beyond the count cannot affect a comparison.
std::vector<uint16_t> Events(const ActionImage& image) {
  std::vector<uint16_t> words;
  for (int i = 0; i < image.UsedEvents(); ++i) words.push_back(image.Event(i));
  return words;
}

// Builds a key as the keyboard hook would report it, with 0x80 in the third field marking a
// release. The scan codes used below are 0x1E for A, 0x30 for B, 0x2E for C and 0x1D for left
// Ctrl.
RecordedKey Key(int scan, bool down, uint32_t time) { return {0, scan, down ? 0 : 0x80, 0, time}; }

// Runs a real window on a store in a folder of its own, with hooks in place of whatever would
// reach outside the test. Results are read from the record passed to Open, from the store and from
// its file.
class MacroWindowTest : public ::testing::Test {
 protected:
  // The window is a member and already exists when this runs; language and store have to be ready
  // before it is opened. Several tests compare captions such as "NONE" and "STOP", which come from
  // the language started here.
  void SetUp() override {
    StartLanguage(0x0409);
    store.LoadMacroStore(true);
  }

  // These functions answer in place of dialogs, the system keyboard hook and popup menus, so
  // nothing waits for a user inside the modal loop. The lambdas read and write members of the
  // fixture, which lets a test change boxAnswer or look at hookOn while the window is open.
  MacroWindowHooks Hooks() {
    MacroWindowHooks h;
    h.skinsFolder = BuiltSkins;
    h.messageBox = [this](const QString&, const QString&) { return boxAnswer; };
    h.keyboardHook = [this](bool on) { hookOn = on; };
    h.popupAtItem = [](QMenu*, Skin*, const SkinItem*) { return false; };
    return h;
  }

  // Opens the window and runs the steps inside its modal loop.
  int Open(const QString& skin, int mode, MacroRecord& record, std::function<void()> steps) {
    // OpenMacroWindow returns when the window closes, so the steps are queued beforehand and run
    // once its event loop turns. They have to end by closing the window, with Ok, Cancel or the
    // like, or the call does not come back. Because they run before Open returns, steps may
    // capture the caller's locals by reference.
    QTimer::singleShot(0, &window, [this, steps] {
      window.activateWindow();
      // Keyboard focus and simulated typing need an active window, so the steps wait for it.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
      steps();
    });
    return window.OpenMacroWindow(skin, mode, record);
  }

  void Click(const QString& item) { window.Skin()->FireItem(item); }
  // The tick is set before the item fires, so whatever reacts to the item finds the new state.
  void Check(const QString& item, bool on) {
    window.Skin()->SetItemChecked(item, on);
    Click(item);
  }
  // Hands the key straight to the window, as no system hook is installed in a test. The result is
  // what the window answered to the hook.
  bool Hook(int scan, bool down, uint32_t time) { return window.OnHookKey(Key(scan, down, time)); }

  // Appends a macro, replaces its image and commits it, then saves, so that memory and file agree
  // before a window is opened.
  void AddMacro(const QString& name, std::initializer_list<uint16_t> words) {
    const int slot = store.AppendMacro(name);
    ActionImage image = DefaultMacroImage();
    image.eventCount = uint8_t(words.size());
    int i = 0;
    for (uint16_t w : words) image.SetEvent(i++, w);
    store.Working().image = image;
    store.CommitCurrentMacro(slot);
    store.SaveMacroStore();
  }

  test::ConfigFolder folder;
  MacroStore store;
  int boxAnswer = 1;
  bool hookOn = false;
  // Declared last because it holds the store and hooks that use the members above. It is built
  // after them and destroyed before them.
  MacroWindow window{store, Hooks()};
};

TEST_F(MacroWindowTest, KeyCombinationCapturesTheKeyAndBuildsFiveEvents) {
  MacroRecord record{};
  record.image.kind = KindKeyCombination;
  const int result = Open(QStringLiteral("skin_shortcut.ini"), 0, record, [this] {
    EXPECT_TRUE(hookOn);
    EXPECT_EQ(window.Skin()->FindItem(shortcut_items::None)->Caption, QStringLiteral("NONE"));
    window.KeyEdit()->setFocus();
    // The tick boxes and the captured key are separate inputs; they come together in one image
    // when Ok is clicked.
    Check(shortcut_items::Ctrl, true);
    Check(shortcut_items::Alt, true);
    EXPECT_TRUE(Hook(0x1E, true, 10));
    EXPECT_TRUE(Hook(0x1E, false, 20));  // releases change nothing
    EXPECT_EQ(window.KeyEdit()->text(), QStringLiteral("A"));
    Click(manager_items::Ok);
  });
  EXPECT_EQ(result, 1);
  // Ctrl fills the first word and Alt the third, while the second and fourth stay 0. The key
  // therefore keeps the fifth place, which is where DescribeAssignment looks for it.
  EXPECT_EQ(Events(record.image), (std::vector<uint16_t>{0x0100, 0, 0x0400, 0, 0x0004}));
  EXPECT_EQ(record.header.comboCtrl, 1);
  EXPECT_FALSE(hookOn);
}

TEST_F(MacroWindowTest, KeyCombinationWithNoneAndNoKeyCannotBeConfirmed) {
  MacroRecord record{};
  record.image.kind = KindKeyCombination;
  const int result = Open(QStringLiteral("skin_shortcut.ini"), 0, record, [this] {
    // Ctrl is ticked first so that None has something to clear; afterwards it must be both
    // unticked and disabled.
    Check(shortcut_items::Ctrl, true);
    Check(shortcut_items::None, true);
    EXPECT_FALSE(window.Skin()->IsItemEnabled(shortcut_items::Ctrl));
    EXPECT_FALSE(window.Skin()->IsItemChecked(shortcut_items::Ctrl));
    Click(manager_items::Ok);
  });
  // Ok with neither a modifier nor a key still closes the window, but with 2, the result that
  // Cancel gives, and the caller's record is left without events.
  EXPECT_EQ(result, 2);
  EXPECT_EQ(record.image.eventCount, 0);
}

TEST_F(MacroWindowTest, MouseFireRightButtonAndClampedSpeed) {
  MacroRecord record{};
  record.image.kind = KindMouseFire;
  const int result = Open(QStringLiteral("skin_fire_button.ini"), 1, record, [this] {
    EXPECT_EQ(window.ChoiceList()->actions().size(), 3);
    window.Choose(1);
    EXPECT_EQ(window.Skin()->FindItem(fire_items::Btn)->Caption, QStringLiteral("RB Click"));
    window.SpeedEdit()->clear();
    // A typed value above one byte is held at 255. An emptied speed box falls back to 1, whereas
    // the emptied repeat box further down falls back to 0.
    QTest::keyClicks(window.SpeedEdit(), QStringLiteral("300"));
    EXPECT_EQ(window.SpeedEdit()->text(), QStringLiteral("255"));
    window.SpeedEdit()->selectAll();
    QTest::keyClick(window.SpeedEdit(), Qt::Key_Backspace);
    EXPECT_EQ(window.SpeedEdit()->text(), QStringLiteral("1"));
    window.SpeedEdit()->setText(QStringLiteral("10"));
    window.RepeatEdit()->selectAll();
    QTest::keyClick(window.RepeatEdit(), Qt::Key_Backspace);
    EXPECT_EQ(window.RepeatEdit()->text(), QStringLiteral("0"));
    Click(manager_items::Ok);
  });
  EXPECT_EQ(result, 1);
  // A press, a delay, the release and the same delay again: the second choice gives button word
  // 0x2002, its release adds 0x4000, and speed 10 is 0x0A in the delay word 0xC00A.
  EXPECT_EQ(Events(record.image), (std::vector<uint16_t>{0x2002, 0xC00A, 0x6002, 0xC00A}));
  EXPECT_EQ(record.image.repeat, 0);
}

TEST_F(MacroWindowTest, KeyboardFireNeedsAKey) {
  MacroRecord record{};
  record.image.kind = KindKeyboardFire;
  // Without a key Ok ends with 2. The same window and record are then opened again, so the first
  // run must leave nothing behind that blocks the second.
  EXPECT_EQ(Open(QStringLiteral("skin_fire_keyboard.ini"), 2, record, [this] { Click(manager_items::Ok); }), 2);
  const int result = Open(QStringLiteral("skin_fire_keyboard.ini"), 2, record, [this] {
    window.KeyEdit()->setFocus();
    Hook(0x30, true, 5);
    window.SpeedEdit()->setText(QStringLiteral("7"));
    Click(manager_items::Ok);
  });
  EXPECT_EQ(result, 1);
  // Scan code 0x30 is B, usage 0x0005, and speed 7 gives the delay word 0xC007 after both press
  // and release.
  EXPECT_EQ(Events(record.image), (std::vector<uint16_t>{0x0005, 0xC007, 0x4005, 0xC007}));
}

TEST_F(MacroWindowTest, ManagerRecordsIntoTheSelectedMacroAndSaves) {
  AddMacro(QStringLiteral("first"), {0x0004, 0x4004});
  MacroRecord record{};
  // The name is what ties the record to a stored macro: the window selects slot 0 because it is
  // called "first".
  record.SetName(QStringLiteral("first"));
  record.image = DefaultMacroImage();
  record.header.recordFlags = 0;
  record.header.modeTimes = 1;
  const int result = Open(QStringLiteral("skin_macro_manager.ini"), 3, record, [this] {
    EXPECT_EQ(store.Selected(), 0);
    EXPECT_EQ(window.Editing().Rows().Count(), 2);
    EXPECT_EQ(window.EventList()->model()->rowCount(), 2);
    // With delays off, the gaps of 100 between the keys below must leave no words in the result.
    Check(manager_items::ButtonDelayOff, true);
    Click(manager_items::ButtonStartRecord);
    EXPECT_TRUE(window.Editing().Recording());
    EXPECT_TRUE(hookOn);
    EXPECT_EQ(window.Skin()->FindItem(manager_items::ButtonStartRecord)->Caption, QStringLiteral("STOP"));
    EXPECT_TRUE(Hook(0x1D, true, 100));
    Hook(0x30, true, 200);
    Hook(0x30, false, 300);
    Hook(0x1D, false, 400);
    // The same button starts and stops the recording; its caption read "STOP" in between.
    Click(manager_items::ButtonStartRecord);
    EXPECT_FALSE(hookOn);
    // Four rows and not six: this recording replaces the two events the macro had.
    EXPECT_EQ(window.EventList()->model()->rowCount(), 4);
    Click(manager_items::Ok);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Events(record.image), (std::vector<uint16_t>{0x00E0, 0x0005, 0x4005, 0x40E0}));
  // A second store reads the file, which shows that Ok saved the macro and did not merely fill in
  // the caller's record.
  MacroStore reread;
  reread.LoadMacroStore(true);
  ASSERT_EQ(reread.Count(), 1);
  EXPECT_EQ(Events(reread.Slot(0).image), Events(record.image));
}

TEST_F(MacroWindowTest, APressLeftOutAtTheLimitIsShownInTheStatusLine) {
  AddMacro(QStringLiteral("long"), {0x0004, 0x4004});
  // Adds 61 pairs of B down and B up in places 2 to 123, which with the first two events makes
  // 124, one short of the 125 an image can hold.
  for (int i = 0; i < 61; ++i) {
    store.Working().image.SetEvent(2 * i + 2, 0x0005);
    store.Working().image.SetEvent(2 * i + 3, 0x4005);
  }
  store.Working().image.eventCount = 124;
  store.CommitCurrentMacro(0);
  ASSERT_TRUE(store.SaveMacroStore());
  MacroRecord record{};
  record.SetName(QStringLiteral("long"));
  const QString status = manager_items::CaptionRecordStatus;
  const int result = Open(QStringLiteral("skin_macro_manager.ini"), 3, record, [&] {
    ASSERT_EQ(window.Editing().Rows().Count(), 124);
    Check(manager_items::ButtonDelayOff, true);
    window.Editing().Rows().SelectOnly(123);
    window.Editing().StartRecordAfter();
    ASSERT_TRUE(window.Editing().Recording());
    // One place is free, enough for the press but not for its release as well. The press is left
    // out, the recording ends by itself and the status text says so.
    Hook(0x1E, true, 100);
    EXPECT_FALSE(window.Editing().Recording());
    EXPECT_EQ(window.Skin()->FindItem(status)->Caption, kPressLeftOut);
    EXPECT_EQ(window.Editing().Rows().Count(), 124);
    // The release of that key still arrives after the recording has ended and must not be added on
    // its own.
    Hook(0x1E, false, 200);
    EXPECT_EQ(window.Editing().Rows().Count(), 124);
    // A new recording clears the line.
    window.Editing().Rows().SelectOnly(0);
    window.Editing().StartRecordBefore();
    EXPECT_TRUE(window.Skin()->FindItem(status)->Caption.isEmpty());
    window.Editing().StartRecordBefore();
    Click(manager_items::Cancel);
  });
  EXPECT_EQ(result, 2);
}

// The option groups show the macro's settings, one button ticked a group,
// on the main page and on the insert page; the file buttons are live for the
// macro selected when the window opens.
TEST_F(MacroWindowTest, OptionGroupsShowTheMacrosSettingsAndItsButtonsAreLive) {
  // A row gives one loop mode and a set of record flags, then the button expected to be ticked in
  // each group. No delay flag means delays off, RecordDelays alone means recorded delays, and
  // RecordFixedDelay with it means the fixed delay. Without RecordAfter the recording goes before
  // the row.
  const struct Case {
    uint8_t times, untilPress, untilRelease, flags;
    QLatin1StringView loop;
    QLatin1StringView delay;
    QLatin1StringView record;
  } cases[] = {
      {1, 0, 0, 0, manager_items::ButtonLoopTimes, manager_items::ButtonDelayOff, manager_items::RecordBefore},
      {0, 1, 0, RecordDelays, manager_items::ButtonLoopTimesUntilPress, manager_items::ButtonDelayOn,
       manager_items::RecordBefore},
      {0, 0, 1, RecordDelays | RecordFixedDelay | RecordAfter, manager_items::ButtonLoopTimesUntilRelease,
       manager_items::ButtonDelayOnFixed, manager_items::RecordAfter},
  };
  const QStringList loops = {manager_items::ButtonLoopTimes, manager_items::ButtonLoopTimesUntilPress,
                             manager_items::ButtonLoopTimesUntilRelease};
  const QStringList delays = {manager_items::ButtonDelayOn, manager_items::ButtonDelayOff,
                              manager_items::ButtonDelayOnFixed};
  const QStringList records = {manager_items::RecordAfter, manager_items::RecordBefore};
  // Goes through the whole group, so a second ticked button fails the check just as a missing tick
  // does. The skin is a parameter because the main page and the insert page have separate ones.
  const auto expectOnly = [](Skin* s, const QStringList& group, QLatin1StringView ticked, const char* where) {
    for (const QString& name : group)
      EXPECT_EQ(s->IsItemChecked(name), name == ticked) << where << ": " << name.toStdString();
  };
  AddMacro(QStringLiteral("m"), {0x0004, 0x4004});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop.data());
    MacroRecord record{};
    record.SetName(QStringLiteral("m"));
    record.image = store.Slot(0).image;
    record.header.repeatCount = 1;
    record.header.fixedDelay.Set(20);
    record.header.modeTimes = c.times;
    record.header.modeUntilPress = c.untilPress;
    record.header.modeUntilRelease = c.untilRelease;
    record.header.recordFlags = c.flags;
    Open(QStringLiteral("skin_macro_manager.ini"), 3, record, [&] {
      Skin* s = window.Skin();
      expectOnly(s, loops, c.loop, "main page");
      expectOnly(s, delays, c.delay, "main page");
      expectOnly(s, records, c.record, "main page");
      // This box stands for delays in general: it is ticked for recorded and for fixed delays
      // alike.
      EXPECT_EQ(s->IsItemChecked(manager_items::ButtonDelayOnOff), (c.flags & RecordDelays) != 0);
      for (QLatin1StringView item :
           {manager_items::ButtonDelete, manager_items::ButtonCopy, manager_items::ButtonExportMacro})
        EXPECT_TRUE(s->IsItemEnabled(item)) << item.data();
      window.Editing().Rows().SelectOnly(0);
      // The insert page keeps settings of its own. The main page's flags differ from case to case,
      // yet the page must show the same button in all three.
      window.OpenInsertPage(InsertRecordAfter);
      // The insert page starts from its own defaults: recorded delays.
      expectOnly(window.InsertSkin(), delays, insert_items::ButtonDelayOn, "insert page");
      // The insert page is closed first, then the window under it.
      window.InsertSkin()->FireItem(insert_items::Cancel);
      Click(manager_items::Cancel);
    });
  }
}

// The "DELAY TIME" box toggles, and the recording follows it.
TEST_F(MacroWindowTest, TheDelayTimeBoxTogglesAndTheRecordingFollowsIt) {
  AddMacro(QStringLiteral("m"), {0x0004, 0x4004});
  MacroRecord record{};
  record.SetName(QStringLiteral("m"));
  record.image = store.Slot(0).image;
  record.header.repeatCount = 1;
  record.header.modeTimes = 1;
  record.header.recordFlags = RecordDelays;
  Open(QStringLiteral("skin_macro_manager.ini"), 3, record, [&] {
    Skin* s = window.Skin();
    const SkinItem* box = s->FindItem(manager_items::ButtonDelayOnOff);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->Checked);
    // The click is aimed at the middle of the box's own rectangle and sent as a mouse event,
    // because the toggling on a real click is what is tested; Check would set the tick itself.
    const IntRect r = box->MainPart.rect;
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QTest::mouseClick(window.Surface(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(box->Checked);
    // One click has to change three things together: the box, the flag in the working record and
    // the ticked button in the delay group.
    EXPECT_EQ(store.Working().header.recordFlags & RecordDelays, 0);
    EXPECT_TRUE(s->IsItemChecked(manager_items::ButtonDelayOff));
    Click(manager_items::ButtonStartRecord);
    Hook(0x1E, true, 100);
    Hook(0x1E, false, 400);
    Click(manager_items::ButtonStartRecord);
    // Press and release are 300 apart, yet no delay word stands between them, so the recording
    // used the flag that the click had cleared.
    EXPECT_EQ(window.Editing().Rows().Words(), (std::vector<uint16_t>{0x0004, 0x4004}));
    QTest::mouseClick(window.Surface(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(box->Checked);
    EXPECT_NE(store.Working().header.recordFlags & RecordDelays, 0);
    Click(manager_items::Cancel);
  });
}

// Closed from outside (the keyboard left) in the middle of an insert-page
// recording: as "Cancel" on both pages, nothing of it is kept.
TEST_F(MacroWindowTest, CancelFromOutsideKeepsNothingOfAnInsertRecording) {
  AddMacro(QStringLiteral("m"), {0x0004, 0x4004});
  // Kept so that the file can be compared byte for byte after the cancelled recording.
  const QByteArray stored = test::ConfigFolder::Read(MacroStore::FilePath());
  MacroRecord record{};
  record.SetName(QStringLiteral("m"));
  const int result = Open(QStringLiteral("skin_macro_manager.ini"), 3, record, [this] {
    window.Editing().Rows().SelectOnly(1);
    window.OpenInsertPage(InsertRecordAfter);
    window.InsertSkin()->FireItem(insert_items::ButtonStartRecord);
    ASSERT_TRUE(window.Editing().Recording());
    Hook(0x2E, true, 30);
    // Called while the recording still runs and the insert page is open, without a stop or a
    // cancel on that page first.
    window.Cancel();
  });
  EXPECT_EQ(result, 2);
  // The window has closed, so these show that cancelling also ended the recording, closed the
  // insert page and switched the keyboard hook off.
  EXPECT_FALSE(window.Editing().Recording());
  EXPECT_FALSE(window.Editing().InsertPageOpen());
  EXPECT_FALSE(hookOn);
  EXPECT_EQ(Events(store.Slot(0).image), (std::vector<uint16_t>{0x0004, 0x4004}));
  EXPECT_EQ(test::ConfigFolder::Read(MacroStore::FilePath()), stored);
}

TEST_F(MacroWindowTest, ATakenNameShowsInFuchsiaAndSelectsThatMacro) {
  AddMacro(QStringLiteral("alpha"), {0x0004, 0x4004});
  AddMacro(QStringLiteral("beta"), {0x0005, 0x4005});
  MacroRecord record{};
  // Starts on slot 1, so the selection of slot 0 below can come from the taken name alone.
  record.SetName(QStringLiteral("beta"));
  Open(QStringLiteral("skin_macro_manager.ini"), 3, record, [this] {
    Click(manager_items::ButtonNew);
    EXPECT_EQ(store.RowCount(), 3);
    window.NameEdit()->clear();
    QTest::keyClicks(window.NameEdit(), QStringLiteral("alpha"));
    // The colour warns while the name is being typed; nothing is decided until Return.
    EXPECT_EQ(window.NameEdit()->palette().color(QPalette::Text), QColor(255, 0, 255));
    QTest::keyClick(window.NameEdit(), Qt::Key_Return);
    // Return on a taken name drops the row that New had added, so the count goes from 3 back to 2
    // and the existing "alpha" is selected.
    EXPECT_EQ(store.RowCount(), 2);
    EXPECT_EQ(store.Selected(), 0);
    EXPECT_EQ(store.Slot(0).Name(), QStringLiteral("alpha"));

    // The second round uses a free name: the text is not shown in fuchsia, and the new macro stays
    // as row 2.
    Click(manager_items::ButtonNew);
    window.NameEdit()->clear();
    QTest::keyClicks(window.NameEdit(), QStringLiteral("gamma"));
    EXPECT_NE(window.NameEdit()->palette().color(QPalette::Text), QColor(255, 0, 255));
    QTest::keyClick(window.NameEdit(), Qt::Key_Return);
    EXPECT_EQ(store.RowText(2), QStringLiteral("gamma"));
    Click(manager_items::Cancel);
  });
}

TEST_F(MacroWindowTest, SelectModeNeedsAStoredMacro) {
  MacroRecord record{};
  // Called directly and not through Open. The window refuses an empty store at once, and steps
  // queued by Open would stay pending until a later event loop ran them.
  EXPECT_EQ(window.OpenMacroWindow(QStringLiteral("skin_select_macro.ini"), 4, record), 2);
  EXPECT_FALSE(window.IsOpen());
  EXPECT_FALSE(window.isVisible());

  AddMacro(QStringLiteral("A&B"), {0x0004, 0x4004});
  const int result = Open(QStringLiteral("skin_select_macro.ini"), 4, record, [this] {
    ASSERT_EQ(window.ChoiceList()->actions().size(), 1);
    // Qt reads a single & in an action's text as the mark of a shortcut letter, so it is doubled
    // for display. The record must still get the name with one.
    EXPECT_EQ(window.ChoiceList()->actions()[0]->text(), QStringLiteral("A&&B"));
    window.Choose(0);
    Check(select_items::RepeatAlways, true);
    Click(manager_items::Ok);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(record.Name(), QStringLiteral("A&B"));
  EXPECT_EQ(Events(record.image), (std::vector<uint16_t>{0x0004, 0x4004}));
  // Repeating always is stored as a flag within the kind, so the flag is tested by itself and not
  // the whole value.
  EXPECT_EQ(record.image.kind & KindUntilPressFlag, KindUntilPressFlag);
}

// The radio labels are caption items of their own: they start next to their
// circle, while headings and the "ms" after the delay edit stay centred.
TEST_F(MacroWindowTest, RadioLabelsStartNextToTheirCircles) {
  const auto alignment = [](Skin* skin, const QString& item) {
    const SkinItem* found = skin ? skin->FindItem(item) : nullptr;
    // 99 is neither of the expected values -1 and 0, so a missing skin or item fails the check.
    return found ? found->Alignment : 99;
  };
  MacroRecord record{};
  Open(QStringLiteral("skin_macro_manager.ini"), 3, record, [&] {
    for (QLatin1StringView label : {manager_items::CaptionEditTimes, manager_items::CaptionButtonLoopTimesUntilPress,
                                    manager_items::CaptionButtonLoopTimesUntilRelease, manager_items::CaptionDelayOn,
                                    manager_items::CaptionDelayOff, manager_items::CaptionDelayFixed,
                                    manager_items::CaptionRecordBefore, manager_items::CaptionRecordAfter})
      EXPECT_EQ(alignment(window.Skin(), label), -1) << label.data();
    for (QLatin1StringView heading :
         {manager_items::CaptionDelayTime, manager_items::CaptionEditDelay, manager_items::CaptionRecordMode})
      EXPECT_EQ(alignment(window.Skin(), heading), 0) << heading.data();
    // The insert page is not open here; its skin is already loaded together with the main one.
    for (QLatin1StringView label : {insert_items::CaptionDelayOn, insert_items::CaptionDelayFixed})
      EXPECT_EQ(alignment(window.InsertSkin(), label), -1) << label.data();
    Click(manager_items::Cancel);
  });
  // The manager opened on an empty store, but select mode needs a stored macro, so one is added
  // before the second run.
  AddMacro(QStringLiteral("M"), {0x0004, 0x4004});
  Open(QStringLiteral("skin_select_macro.ini"), 4, record, [&] {
    EXPECT_EQ(alignment(window.Skin(), select_items::CaptionEditTimes), -1);
    EXPECT_EQ(alignment(window.Skin(), select_items::CaptionMacroSelect), 0);
    Click(manager_items::Cancel);
  });
}

TEST_F(MacroWindowTest, AMissingSkinDoesNotOpen) {
  MacroRecord record{};
  // Called directly, since a window that does not open would never run queued steps. The result is
  // 2, as for Cancel.
  EXPECT_EQ(window.OpenMacroWindow(QStringLiteral("no_such_skin.ini"), 3, record), 2);
  EXPECT_FALSE(window.IsOpen());
}

TEST_F(MacroWindowTest, InsertPageRecordsAfterTheRowAndInsertsDelays) {
  AddMacro(QStringLiteral("m"), {0x0004, 0x4004});
  MacroRecord record{};
  record.SetName(QStringLiteral("m"));
  const int result = Open(QStringLiteral("skin_macro_manager.ini"), 3, record, [this] {
    ASSERT_TRUE(window.InsertSkin());
    EXPECT_EQ(window.InsertMenu()->actions().size(), 4);
    window.Editing().Rows().SelectOnly(1);
    window.OpenInsertPage(InsertRecordBefore);
    // The macro list stays disabled for as long as the insert page is open, also after the
    // recording on it has stopped, so the macro being edited cannot be changed underneath it.
    EXPECT_FALSE(window.MacroList()->isEnabled());
    // Clears the page's default of recorded delays, so the two keys give two words.
    window.Editing().InsertSettings().recordFlags = 0;
    window.InsertSkin()->FireItem(insert_items::ButtonStartRecord);
    EXPECT_TRUE(window.Editing().Recording());
    Hook(0x30, true, 10);
    Hook(0x30, false, 20);
    window.InsertSkin()->FireItem(insert_items::ButtonStartRecord);
    EXPECT_FALSE(window.MacroList()->isEnabled());
    window.InsertSkin()->FireItem(insert_items::Ok);
    EXPECT_FALSE(window.Editing().InsertPageOpen());
    EXPECT_TRUE(window.MacroList()->isEnabled());
    // Row 1 was selected and the mode was before, so B down and B up land between A down and A up.
    EXPECT_EQ(window.Editing().Rows().Words(), (std::vector<uint16_t>{0x0004, 0x0005, 0x4005, 0x4004}));

    window.Editing().Rows().SelectOnly(0);
    window.OpenInsertPage(InsertRecordAfter);
    window.InsertSkin()->FireItem(insert_items::ButtonStartRecord);
    Hook(0x2E, true, 30);
    // Cancelled in the middle of a recording: the C that was pressed must not stay among the rows.
    window.InsertSkin()->FireItem(insert_items::Cancel);
    EXPECT_EQ(window.Editing().Rows().Words(), (std::vector<uint16_t>{0x0004, 0x0005, 0x4005, 0x4004}));

    window.Editing().Rows().SelectOnly(3);
    window.OpenInsertPage(InsertDelayAfter);
    window.InsertSkin()->FireItem(insert_items::Ok);
    // The page's default delay of 20 is 0x14, which gives the word 0xC014 after the last row.
    EXPECT_EQ(window.Editing().Rows().Words(), (std::vector<uint16_t>{0x0004, 0x0005, 0x4005, 0x4004, 0xC014}));
    Click(manager_items::Ok);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Events(record.image), (std::vector<uint16_t>{0x0004, 0x0005, 0x4005, 0x4004, 0xC014}));
}

TEST_F(MacroWindowTest, ExportsAndImportsMacroFilesAndRefusesDamagedOnes) {
  AddMacro(QStringLiteral("mine"), {0x0004, 0x4004});
  const QTemporaryDir exchange;
  const QString exported = exchange.filePath(QStringLiteral("mine.mcr"));
  const QString damaged = exchange.filePath(QStringLiteral("damaged.mcr"));
  // Compared after the refused export, to show that the store's file was not overwritten.
  const QByteArray store_file = test::ConfigFolder::Read(MacroStore::FilePath());
  QString answer;
  QStringList shown;
  // This test needs a file dialog and has to collect the messages, so it builds a window of its
  // own with changed hooks and queues its steps itself.
  MacroWindowHooks hooks = Hooks();
  // Captured by reference, so each step chooses the next file by setting answer before it fires
  // the button.
  hooks.macroFile = [&answer](bool, const QString&) { return answer; };
  hooks.messageBox = [&shown](const QString&, const QString& text) {
    shown << text;
    return 1;
  };
  MacroWindow manager(store, hooks);
  MacroRecord record{};
  record.SetName(QStringLiteral("mine"));
  QTimer::singleShot(0, &manager, [&] {
    // The program's own store is no export's destination; the user is told.
    answer = MacroStore::FilePath();
    manager.Skin()->FireItem(manager_items::ButtonExportMacro);
    EXPECT_EQ(test::ConfigFolder::Read(MacroStore::FilePath()), store_file);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.join(' ').contains(QLatin1String("configuration folder"))) << shown.join(' ').toStdString();

    answer = exported;
    manager.Skin()->FireItem(manager_items::ButtonExportMacro);
    QByteArray bytes = test::ConfigFolder::Read(exported);
    // An exported file is two bytes longer than the 300-byte record. Taking one byte off gives the
    // damaged copy, which differs from a good file in its length alone.
    ASSERT_EQ(bytes.size(), 302);
    bytes.chop(1);
    ASSERT_TRUE(test::ConfigFolder::Write(damaged, bytes));

    answer = damaged;
    manager.Skin()->FireItem(manager_items::ButtonImportMacro);
    // The damaged file is tried first, and the count must still be 1 before the good one is
    // imported.
    EXPECT_EQ(store.Count(), 1);
    answer = exported;
    manager.Skin()->FireItem(manager_items::ButtonImportMacro);
    ASSERT_EQ(store.Count(), 2);
    // The name "mine" is already in the store, so the imported macro gets a number added and
    // becomes the selected one.
    EXPECT_EQ(store.Slot(1).Name(), QStringLiteral("mine#1"));
    EXPECT_EQ(store.Selected(), 1);
    manager.Skin()->FireItem(manager_items::Cancel);
  });
  EXPECT_EQ(manager.OpenMacroWindow(QStringLiteral("skin_macro_manager.ini"), 3, record), 2);
}

TEST_F(MacroWindowTest, AFullStoreDisablesNewImportAndCopyAndNoSelectionStillSaves) {
  for (int i = 0; i < MacroStoreCapacity; ++i) AddMacro(QStringLiteral("m%1").arg(i), {0x0004, 0x4004});
  MacroRecord record{};
  // No stored macro has this name, so the window opens with nothing selected.
  record.SetName(QStringLiteral("gone"));
  const int result = Open(QStringLiteral("skin_macro_manager.ini"), 3, record, [this] {
    EXPECT_EQ(store.Selected(), -1);
    for (QLatin1StringView item : {manager_items::ButtonNew, manager_items::ButtonImportMacro,
                                   manager_items::ButtonCopy, manager_items::ButtonDelete})
      EXPECT_FALSE(window.Skin()->IsItemEnabled(item)) << item.data();
    // With a macro selected Delete becomes available, but Copy would need a free slot and stays
    // disabled in a full store.
    store.LoadSelectedMacro(5);
    EXPECT_TRUE(window.Skin()->IsItemEnabled(manager_items::ButtonDelete));
    EXPECT_FALSE(window.Skin()->IsItemEnabled(manager_items::ButtonCopy));
    store.LoadSelectedMacro(-1);
    // With the file gone beforehand, its presence afterwards proves that Ok wrote it.
    QFile::remove(MacroStore::FilePath());
    Click(manager_items::Ok);
  });
  // There is no selected macro to hand back, so the result is 2 although the store was saved at
  // its full size.
  EXPECT_EQ(result, 2);
  EXPECT_EQ(test::ConfigFolder::Read(MacroStore::FilePath()).size(), 30004);
}

TEST_F(MacroWindowTest, ADelayIsInsertedAndEditedInPlace) {
  AddMacro(QStringLiteral("m"), {0x0004, 0x4004});
  MacroRecord record{};
  record.SetName(QStringLiteral("m"));
  const int result = Open(QStringLiteral("skin_macro_manager.ini"), 3, record, [this] {
    window.Editing().Rows().SelectOnly(1);
    EXPECT_TRUE(window.Skin()->IsItemEnabled(manager_items::InsertDelay));
    // Puts the delay in before the selected row and opens the edit box on it at once, filled with
    // the default of 20 and its unit.
    Click(manager_items::InsertDelay);
    ASSERT_TRUE(window.DelayEdit()->isVisible());
    EXPECT_EQ(window.DelayEdit()->text(), QStringLiteral("20 ms"));
    // The list is locked while a delay is being edited and freed again by Return.
    EXPECT_FALSE(window.EventList()->isEnabled());
    // The number is accepted without the unit; 35 is 0x23, hence the word 0xC023.
    window.DelayEdit()->setText(QStringLiteral("35"));
    QTest::keyClick(window.DelayEdit(), Qt::Key_Return);
    EXPECT_FALSE(window.DelayEdit()->isVisible());
    EXPECT_TRUE(window.EventList()->isEnabled());
    EXPECT_EQ(window.Editing().Rows().Words(), (std::vector<uint16_t>{0x0004, 0xC023, 0x4004}));
    window.Editing().Rows().SelectOnly(1);
    // Moves the selected delay one place up, so it changes places with the press of A.
    Click(manager_items::MacroItemUp);
    EXPECT_EQ(window.Editing().Rows().Words(), (std::vector<uint16_t>{0xC023, 0x0004, 0x4004}));
    Click(manager_items::Ok);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Events(record.image), (std::vector<uint16_t>{0xC023, 0x0004, 0x4004}));
}

}  // namespace
}  // namespace q905
