/*
 * Checks both ways from a key to its display name, by usage number and by virtual key, and the
 * scan codes given for virtual keys. Expected names come from a built-in table unless an installed
 * SystemKeyNames source has a name for the scan code. PinnedSystemNames acts as that source: it
 * installs itself while it lives, gives fixed answers and logs each question, so the tests can
 * prove which lookups consult the system and which stay with the table.
 */
#include "sys/KeyNames.h"
#include "sys/VirtualKeys.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace q905 {
namespace {

constexpr int Plain = KeyVariantPlain;
constexpr int Ext = KeyVariantExtended;
constexpr int Mm = KeyVariantMultimedia;

// Remembers every question the code asks the system and answers from a
// fixed list (empty for the rest).
class PinnedSystemNames final : public SystemKeyNames {
 public:
  explicit PinnedSystemNames(std::vector<std::pair<std::pair<int, bool>, QString>> answers = {})
      : answers_(std::move(answers)) {}

  // The question is logged before the search, so questions without an answer also show up in
  // asked. An empty result stands for a key the system cannot name, and the table name is then
  // expected.
  QString KeyName(int scanCode, bool extended) override {
    asked.emplace_back(scanCode, extended);
    for (const auto& [key, name] : answers_)
      if (key == std::pair(scanCode, extended)) return name;
    return QString();
  }

  std::vector<std::pair<int, bool>> asked;

 private:
  std::vector<std::pair<std::pair<int, bool>, QString>> answers_;
  // Declared last: it is installed once asked and answers_ exist, and is removed before they are
  // destroyed, because members are destroyed in reverse order.
  ScopedInstall<SystemKeyNames> scope_{*this};
};

// The usage is the input; the other three fields are what the lookup must return.
struct UsageCase {
  int usage;
  const char* name;
  int scanCode;
  int variant;
};

// No source is installed here, so the test needs the default source to name none of these keys.
// Pairs such as Home and NPAD 7 share scan code 0x47 and differ only in the variant.
TEST(KeyNamesByUsage, TableNamesWithoutSystemNames) {
  const UsageCase cases[] = {
      {0x04, "A", 0x1E, Plain},
      {0x80E2, "Mute", 0x20, Mm},
      {0x8192, "Calculator", 0x21, Mm},
      {0x822A, "WWW Favorites", 0x66, Mm},
      {0x58, "NPAD Enter", 0x1C, Ext},
      {0x28, "Enter", 0x1C, Plain},
      {0x4A, "Home", 0x47, Ext},
      {0x5F, "NPAD 7", 0x47, Plain},
      {0x48, "Pause", 0x45, Plain},
      {0x53, "NumLock", 0x45, Ext},
      {0xE5, "R-SHIFT", 0x36, Ext},
      {0x31, "\\|", 0x2B, Plain},
      {0x64, "\\|", 0x56, Plain},
      {0x87, "\\", 0x73, Plain},
      {0x34, "'\"", 0x28, Plain},
      {0x73, "F24", 0x76, Plain},
      {0x72, "F23", 0x6E, Plain},
      {0x65, "Menu", 0x5D, Ext},
      // Hangul and Hanja keep their names but take their own codes.
      {0x90, "KANA/HANGUL", HangulScanCode, Ext},
      {0x91, "HANJA/KANJI", HanjaScanCode, Ext},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.usage);
    const KeyNameByUsage key = GetKeyNameByUsage(c.usage);
    EXPECT_EQ(key.name, QString::fromLatin1(c.name));
    EXPECT_EQ(key.scanCode, c.scanCode);
    EXPECT_EQ(key.variant, c.variant);
  }
}

// The values probe the edges as well as gaps: 0x10004 would become 0x04, the usage of A, if it
// were cut to 16 bits. A scan code of 0 goes with the empty name.
TEST(KeyNamesByUsage, UnknownUsagesHaveNoName) {
  for (int usage : {0, -1, 0x100, 0x32, 0x01, 0xFF, 0x8000, 0x8001, 0x8000 | 1024, 0xFFFF, 0x10004}) {
    SCOPED_TRACE(usage);
    const KeyNameByUsage key = GetKeyNameByUsage(usage);
    EXPECT_TRUE(key.name.isEmpty());
    EXPECT_EQ(key.scanCode, 0);
  }
}

// The source is asked by scan code and extended flag, not by usage: 0x58 becomes the question
// (0x1C, true) and comes back as "Num Enter".
TEST(KeyNamesByUsage, SystemNameWinsForKeyboardUsages) {
  PinnedSystemNames system({{{0x1E, false}, "Q"}, {{0x1C, true}, "Num Enter"}});
  EXPECT_EQ(GetKeyNameByUsage(0x04).name, "Q");
  EXPECT_EQ(GetKeyNameByUsage(0x58).name, "Num Enter");
  // Asked with the plain code for Enter, which it cannot name.
  EXPECT_EQ(GetKeyNameByUsage(0x28).name, "Enter");
  EXPECT_EQ(GetKeyNameByUsage(0x90).name, "KANA/HANGUL");
  const std::vector<std::pair<int, bool>> expected = {
      {0x1E, false}, {0x1C, true}, {0x1C, false}, {HangulScanCode, true}};
  // Comparing the whole log fixes the order too, and shows that each of the four lookups asked
  // exactly once.
  EXPECT_EQ(system.asked, expected);
}

// Mute has scan code 0x20, the code pinned here to "D" both plain and extended. A lookup that
// asked in either form would return the letter instead of "Mute".
TEST(KeyNamesByUsage, ConsumerUsagesNeverAskTheSystem) {
  PinnedSystemNames system({{{0x20, false}, "D"}, {{0x20, true}, "D"}});
  EXPECT_EQ(GetKeyNameByUsage(0x80E2).name, "Mute");
  EXPECT_EQ(GetKeyNameByUsage(0x8000 | 2000).name, "");
  EXPECT_TRUE(system.asked.empty());
}

// Every keyboard usage of the table leads back to its own row and variant,
// which catches a usage typed twice; the multimedia pairs likewise through
// the consumer map.
TEST(KeyNamesByUsage, EveryTableUsageMapsBackToItsKey) {
  const ScanCodeTable& table = GetScanCodeTable();
  int keyboardPairs = 0;
  int consumerPairs = 0;
  for (int code = 0; code < ScanCodeTableSize; ++code) {
    SCOPED_TRACE(code);
    const std::pair<ScanCodePair, int> pairs[] = {
        {table[code].plain, Plain}, {table[code].extended, Ext}, {table[code].multimedia, Mm}};
    for (const auto& [pair, variant] : pairs) {
      // A table pair is either complete or empty: a name without a usage, or a usage without a
      // name, fails here.
      EXPECT_EQ(pair.name == nullptr, pair.usage == 0);
      if (pair.name == nullptr) continue;
      const bool consumer = variant == Mm;
      (consumer ? consumerPairs : keyboardPairs)++;
      // The flag sends the lookup to the consumer map; without it a multimedia usage would be
      // looked up as a keyboard usage with the same number.
      const KeyNameByUsage key = GetKeyNameByUsage(consumer ? pair.usage | ConsumerUsageFlag : pair.usage);
      EXPECT_EQ(key.name, QString::fromLatin1(pair.name));
      // These two return HangulScanCode and HanjaScanCode instead of the row they stand in, so
      // only their names can be compared.
      if (pair.usage == 0x90 || pair.usage == 0x91) continue;
      EXPECT_EQ(key.scanCode, code);
      EXPECT_EQ(key.variant, variant);
    }
  }
  // The totals catch a row that was lost or added, which the loop alone would pass. The two usages
  // skipped above are already counted.
  EXPECT_EQ(consumerPairs, 18);
  EXPECT_EQ(keyboardPairs, 124);
}

// The first three fields are the input, the last two the expected result; an empty name goes with
// usage 0.
struct VirtualKeyCase {
  int virtualKey;
  int scanCode;
  int flags;
  const char* name;
  int usage;
};

// With scan code 0 and the multimedia flag, the code is derived from the virtual key: VolumeMute
// gives 0x20, and 0x20 as multimedia gives "Mute" with usage 0x80E2. A scan code in the wrong
// variant finds nothing, as with 0x36 without the extended flag.
TEST(KeyNamesByVirtualKey, TableNamesWithoutSystemNames) {
  const VirtualKeyCase cases[] = {
      {'A', 0x1E, 0, "A", 0x04},
      {vk::Numpad0 + 7, 0x47, 0, "NPAD 7", 0x5F},
      {vk::Home, 0x47, Ext, "Home", 0x4A},
      {vk::Return, 0x1C, Ext, "NPAD Enter", 0x58},
      {vk::RShift, 0x36, Ext, "R-SHIFT", 0xE5},
      {0, 0x20, Mm, "Mute", 0x80E2},
      // Multimedia keys without a scan code take the virtual key's.
      {vk::VolumeMute, 0, Mm, "Mute", 0x80E2},
      {vk::LaunchApp2, 0, Mm, "Calculator", 0x8192},
      {vk::BrowserBack, 0, Mm, "WWW Back", 0x8224},
      {vk::MediaPrevTrack, 0, Mm, "Prev Track", 0x80B6},
      {0, HangulScanCode, Ext, "KANA/HANGUL", 0x90},
      {0, HanjaScanCode, Ext, "HANJA/KANJI", 0x91},
      // Not both flags: no mapping of the virtual key.
      {vk::VolumeMute, 0, Ext, "", 0},
      {vk::VolumeMute, 0, 0x1000, "", 0},
      {0, HangulScanCode, 0, "", 0},
      {0, 0x36, 0, "", 0},
      {0, 0x54, 0, "", 0},
      {0, 0x80, Ext, "", 0},
      {0, -5, 0, "", 0},
  };
  for (const VirtualKeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.virtualKey << " " << c.scanCode << " " << c.flags);
    const KeyNameByVirtualKey key = GetKeyNameByVirtualKey(c.virtualKey, c.scanCode, c.flags);
    EXPECT_EQ(key.name, QString::fromLatin1(c.name));
    EXPECT_EQ(key.usage, c.usage);
  }
}

TEST(KeyNamesByVirtualKey, SystemNameWinsExceptForMultimediaKeys) {
  PinnedSystemNames system({{{0x10, false}, "A"}, {{0x47, true}, "Pos1"}, {{HangulScanCode, true}, "Hangul"}});
  EXPECT_EQ(GetKeyNameByVirtualKey('A', 0x10, 0).name, "A");
  // Only the name follows the system. The usage still belongs to the position of the key, so scan
  // code 0x10 keeps 0x14 though it is labelled "A".
  EXPECT_EQ(GetKeyNameByVirtualKey('A', 0x10, 0).usage, 0x14);
  EXPECT_EQ(GetKeyNameByVirtualKey(vk::Home, 0x47, Ext).name, "Pos1");
  EXPECT_EQ(GetKeyNameByVirtualKey(0, HangulScanCode, Ext).name, "Hangul");
  EXPECT_EQ(GetKeyNameByVirtualKey(0, HanjaScanCode, Ext).name, "HANJA/KANJI");
  // Empties the log, so that the check below covers the multimedia lookup alone. That lookup uses
  // scan code 0x10, for which "A" is pinned and must not appear.
  system.asked.clear();
  EXPECT_EQ(GetKeyNameByVirtualKey(vk::MediaPrevTrack, 0x10, Mm).name, "Prev Track");
  EXPECT_TRUE(system.asked.empty());
}

TEST(KeyNamesSystemSource, ScopedSourceRestoresThePreviousOne) {
  PinnedSystemNames outer({{{0x1E, false}, "outer"}});
  {
    PinnedSystemNames inner({{{0x1E, false}, "inner"}});
    EXPECT_EQ(GetKeyNameByUsage(0x04).name, "inner");
  }
  EXPECT_EQ(GetKeyNameByUsage(0x04).name, "outer");
  {
    // Built without functions, this source names nothing, so installing it over the outer one
    // brings the table name back.
    FunctionKeyNames noNames;
    ScopedInstall<SystemKeyNames> none{noNames};
    EXPECT_EQ(GetKeyNameByUsage(0x04).name, "A");
  }
}

// The function keys are not one run of codes: F12 is 0x58, F13 is 0x64 and F24 is 0x76. Virtual
// keys without a code, and numbers outside 0 to 255, give 0.
TEST(VirtualKeys, ScanCodesOfUsKeys) {
  const std::pair<int, int> cases[] = {
      {'A', 0x1E},
      {'Z', 0x2C},
      {'0', 0x0B},
      {vk::F1, 0x3B},
      {vk::F1 + 11, 0x58},
      {vk::F1 + 12, 0x64},
      {vk::F24, 0x76},
      {vk::Oem102, 0x56},
      {vk::Numpad0, 0x52},
      {vk::Divide, 0x35},
      {vk::RShift, 0x36},
      {vk::VolumeMute, 0x20},
      {vk::VolumeUp, 0x30},
      {vk::BrowserHome, 0x32},
      {vk::LaunchMediaSelect, 0x6D},
      {0, 0},
      {0xFF, 0},
      {-1, 0},
      {256, 0},
  };
  for (const auto& [virtualKey, scanCode] : cases)
    EXPECT_EQ(ScanCodeFromVirtualKey(virtualKey), scanCode) << virtualKey;
}

}  // namespace
}  // namespace q905
