/*
 * Drives the macro store through loading, appending, selecting, renaming, deleting, naming and
 * building, and checks its slots, its rows and the bytes of its file. Edits are made in the
 * working record and reach a slot through a commit or a build, so Add appends first, then fills
 * the working image and commits it to the index it got. Tests that care about the disk read the
 * file itself or load it into a second MacroStore, which shares nothing with the first but the
 * path.
 */
#include "support/ConfigFolder.h"
#include "macro/Checksum.h"
#include "macro/MacroStore.h"

#include <gtest/gtest.h>

#include <cstring>

namespace q905 {
namespace {

using test::ConfigFolder;

// Starts from the default image, so kind and the other fields are those of an ordinary macro and
// just the events differ. The count is stored in one byte.
ActionImage Events(std::initializer_list<uint16_t> words) {
  ActionImage image = DefaultMacroImage();
  image.eventCount = uint8_t(words.size());
  int i = 0;
  for (uint16_t w : words) image.SetEvent(i++, w);
  return image;
}

class MacroStoreTest : public ::testing::Test {
 protected:
  // The argument true also fills the list of rows. Without it AppendMacro returns -1, so the tests
  // that add macros depend on it.
  void SetUp() override { store.LoadMacroStore(true); }

  // Appends a macro and gives it the events.
  int Add(const QString& name, std::initializer_list<uint16_t> words = {0x0004, 0x4004}) {
    const int index = store.AppendMacro(name);
    // A refused append leaves the working record as it was, and there is no slot to commit to.
    if (index < 0) return index;
    store.Working().image = Events(words);
    store.CommitCurrentMacro(index);
    return index;
  }

  QByteArray StoreFile() const { return ConfigFolder::Read(MacroStore::FilePath()); }

  // Declared before the store, so the folder exists first and is removed last.
  ConfigFolder folder;
  MacroStore store;
};

// The size is 2 bytes of count, 100 slots of 300 bytes and 2 bytes of checksum. A sum over zeros
// is the bare seed 0xDBDB. A failing ASSERT leaves this helper and not the test that called it.
void ExpectEmptyStoreFile(const QByteArray& bytes) {
  ASSERT_EQ(bytes.size(), 30004);
  for (int i = 0; i < 30002; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(uint8_t(bytes[30002]), 0xDB);
  EXPECT_EQ(uint8_t(bytes[30003]), 0xDB);
}

TEST_F(MacroStoreTest, MissingFileBecomesEmptyStoreOnDisk) {
  EXPECT_EQ(store.Count(), 0);
  ExpectEmptyStoreFile(StoreFile());
}

TEST_F(MacroStoreTest, InvalidFilesAreReplacedByAnEmptyStore) {
  Add(QStringLiteral("one"));
  const QByteArray valid = store.SerializeStore();
  // Shows that the unchanged bytes are accepted, so each rejection below comes from the one change
  // made to them.
  ASSERT_TRUE(MacroStore::ParseStore(valid).has_value());

  QByteArray count101 = valid;
  count101[0] = char(101);
  // Keep the sum right, so only the count makes the file invalid.
  const uint16_t sum = SeededSum16(count101.constData(), 30002, StoreChecksumSeed);
  // The sum covers the 30002 bytes before it and is stored low byte first.
  count101[30002] = char(sum & 0xFF);
  count101[30003] = char(sum >> 8);
  QByteArray badSum = valid;
  // One flipped bit in the stored sum leaves count and slots intact, so the sum alone is wrong.
  badSum[30003] = char(badSum[30003] ^ 1);

  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"30003 bytes", valid.left(30003)},
      {"30005 bytes", valid + QByteArray(1, '\0')},
      {"count 101", count101},
      {"wrong checksum", badSum},
      {"empty", QByteArray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round puts a bad file in place of the empty store that the round before left behind.
    ASSERT_TRUE(ConfigFolder::Write(MacroStore::FilePath(), c.bytes));
    MacroStore fresh;
    EXPECT_FALSE(fresh.LoadMacroStore(true));
    EXPECT_EQ(fresh.Count(), 0);
    EXPECT_EQ(fresh.RowCount(), 0);
    ExpectEmptyStoreFile(StoreFile());
  }
}

TEST_F(MacroStoreTest, SaveAndLoadRoundTrip) {
  Add(QStringLiteral("first"), {0x0004});
  Add(QStringLiteral("second"), {0x0005, 0xC014, 0x4005});
  ASSERT_TRUE(store.SaveMacroStore());
  const QByteArray bytes = StoreFile();
  ASSERT_EQ(bytes.size(), 30004);
  EXPECT_EQ(bytes[0], 2);
  // Slot 1's event count sits at 2 + 300 + 49.
  EXPECT_EQ(bytes[2 + 300 + 49], 3);

  MacroStore loaded;
  EXPECT_TRUE(loaded.LoadMacroStore(true));
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.RowText(0), "first");
  EXPECT_EQ(loaded.RowText(1), "second");
  EXPECT_TRUE(loaded.Slot(1).image == store.Slot(1).image);
  EXPECT_EQ(loaded.SerializeStore(), bytes);
}

TEST_F(MacroStoreTest, FindByNameAndImage) {
  Add(QStringLiteral("a"), {0x0004});
  Add(QString(), {0x0005});
  Add(QStringLiteral("c"), {0x0004});
  EXPECT_EQ(store.FindMacroByName(QStringLiteral("c")), 2);
  EXPECT_EQ(store.FindMacroByName(QStringLiteral("C")), -1);  // case-sensitive
  EXPECT_EQ(store.FindMacroByName(QString()), 1);             // first unnamed
  ActionImage probe = Events({0x0004});
  probe.kind = 3;  // kind, code and repeat do not take part
  probe.repeat = 9;
  // The second argument is the slot to start from: -5 counts as 0, 1 passes over slot 0 and finds
  // slot 2, and 3 is already past the last slot.
  EXPECT_EQ(store.FindMacroByImage(probe, -5), 0);
  EXPECT_EQ(store.FindMacroByImage(probe, 1), 2);
  EXPECT_EQ(store.FindMacroByImage(probe, 3), -1);
}

TEST_F(MacroStoreTest, AppendRefusesTheHundredFirst) {
  for (int i = 0; i < MacroStoreCapacity; ++i) ASSERT_EQ(store.AppendMacro(QString()), i);
  EXPECT_EQ(store.AppendMacro(QStringLiteral("x")), -1);
  EXPECT_EQ(store.Count(), 100);
  EXPECT_EQ(store.RowCount(), 100);
  EXPECT_EQ(store.AddGivenRecord(QStringLiteral("y"), MakeDefaultMacroRecord()), -1);
}

TEST_F(MacroStoreTest, AppendNeedsTheListToShowTheStore) {
  Add(QStringLiteral("kept"));
  store.SaveMacroStore();
  MacroStore unlisted;
  unlisted.LoadMacroStore(false);
  // The refusal must come before anything is written: slot 0 still reads "kept" and the count
  // stays 1.
  EXPECT_EQ(unlisted.AppendMacro(QStringLiteral("x")), -1);
  EXPECT_EQ(unlisted.Slot(0).Name(), "kept");
  EXPECT_EQ(unlisted.Count(), 1);
}

TEST_F(MacroStoreTest, LoadSelectedKeepsTheWorkingSettings) {
  Add(QStringLiteral("m"), {0x0004, 0x4004});
  // These are set after the commit and differ from the defaults, so they exist in the working
  // record alone. Copying the slot's whole header into it would lose them.
  store.Working().header.repeatCount = 7;
  store.Working().header.modeTimes = 0;
  store.Working().header.modeUntilRelease = 1;
  store.LoadSelectedMacro(0);
  EXPECT_EQ(store.Selected(), 0);
  EXPECT_EQ(store.Working().Name(), "m");
  EXPECT_EQ(store.Working().image.eventCount, 2);
  EXPECT_EQ(store.Working().header.repeatCount, 7);
  EXPECT_EQ(store.Working().header.modeUntilRelease, 1);

  store.LoadSelectedMacro(5);  // no such row: nothing selected, working record reset
  EXPECT_EQ(store.Selected(), -1);
  EXPECT_EQ(store.Working().header.repeatCount, 1);
  EXPECT_TRUE(store.Working().image == DefaultMacroImage());
}

TEST_F(MacroStoreTest, RenameAndCommitRefuseBadIndexOrEmptyName) {
  Add(QStringLiteral("m"));
  // Index 1 equals the count, the first value out of range.
  EXPECT_FALSE(store.RenameMacro(1, QStringLiteral("x"), false));
  EXPECT_FALSE(store.RenameMacro(0, QString(), false));
  EXPECT_FALSE(store.SetWorkingNameAndCommit(-1, QStringLiteral("x")));
  EXPECT_FALSE(store.CommitCurrentMacro(1));
  // The 19 characters are cut to 15. With true as the last argument the working record takes the
  // name as well, so slot, row and working record must agree on the cut form.
  EXPECT_TRUE(store.RenameMacro(0, QStringLiteral("0123456789abcdefXYZ"), true));
  EXPECT_EQ(store.Slot(0).Name(), "0123456789abcde");
  EXPECT_EQ(store.RowText(0), "0123456789abcde");
  EXPECT_EQ(store.Working().Name(), "0123456789abcde");
}

TEST_F(MacroStoreTest, DeleteMovesSlotsDownAndKeepsTheSelectionInRange) {
  Add(QStringLiteral("a"));
  Add(QStringLiteral("b"));
  Add(QStringLiteral("c"));
  store.LoadSelectedMacro(2);
  store.DeleteMacro(0);
  EXPECT_EQ(store.Count(), 2);
  EXPECT_EQ(store.Slot(0).Name(), "b");
  EXPECT_EQ(store.Slot(1).Name(), "c");
  EXPECT_EQ(store.Selected(), 1);  // the remembered row 2, limited to the last row
  // After the move down, row 1 holds the macro that was selected as row 2, so the same macro stays
  // loaded.
  EXPECT_EQ(store.Working().Name(), "c");
  store.DeleteMacro(5);
  EXPECT_EQ(store.Count(), 2);
  // The higher row goes first, because deleting row 0 would shift row 1 down to 0.
  store.DeleteMacro(1);
  store.DeleteMacro(0);
  EXPECT_EQ(store.Selected(), -1);
  EXPECT_EQ(store.RowCount(), 0);
}

TEST_F(MacroStoreTest, UnnamedMacrosGetTheFirstFreeNewNumbers) {
  Add(QString());
  // This name is taken before the numbering starts, so the search has to pass over 2 and the
  // unnamed slots 0, 2 and 3 get 1, 3 and 4.
  Add(QStringLiteral("New-00002"));
  Add(QString());
  Add(QString());
  store.NameUnnamedMacros(true);
  EXPECT_EQ(store.Slot(0).Name(), "New-00001");
  EXPECT_EQ(store.Slot(1).Name(), "New-00002");
  EXPECT_EQ(store.Slot(2).Name(), "New-00003");
  EXPECT_EQ(store.Slot(3).Name(), "New-00004");
  EXPECT_EQ(store.RowText(3), "New-00004");
}

TEST_F(MacroStoreTest, NamingOnlyTheSelectedRow) {
  Add(QString());
  Add(QString());
  store.LoadSelectedMacro(1);
  store.NameUnnamedMacros(false);
  EXPECT_EQ(store.Slot(0).Name(), "");
  // The number is the first free one and not the slot's position: slot 1 gets 00001 while slot 0
  // stays unnamed.
  EXPECT_EQ(store.Slot(1).Name(), "New-00001");
  EXPECT_EQ(store.Working().Name(), "New-00001");
}

TEST_F(MacroStoreTest, NamingReloadsTheSelectedMacroWithoutAWindowToo) {
  Add(QStringLiteral("kept"), {0x0004});
  Add(QString());
  store.LoadSelectedMacro(0);
  store.Working().image = Events({0x0005, 0x4005});  // an edit not committed
  store.NameUnnamedMacros(true);
  EXPECT_EQ(store.Slot(1).Name(), "New-00001");
  // Slot 0 already had a name, yet naming slot 1 reloads the selected macro and drops the
  // uncommitted edit.
  EXPECT_TRUE(store.Working().image == store.Slot(0).image);
}

// Counts the store's notifications and keeps the last name shown, which lets a test check them
// without a real window.
struct RecordingView : MacroStoreView {
  void RowsChanged() override { ++rows; }
  void WorkingNameShown(const QString& name) override { shownName = name; }
  void MacroPopupListChanged() override { ++popupRebuilds; }
  void WorkingRecordLoaded() override { ++loads; }
  int rows = 0, popupRebuilds = 0, loads = 0;
  QString shownName;
};

TEST_F(MacroStoreTest, TheWindowIsToldWhatChanged) {
  RecordingView view;
  store.SetView(&view);
  store.AppendMacro(QStringLiteral("shown"));
  EXPECT_EQ(view.shownName, "shown");
  EXPECT_GT(view.rows, 0);
  store.AppendMacro(QString());
  store.LoadSelectedMacro(1);
  // Earlier calls may have caused loads too, so the check below is made against this count and not
  // against a fixed number.
  const int loads = view.loads;
  store.NameUnnamedMacros(true);
  EXPECT_EQ(view.popupRebuilds, 1);
  EXPECT_EQ(view.loads, loads + 1);  // the selected macro is reloaded
  EXPECT_EQ(store.Working().Name(), "New-00001");
  store.NameUnnamedMacros(true);  // nothing left to name
  EXPECT_EQ(view.popupRebuilds, 1);
  // The view is local to this test and is destroyed before the store, which must not keep a
  // pointer to it.
  store.SetView(nullptr);
}

TEST_F(MacroStoreTest, BuildImageByRepeatMode) {
  Add(QStringLiteral("m"));
  store.LoadSelectedMacro(0);
  // Refers to the live working record, so the mode changes below apply to the next build.
  MacroHeader& h = store.Working().header;
  const std::vector<uint16_t> events = {0x0004, 0xC014, 0x4004};

  ASSERT_TRUE(store.BuildMacroImage(events, QStringLiteral("5")));
  EXPECT_EQ(store.Slot(0).image.eventCount, 3);
  EXPECT_EQ(store.Slot(0).image.Event(1), 0xC014);
  EXPECT_EQ(store.Slot(0).image.repeat, 5);
  EXPECT_EQ(store.Slot(0).header.repeatCount, 5);
  EXPECT_EQ(store.Slot(0).image.kind, 8);

  h.modeTimes = 0;
  h.modeUntilPress = 1;
  ASSERT_TRUE(store.BuildMacroImage(events, QStringLiteral("")));
  // Until-press mode adds 0x80 to the macro kind 8. The empty repeat text counts as 1 in the
  // header, while the image keeps its old 5.
  EXPECT_EQ(store.Slot(0).image.kind, 0x88);
  EXPECT_EQ(store.Slot(0).image.repeat, 5);  // left as it was
  EXPECT_EQ(store.Slot(0).header.repeatCount, 1);

  h.modeUntilPress = 0;
  h.modeUntilRelease = 1;
  ASSERT_TRUE(store.BuildMacroImage(events, QStringLiteral("300")));
  EXPECT_EQ(store.Slot(0).image.kind, 8);
  EXPECT_EQ(store.Slot(0).image.repeat, 0);
  EXPECT_EQ(store.Slot(0).header.repeatCount, 1);  // beyond one byte counts as 1

  // An image has room for 125 words: they start at byte 50 of the 300-byte record and take two
  // bytes each. 126 events are refused and the slot keeps its three.
  EXPECT_FALSE(store.BuildMacroImage(std::vector<uint16_t>(126, 0x0004), QStringLiteral("1")));
  EXPECT_EQ(store.Slot(0).image.eventCount, 3);
  store.LoadSelectedMacro(-1);
  EXPECT_FALSE(store.BuildMacroImage(events, QStringLiteral("1")));
}

TEST_F(MacroStoreTest, BuildForOkInManagementNamesAndSaves) {
  Add(QString());
  EXPECT_FALSE(store.BuildMacroImage({0x0004}, QStringLiteral("1"), true));  // nothing selected
  // The build returned false for want of a selection, but it had already named the macro and
  // saved; a second store shows what reached the disk.
  MacroStore loaded;
  loaded.LoadMacroStore(true);
  ASSERT_EQ(loaded.Count(), 1);
  EXPECT_EQ(loaded.Slot(0).Name(), "New-00001");
}

}  // namespace
}  // namespace q905
