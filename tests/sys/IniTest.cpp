#include "sys/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace q905 {
namespace {

IniDocument Doc(const char* text) {
  IniDocument doc;
  doc.Parse(QByteArray(text));
  return doc;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteRaw(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(IniRead, ProfileFileRules) {
  const IniDocument doc =
      Doc("orphan=before any section\n"
          "[Setting]\n"
          "  Language  =  3  \n"
          "; Language=9\n"
          "Quoted=\"  a b  \"\n"
          "Single='x'\n"
          "Unmatched=\"x'\n"
          "language=second\n"
          "[setting]\n"
          "Other=from the second section\n"
          "[ Spaced ]\n"
          "NoEquals\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Setting", "Language", "3"},      // blanks trimmed, first key wins
      {"SETTING", "LANGUAGE", "3"},      // names without regard to case
      {"Setting", "Quoted", "  a b  "},  // one pair of matching quotes removed
      {"Setting", "Single", "x"},           {"Setting", "Unmatched", "\"x'"},
      {"Setting", "Other", "<default>"},  // only the first matching section is read
      {"Spaced", "NoEquals", ""},           {"Setting", "Missing", "<default>"},
      {"Nowhere", "Language", "<default>"}, {"", "orphan", "<default>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(doc.ReadString(c.section, c.key, QStringLiteral("<default>")), QString::fromUtf8(c.expected))
        << c.section << "/" << c.key;
}

TEST(IniRead, KeysInFileOrderWithDuplicates) {
  const IniDocument doc = Doc("[BUTTONPOS]\nb=2\na=1\nb=3\n;c=4\n\n[SCREEN]\nNormal=n.bmp\n");
  EXPECT_EQ(doc.Keys("buttonpos"), (QStringList{"b", "a", "b"}));
  const auto entries = doc.Entries("BUTTONPOS");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].second, "3");
  EXPECT_EQ(doc.Sections(), (QStringList{"BUTTONPOS", "SCREEN"}));
}

TEST(IniRead, OddInputNeverBreaksTheReader) {
  QByteArray garbage;
  for (int i = 0; i < 4096; ++i) garbage.append(static_cast<char>((i * 7919) & 0xFF));
  const QByteArray hugeValue(10 * 1024 * 1024, 'x');
  struct Case {
    QByteArray input;
    QByteArray expected;
  };
  const Case cases[] = {
      {garbage, "def"},
      {"[S]\nK=" + hugeValue, hugeValue},
      {"[S]\r\nK=v\r\n", "v"},          // CRLF line ends
      {"[S]\nK=v", "v"},                // no final line end
      {"\xEF\xBB\xBF[S]\nK=v\n", "v"},  // byte order mark
      {QByteArray("[S]\nK=a\0b\n", 10), QByteArray("a\0b", 3)},
      {"[S\nK=v\n", "v"},  // unterminated header still opens the section
      {"", "def"},
  };
  for (const Case& c : cases) {
    IniDocument doc;
    doc.Parse(c.input);
    EXPECT_EQ(doc.ReadString("S", "K", "def").toUtf8(), c.expected) << c.input.left(16).toHex().toStdString();
  }
}

TEST(IniWrite, UpdatesInPlaceAppendsAndKeepsEverythingElse) {
  IniDocument doc = Doc("; comment\n[Setting]\nActiveProfile=1\n  ActivePAGE = 2 \n\n[Device]\nVendorId=1209\n");
  doc.SetValue("setting", "activepage", "0");  // in place, the file's spelling kept
  doc.SetValue("Setting", "Language", "3");    // appended to the section, before the blank line
  doc.SetValue("New", "Key", "v");             // a new section at the end
  EXPECT_EQ(
      doc.Serialize(),
      "; comment\n[Setting]\nActiveProfile=1\nActivePAGE=0\nLanguage=3\n\n[Device]\nVendorId=1209\n\n[New]\nKey=v\n");
}

TEST(IniWrite, KeepsCrLfLineEnds) {
  IniDocument doc = Doc("[S]\r\nA=1\r\n");
  doc.SetValue("S", "B", "2");
  EXPECT_EQ(doc.Serialize(), "[S]\r\nA=1\r\nB=2\r\n");
}

TEST(IniWrite, LinesTheWriteDoesNotChangeStayByteForByte) {
  // ANSI text: Latin-1 bytes that are not UTF-8, in comments, names and values.
  struct Case {
    QByteArray before;
    QByteArray after;
  };
  const Case cases[] = {
      {"; r\xE9glages\n[Setting]\nName=Caf\xE9\nLanguage=0\n[Jeux \xE0 part]\nx=\xFF\xFE\n",
       "; r\xE9glages\n[Setting]\nName=Caf\xE9\nLanguage=3\n[Jeux \xE0 part]\nx=\xFF\xFE\n"},
      // The changed line keeps the key's own bytes and line end.
      {"[Setting]\r\n  Language = 0 \r\nN\xE4me=x\n", "[Setting]\r\nLanguage=3\r\nN\xE4me=x\n"},
      {"[Setting]\nL\xE4nguage=1\nLanguage=0\n", "[Setting]\nL\xE4nguage=1\nLanguage=3\n"},
      // A byte order mark and a last line without a line end stay.
      {"\xEF\xBB\xBF[Setting]\nLanguage=0\nTail=\xE9", "\xEF\xBB\xBF[Setting]\nLanguage=3\nTail=\xE9"},
      // An added key ends the line before it with the file's line end.
      {"[Other]\r\nA=\xE9", "[Other]\r\nA=\xE9\r\n\r\n[Setting]\r\nLanguage=3\r\n"},
  };
  QByteArray garbage;
  for (int i = 0; i < 4096; ++i) garbage.append(static_cast<char>((i * 7919) & 0xFF));
  // Without a change every file comes back as it was.
  for (const QByteArray& untouched : {garbage, QByteArray("\xEF\xBB\xBF\r\n\n\r\r\nA=\r")}) {
    IniDocument doc;
    doc.Parse(untouched);
    EXPECT_EQ(doc.Serialize(), untouched);
  }
  for (const Case& c : cases) {
    IniDocument doc;
    doc.Parse(c.before);
    EXPECT_EQ(doc.Serialize(), c.before);
    doc.SetValue("Setting", "Language", "3");
    EXPECT_EQ(doc.Serialize().toHex(' ').toStdString(), c.after.toHex(' ').toStdString()) << c.before.toStdString();
  }

  // The same through the file, with a value that is new text.
  QTemporaryDir dir;
  const QString path = dir.filePath("config_Q905.ini");
  WriteRaw(path, "[Setting]\nPath=C:\\Jeux\\\xE9t\xE9.exe\nActiveProfile=0\n");
  ASSERT_TRUE(WriteIniString(path, "Setting", "ActiveProfile", QString::fromUtf8("\xC3\xA9")));
  EXPECT_EQ(ReadAll(path), "[Setting]\nPath=C:\\Jeux\\\xE9t\xE9.exe\nActiveProfile=\xC3\xA9\n");
}

TEST(IniFile, WriteReplacesAtomically) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir().mkpath(dir.filePath("config/sub")));
  const QString path = dir.filePath("config/sub/config_main.ini");
  EXPECT_EQ(ReadIniString(path, "Setting", "Language", "none"), "none");
  ASSERT_TRUE(WriteIniString(path, "Setting", "Language", "0"));
  EXPECT_EQ(ReadAll(path), "[Setting]\nLanguage=0\n");

  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
  ASSERT_TRUE(WriteIniString(path, "Setting", "Language", "3"));
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
  // A new file took the old one's name: readers never see a half-written file.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(ReadAll(path), "[Setting]\nLanguage=3\n");
  EXPECT_EQ(QDir(dir.filePath("config/sub")).entryList(QDir::Files | QDir::Hidden), QStringList{"config_main.ini"});
}

TEST(IniFile, ALinkedFileStaysALink) {
  QTemporaryDir dir;
  const QString target = dir.filePath("dotfiles/config_main.ini");
  const QString link = dir.filePath("config_main.ini");
  ASSERT_TRUE(QDir().mkdir(dir.filePath("dotfiles")));
  ASSERT_TRUE(WriteIniString(target, "Setting", "Language", "0"));
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(WriteIniString(link, "Setting", "Language", "3"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadAll(target), "[Setting]\nLanguage=3\n");
}

TEST(IniFile, SaveFailsWithoutTouchingTheTarget) {
  QTemporaryDir dir;
  const QString blocker = dir.filePath("file");
  WriteRaw(blocker, "x");
  // The folder of the target is a file, so nothing can be written there.
  EXPECT_FALSE(WriteIniString(blocker + "/a.ini", "S", "K", "v"));
  EXPECT_EQ(ReadAll(blocker), "x");
}

TEST(IniFile, OnlyARegularFileOfAtMostAMegabyteIsRead) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo.ini");
  const QString huge = dir.filePath("huge.ini");
  const QString linked = dir.filePath("linked.ini");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[S]\nK=v\n");
    ASSERT_TRUE(f.resize(qint64(8) << 30));  // sparse: no disk, no time
  }
  WriteRaw(dir.filePath("real.ini"), "[S]\nK=v\n");
  ASSERT_TRUE(QFile::link(dir.filePath("real.ini"), linked));
  IniDocument doc;
  EXPECT_FALSE(doc.Load(fifo));  // at once: no writer is waited for
  EXPECT_FALSE(doc.Load(huge));
  EXPECT_EQ(ReadIniString(huge, "S", "K", "none"), "none");
  EXPECT_TRUE(doc.Load(linked));
  EXPECT_EQ(doc.ReadString("S", "K"), "v");
  // Just under the bound still reads.
  WriteRaw(dir.filePath("big.ini"), "[S]\nK=v\n" + QByteArray((1 << 20) - 8, ';'));
  EXPECT_EQ(ReadIniString(dir.filePath("big.ini"), "S", "K", "none"), "v");
}

TEST(IniInteger, DecimalAndHex) {
  QTemporaryDir dir;
  const QString path = dir.filePath("c.ini");
  EXPECT_EQ(ReadIniInteger(path, "Device", "VendorId", 77, true), 77);  // no file
  WriteRaw(path, "[Device]\nVendorId=00FF\nEmpty=\nBad=12x\nNeg=-5\nPrefixed=0x1A\n");
  struct Case {
    const char* key;
    bool hex;
    int expected;
  };
  const Case cases[] = {
      {"VendorId", true, 255}, {"VendorId", false, 77}, {"Empty", false, 77},  {"Bad", false, 77},
      {"Neg", false, -5},      {"Neg", true, 77},       {"Missing", true, 77}, {"Prefixed", true, 26},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadIniInteger(path, "Device", c.key, 77, c.hex), c.expected) << c.key;

  ASSERT_TRUE(WriteIniInteger(path, "Device", "ProductId", 0x1A, true));
  ASSERT_TRUE(WriteIniInteger(path, "Setting", "ActiveProfile", 4, false));
  EXPECT_EQ(ReadIniString(path, "Device", "ProductId"), "001A");
  EXPECT_EQ(ReadIniString(path, "Setting", "ActiveProfile"), "4");
  EXPECT_EQ(ReadIniInteger(path, "Device", "ProductId", 0, true), 0x1A);
}

}  // namespace
}  // namespace q905
