// Export and import files, and macros arriving in key assignments.
#include "support/ConfigFolder.h"
#include "macro/Checksum.h"
#include "macro/MacroStore.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905 {
namespace {

using test::ConfigFolder;

// Starts from the default record, so the header holds ordinary settings and only name and events
// differ. The event count is one byte.
MacroRecord Macro(const QString& name, std::initializer_list<uint16_t> words) {
  MacroRecord record = MakeDefaultMacroRecord();
  record.SetName(name);
  record.image.eventCount = uint8_t(words.size());
  int i = 0;
  for (uint16_t w : words) record.image.SetEvent(i++, w);
  return record;
}

class MacroExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override { store.LoadMacroStore(true); }

  // The events pass through the working record, and the commit copies them into the slot. Only the
  // image is replaced; the name is the one AppendMacro was given.
  int Add(const QString& name, std::initializer_list<uint16_t> words = {0x0004, 0x4004}) {
    const int index = store.AppendMacro(name);
    store.Working().image = Macro(name, words).image;
    store.CommitCurrentMacro(index);
    return index;
  }

  ConfigFolder folder;
  MacroStore store;
};

TEST(MacroExportFile, LayoutAndValidation) {
  const MacroRecord record = Macro(QStringLiteral("m"), {0x0004, 0x4004});
  const QByteArray bytes = SerializeMacroExport(record);
  ASSERT_EQ(bytes.size(), 302);
  // The file is a 300-byte record followed by a 16-bit checksum of it, low byte first, hence 302
  // bytes.
  const uint16_t sum = SeededSum16(bytes.constData(), 300, ExportChecksumSeed);
  EXPECT_EQ(uint8_t(bytes[300]), sum & 0xFF);
  EXPECT_EQ(uint8_t(bytes[301]), sum >> 8);
  ASSERT_TRUE(ParseMacroExport(bytes).has_value());
  EXPECT_EQ(ParseMacroExport(bytes)->Name(), "m");

  // A changed byte no longer matches the checksum; a byte too few or too many is refused as well.
  QByteArray bad = bytes;
  bad[60] = char(bad[60] + 1);
  EXPECT_FALSE(ParseMacroExport(bad));
  EXPECT_FALSE(ParseMacroExport(bytes.left(301)));
  EXPECT_FALSE(ParseMacroExport(bytes + QByteArray(1, '\0')));
}

TEST_F(MacroExchangeTest, ExportThenImportRoundTrip) {
  Add(QStringLiteral("burst"), {0x0004, 0xC014, 0x4004});
  store.LoadSelectedMacro(0);
  ASSERT_TRUE(store.CanExportMacro(3));
  EXPECT_FALSE(store.CanExportMacro(0));
  // A folder of its own, because exporting into the configuration folder is refused.
  const QTemporaryDir elsewhere;
  const QString path = elsewhere.filePath(QStringLiteral("burst.macro"));
  ASSERT_TRUE(store.ExportMacro(path));
  EXPECT_EQ(ConfigFolder::Read(path).size(), 302);

  const std::optional<MacroRecord> record = ReadMacroExportFile(path);
  ASSERT_TRUE(record);
  // The name is still held by slot 0, so the copy becomes burst#1, and it is selected at once.
  const int slot = store.ImportMacroRecord(*record);
  ASSERT_EQ(slot, 1);
  EXPECT_EQ(store.Slot(1).Name(), "burst#1");
  EXPECT_TRUE(store.Slot(1).image.SameEvents(store.Slot(0).image));
  EXPECT_EQ(store.Selected(), 1);
  EXPECT_EQ(store.RowText(1), "burst#1");
}

// The program's own files are never an export's destination, whatever the
// name: the store, a profile, an INI file or a new name in that folder.
TEST_F(MacroExchangeTest, ExportRefusesTheConfigurationFolder) {
  Add(QStringLiteral("burst"), {0x0004, 0x4004});
  store.LoadSelectedMacro(0);
  ASSERT_TRUE(store.SaveMacroStore());
  const QByteArray stored = ConfigFolder::Read(folder.File(QStringLiteral("macro.vek")));
  // Makes sure there is content to compare, since two failed reads would also look equal
  // afterwards.
  ASSERT_FALSE(stored.isEmpty());
  for (const char* name : {"macro.vek", "Default1.Q905", "config_main.ini", "new.macro"}) {
    SCOPED_TRACE(name);
    QString why;
    EXPECT_FALSE(store.ExportMacro(folder.File(QLatin1String(name)), &why));
    EXPECT_TRUE(why.contains(QLatin1String("configuration folder"))) << why.toStdString();
  }
  EXPECT_EQ(ConfigFolder::Read(folder.File(QStringLiteral("macro.vek"))), stored);
  EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("new.macro"))));
}

TEST_F(MacroExchangeTest, ImportedMacroTakesTheEditedMacrosSettings) {
  MacroRecord file = Macro(QStringLiteral("new"), {0x0005});
  file.header.repeatCount = 9;
  file.header.fixedDelay.Set(500);
  store.Working().header.repeatCount = 3;
  store.Working().header.fixedDelay.Set(100);
  // Repeat count and fixed delay come from the working record, 3 and 100, not from the file with
  // its 9 and 500; name and events come from the file.
  const int slot = store.ImportMacroRecord(file);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(store.Slot(0).Name(), "new");
  EXPECT_EQ(store.Slot(0).header.repeatCount, 3);
  EXPECT_EQ(store.Slot(0).header.fixedDelay.Get(), 100);
  EXPECT_EQ(store.Slot(0).image.Event(0), 0x0005);
}

TEST_F(MacroExchangeTest, ImportNamesAreMadeUnique) {
  Add(QStringLiteral("ABCDEFGHIJKLMNO"));
  Add(QStringLiteral("macro"));
  Add(QStringLiteral("macro#1"));
  // A name holds 15 characters, so this one is cut to 13 to make room for the suffix #1. For the
  // second import #1 is taken already and the count goes on to #2.
  ASSERT_EQ(store.ImportMacroRecord(Macro(QStringLiteral("ABCDEFGHIJKLMNO"), {0x0006})), 3);
  EXPECT_EQ(store.Slot(3).Name(), "ABCDEFGHIJKLM#1");
  ASSERT_EQ(store.ImportMacroRecord(Macro(QStringLiteral("macro"), {0x0006})), 4);
  EXPECT_EQ(store.Slot(4).Name(), "macro#2");
}

TEST_F(MacroExchangeTest, ImportWithOneMacroOfTheSameName) {
  Add(QStringLiteral("same"));
  ASSERT_EQ(store.ImportMacroRecord(Macro(QStringLiteral("same"), {0x0006})), 1);
  EXPECT_EQ(store.Slot(1).Name(), "same#1");
}

TEST_F(MacroExchangeTest, ImportReusesAnUnnamedSlot) {
  Add(QStringLiteral("a"));
  Add(QString());
  Add(QStringLiteral("c"));
  // The unnamed slot in the middle counts as free and is filled before the list grows, so the
  // count stays at 3.
  ASSERT_EQ(store.ImportMacroRecord(Macro(QStringLiteral("imp"), {0x0007})), 1);
  EXPECT_EQ(store.Count(), 3);
  EXPECT_EQ(store.Slot(1).Name(), "imp");
  EXPECT_EQ(store.Slot(1).image.Event(0), 0x0007);
}

TEST_F(MacroExchangeTest, ImportOfAFileWithoutNameKeepsItsEvents) {
  ASSERT_EQ(store.ImportMacroRecord(Macro(QString(), {0x0008, 0x4008})), 0);
  // With no name in the file, the store makes one up rather than leave the slot unnamed, where a
  // later import would overwrite it.
  EXPECT_EQ(store.Slot(0).Name(), "New-00001");
  EXPECT_EQ(store.Slot(0).image.eventCount, 2);
  EXPECT_EQ(store.Slot(0).image.Event(0), 0x0008);
}

TEST_F(MacroExchangeTest, InvalidImportFilesAndAFullListAreIgnored) {
  const QString path = folder.File(QStringLiteral("x.macro"));
  // One byte short of a full export.
  ConfigFolder::Write(path, SerializeMacroExport(Macro(QStringLiteral("x"), {1})).left(301));
  EXPECT_FALSE(ReadMacroExportFile(path));
  EXPECT_FALSE(ReadMacroExportFile(folder.File(QStringLiteral("missing.macro"))));
  EXPECT_EQ(store.Count(), 0);

  for (int i = 0; i < MacroStoreCapacity; ++i) store.AppendMacro(QStringLiteral("m%1").arg(i));
  EXPECT_FALSE(store.CanImportMacro());
  // A full list is reported by -1, so callers must check the result before using it as a slot.
  EXPECT_EQ(store.ImportMacroRecord(Macro(QStringLiteral("x"), {1})), -1);
}

// The header stays zeroed, so whatever a test finds in it afterwards was filled in by registering
// the record or set by the test. The default kind of 8 with a repeat of 0 means repeating until
// release; with kind 0x88 it means until the next press.
MacroRecord Assignment(std::initializer_list<uint16_t> words, uint8_t repeat, uint8_t kind = 8) {
  MacroRecord record{};
  record.image.kind = kind;
  record.image.function = 0x07;
  record.image.repeat = repeat;
  record.image.eventCount = uint8_t(words.size());
  int i = 0;
  for (uint16_t w : words) record.image.SetEvent(i++, w);
  return record;
}

TEST_F(MacroExchangeTest, DeviceMacroUnknownToTheStoreIsAdded) {
  MacroRecord a = Assignment({0x0004, 0x4004}, 0);
  a.header.comboCtrl = 1;  // bytes 41..45 are kept
  // Changes the record passed in: it gets a generated name and header settings derived from the
  // image. A repeat of 0 becomes a count of 1 with modeUntilRelease set, while the 3 used further
  // down is kept as the count and sets modeTimes.
  store.RegisterDeviceMacro(a);
  EXPECT_EQ(a.Name(), "[00000]");
  EXPECT_EQ(a.header.repeatCount, 1);
  EXPECT_EQ(a.header.modeUntilRelease, 1);
  EXPECT_EQ(a.header.modeTimes, 0);
  EXPECT_EQ(a.header.recordFlags, 0x05);
  EXPECT_EQ(a.header.fixedDelay.Get(), 20);
  EXPECT_EQ(a.header.comboCtrl, 1);

  // A second store reads the file, which shows that registering has already saved the macro
  // without a call to SaveMacroStore.
  MacroStore saved;
  saved.LoadMacroStore(false);
  ASSERT_EQ(saved.Count(), 1);
  EXPECT_EQ(saved.Slot(0).Name(), "[00000]");
  EXPECT_EQ(saved.Slot(0).header.modeTimes, 1);  // a given record gets the default header

  MacroRecord b = Assignment({0x0005}, 3);
  store.RegisterDeviceMacro(b);
  EXPECT_EQ(b.Name(), "[00001]");
  EXPECT_EQ(b.header.repeatCount, 3);
  EXPECT_EQ(b.header.modeTimes, 1);

  MacroRecord c = Assignment({0x0006}, 0, 0x88);
  store.RegisterDeviceMacro(c);
  EXPECT_EQ(c.header.modeUntilPress, 1);
}

TEST_F(MacroExchangeTest, DeviceMacroMatchingAStoredOneTakesItsName) {
  Add(QStringLiteral("known"), {0x0004, 0x4004});
  store.SaveMacroStore();
  MacroRecord a = Assignment({0x0004, 0x4004}, 1);
  // Stored macros are recognised by their events: the nameless record takes the name known and
  // nothing is added.
  store.RegisterDeviceMacro(a);
  EXPECT_EQ(a.Name(), "known");
  EXPECT_EQ(store.Count(), 1);

  // Without events there is nothing to match, so the record keeps its name.
  MacroRecord none = Assignment({}, 1);
  none.SetName(QStringLiteral("keep"));
  store.RegisterDeviceMacro(none);
  EXPECT_EQ(none.Name(), "keep");
}

TEST_F(MacroExchangeTest, ImportedProfileMacros) {
  Add(QStringLiteral("mine"), {0x0004});
  store.SaveMacroStore();

  // Same name and same events: nothing changes.
  MacroRecord same = Assignment({0x0004}, 1);
  same.SetName(QStringLiteral("mine"));
  store.RegisterImportedMacro(same);
  EXPECT_EQ(store.Count(), 1);

  // Same name, other events: added under the first free suffix with its own header.
  MacroRecord other = Assignment({0x0009}, 1);
  other.SetName(QStringLiteral("mine"));
  other.header.fixedDelay.Set(77);
  store.RegisterImportedMacro(other);
  EXPECT_EQ(other.Name(), "mine#1");
  ASSERT_EQ(store.Count(), 2);
  // The macro keeps the fixed delay it arrived with, whereas ImportMacroRecord would put in that
  // of the working record.
  EXPECT_EQ(store.Slot(1).header.fixedDelay.Get(), 77);

  // The same again: the suffixed macro holds those events, so its name is taken.
  MacroRecord again = Assignment({0x0009}, 1);
  again.SetName(QStringLiteral("mine"));
  store.RegisterImportedMacro(again);
  EXPECT_EQ(again.Name(), "mine#1");
  EXPECT_EQ(store.Count(), 2);

  // An unknown name is added under that name.
  MacroRecord fresh = Assignment({0x000A}, 1);
  fresh.SetName(QStringLiteral("fresh"));
  store.RegisterImportedMacro(fresh);
  EXPECT_EQ(store.FindMacroByName(QStringLiteral("fresh")), 2);

  MacroStore saved;
  saved.LoadMacroStore(false);
  // mine, mine#1 and fresh are all on disk; only the first was saved by an explicit call.
  EXPECT_EQ(saved.Count(), 3);
}

}  // namespace
}  // namespace q905
