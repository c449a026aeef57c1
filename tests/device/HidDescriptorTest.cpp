/*
 * Checks the HID report descriptor parser from three sides. Recorded descriptors are compared with
 * the figures in manifest.json, first as whole descriptors and then per top-level collection;
 * descriptors built by hand pin down single rules of the format; broken bytes have to be refused
 * or come back within bounds. The manifest and the parser's result are both turned into a
 * ReportList, so the comparisons are plain list equality and depend on the order of the reports.
 * Data bytes leave out the report id, while report byte lengths include one byte for it.
 */
#include "device/HidController.h"
#include "device/HidDescriptor.h"
#include "device/HidRecording.h"
#include "emulator/DescriptorBuilder.h"
#include "emulator/EmulatedKeyboard.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace q905 {
namespace {

// The trailing slash is needed, because file names are appended to this string directly.
const QString kDescriptorDir = QStringLiteral(Q905_TEST_DATA_DIR "/hid-descriptors/");

// The descriptor of a hid-recorder file, as the emulator loads it.
std::vector<uint8_t> ReadFile(const QString& path) {
  QString error;
  const std::optional<HidRecordedDevice> device = ReadHidRecording(path, &error);
  EXPECT_TRUE(device) << error.toStdString();
  // A recording that cannot be read fails the test above without ending it. The empty vector then
  // stops the caller at its own assertion: the size comparison, the parse result or the check for
  // empty bytes.
  return device ? device->descriptor : std::vector<uint8_t>();
}

using ReportList = std::vector<std::pair<int, int>>;  // (id, data bytes)

// Keeps the order of the manifest. The lists are compared with EXPECT_EQ, so the manifest has to
// name its reports in the order in which the parser returns them.
ReportList FromManifest(const QJsonArray& reports) {
  ReportList list;
  for (const QJsonValue& value : reports)
    list.emplace_back(value.toObject()["id"].toInt(), value.toObject()["data_bytes"].toInt());
  return list;
}

// Works for a whole descriptor and for a single collection, which is how the tests compare both
// with the same manifest figures.
ReportList FromParser(const HidCollectionInfo& info, HidReportType type) {
  ReportList list;
  for (const HidReportInfo& report : info.Reports(type)) list.emplace_back(report.id, report.DataBytes());
  return list;
}

// The reference tool drops the bits of a report that do not fill a whole
// byte; a report of 2 bits still occupies one byte on the wire, which is
// what HID hosts count. These are the reports where the two differ.
struct Rounding {
  const char* file;
  HidReportType type;
  int id;
  int bytes;
};
// The entry replaces the manifest's size of feature report 18 with 1. Counting whole bytes only, 2
// bits give 2 / 8 = 0 bytes, while rounding up gives 1.
constexpr Rounding kRoundedUp[] = {{"hid_core-0.hid", HidReportType::Feature, 18, 1}};

// Indexed by the numeric value of HidReportType, and the loops cast 0 to 2 back to that type. The
// order here, in CollectionLayout::ids and in the enumeration must therefore agree.
const char* const kTypeKeys[3] = {"input", "output", "feature"};

// The manifest's reports of the type, as a HID host sizes them.
ReportList ExpectedReports(const QJsonObject& entry, HidReportType type) {
  ReportList expected = FromManifest(entry[kTypeKeys[static_cast<int>(type)]].toArray());
  // A correction changes the size of a report the manifest already lists; it does not add a
  // missing one. File, type and id must all match, since the same id can occur under several
  // types.
  for (const Rounding& r : kRoundedUp) {
    if (entry["file"].toString() != r.file || type != r.type) continue;
    for (auto& report : expected)
      if (report.first == r.id) report.second = r.bytes;
  }
  return expected;
}

// The manifest describes whole descriptors. Where a descriptor has several
// top-level collections, this says which collection each report id belongs
// to (read off the descriptor bytes by hand); the sizes still come from the
// manifest.
struct CollectionLayout {
  // Layouts are matched with the parsed collections by position and not by usage, so they must be
  // listed in the order of the descriptor.
  uint16_t usagePage, usage;
  std::vector<int> ids[3];  // input, output, feature
};
// Position matters in the first entry: the last two collections of the Apple keyboard share usage
// page 0x000C and usage 0x0001 and differ only in their report ids. A file that is missing from
// this map is treated as having one collection.
const std::map<QString, std::vector<CollectionLayout>> kCollections = {
    {"apple_keyboard-0.hid",
     {{0x0001, 0x0006, {{1}, {1}, {}}}, {0x000C, 0x0001, {{71}, {}, {}}}, {0x000C, 0x0001, {{17, 18, 19}, {}, {9}}}}},
    {"ite_keyboard-0.hid",
     {{0xFF85, 0x0095, {{}, {}, {90}}},
      {0x0001, 0x0006, {{1}, {1}, {}}},
      {0x000C, 0x0001, {{2}, {}, {}}},
      {0x0001, 0x000C, {{3}, {}, {}}},
      {0x0088, 0x0001, {{4}, {}, {}}},
      {0x0001, 0x0080, {{5}, {}, {}}}}},
    {"mouse-3.hid", {{0x0001, 0x0002, {{1, 2}, {}, {}}}, {0x000C, 0x0001, {{3}, {}, {}}}}},
};

int LengthOf(const ReportList& reports) {
  // Starting at -1 makes an empty list give 0, meaning that there is no report of the type, while
  // a report without data still gives 1 for its id. For example, {{1, 2}, {2, 3}} has a longest
  // report of 3 data bytes and so a length of 4.
  int longest = -1;
  for (const auto& report : reports) longest = std::max(longest, report.second);
  return longest + 1;
}

TEST(HidDescriptor, MatchesIndependentParserOnRealDescriptors) {
  QFile manifestFile(kDescriptorDir + "manifest.json");
  ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly)) << "test descriptors missing";
  const QJsonArray manifest = QJsonDocument::fromJson(manifestFile.readAll()).array();
  // Without a lower limit an empty or unreadable manifest would let the loop run zero times and
  // the test pass.
  ASSERT_GE(manifest.size(), 20);

  for (const QJsonValue& entryValue : manifest) {
    const QJsonObject entry = entryValue.toObject();
    const QString name = entry["file"].toString();
    SCOPED_TRACE(name.toStdString());
    const std::vector<uint8_t> bytes = ReadFile(kDescriptorDir + name);
    // Compared before parsing, so that a recording that was read incompletely is not mistaken for
    // a parser error.
    ASSERT_EQ(static_cast<int>(bytes.size()), entry["bytes"].toInt());

    std::string error;
    const auto info = ParseReportDescriptor(bytes, &error);
    ASSERT_TRUE(info.has_value()) << error;
    EXPECT_EQ(info->usagePage, entry["top_usage_page"].toInt());
    EXPECT_EQ(info->usage, entry["top_usage"].toInt());

    const QJsonObject lengths = entry["caps_report_byte_length"].toObject();
    for (int t = 0; t < 3; ++t) {
      const auto type = static_cast<HidReportType>(t);
      const ReportList expected = ExpectedReports(entry, type);
      EXPECT_EQ(FromParser(*info, type), expected) << kTypeKeys[t];
      // The larger value is taken because the manifest's length comes from the tool that drops
      // partial bytes. Where ExpectedReports rounds a report up, LengthOf can exceed it: a single
      // report of 1 data byte needs a length of 2. A length the manifest does not give reads as 0
      // and leaves the decision to LengthOf.
      EXPECT_EQ(info->ReportByteLength(type), std::max(lengths[kTypeKeys[t]].toInt(), LengthOf(expected)))
          << kTypeKeys[t];
    }
  }
}

// One set of capabilities per top-level collection: its own usage, the
// lengths of its own reports and its own value report ids.
TEST(HidDescriptor, EachTopLevelCollectionHasItsOwnCapabilities) {
  QFile manifestFile(kDescriptorDir + "manifest.json");
  ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly)) << "shared test data missing";
  const QJsonArray manifest = QJsonDocument::fromJson(manifestFile.readAll()).array();
  // Counts the files whose layout came from kCollections, for the check after the loop.
  int multi = 0;
  for (const QJsonValue& entryValue : manifest) {
    const QJsonObject entry = entryValue.toObject();
    const QString name = entry["file"].toString();
    SCOPED_TRACE(name.toStdString());
    const auto info = ParseReportDescriptor(ReadFile(kDescriptorDir + name));
    ASSERT_TRUE(info.has_value());

    ReportList all[3];
    for (int t = 0; t < 3; ++t) all[t] = ExpectedReports(entry, static_cast<HidReportType>(t));
    std::vector<CollectionLayout> layout;
    if (auto it = kCollections.find(name); it != kCollections.end()) {
      layout = it->second;
      ++multi;
    } else {
      // A single collection: the whole descriptor.
      CollectionLayout whole{static_cast<uint16_t>(entry["top_usage_page"].toInt()),
                             static_cast<uint16_t>(entry["top_usage"].toInt()),
                             {}};
      // A single collection owns every report of the manifest entry, so the filter further down
      // lets them all through.
      for (int t = 0; t < 3; ++t)
        for (const auto& report : all[t]) whole.ids[t].push_back(report.first);
      layout.push_back(whole);
    }

    // Has to be an assertion that ends the test, because the loop uses the index of the layout for
    // the parsed collections too.
    ASSERT_EQ(info->collections.size(), layout.size());
    for (size_t c = 0; c < layout.size(); ++c) {
      SCOPED_TRACE(c);
      const HidCollectionInfo& collection = info->collections[c];
      const HidCaps caps = CapsFromCollection(collection);
      EXPECT_EQ(caps.usagePage, layout[c].usagePage);
      EXPECT_EQ(caps.usage, layout[c].usage);
      const uint16_t lengths[3] = {caps.inputReportByteLength, caps.outputReportByteLength,
                                   caps.featureReportByteLength};
      for (int t = 0; t < 3; ++t) {
        const auto type = static_cast<HidReportType>(t);
        // Filtering the manifest's list, instead of building one from the layout's ids, keeps the
        // manifest's sizes and its order for the comparison.
        ReportList own;
        for (const auto& report : all[t])
          if (std::ranges::count(layout[c].ids[t], report.first)) own.push_back(report);
        EXPECT_EQ(FromParser(collection, type), own) << kTypeKeys[t];
        // The length belongs to this collection alone. In apple_keyboard-0.hid the second
        // collection has no output report and must report 0, although the first one has output
        // report 1.
        EXPECT_EQ(lengths[t], LengthOf(own)) << kTypeKeys[t];
        // Value report ids are a subset of the collection's own reports.
        for (uint8_t id : collection.ValueReportIds(type))
          EXPECT_TRUE(std::ranges::count(layout[c].ids[t], id)) << kTypeKeys[t] << " " << int(id);
      }
    }
  }
  // Each layout must have been used. A file name in kCollections that the manifest does not
  // contain would otherwise go unnoticed.
  EXPECT_EQ(multi, static_cast<int>(kCollections.size()));
}

// The lengths follow from the largest report of each type plus the id byte: 63 data bytes give 64
// for input and output, and 1028 give 1029 for feature reports.
TEST(HidDescriptor, KeyboardShapedDescriptorGivesTheKeyboardCapabilities) {
  const auto info = ParseReportDescriptor(EmulatedKeyboard::ReportDescriptor());
  ASSERT_TRUE(info.has_value());
  ASSERT_EQ(info->collections.size(), 1u);
  const HidCaps caps = CapsFromCollection(info->collections[0]);
  EXPECT_EQ(caps.usagePage, 0xFF19);
  EXPECT_EQ(caps.usage, 0xFF19);
  EXPECT_EQ(caps.inputReportByteLength, 64);
  EXPECT_EQ(caps.outputReportByteLength, 64);
  EXPECT_EQ(caps.featureReportByteLength, 1029);
  EXPECT_EQ(info->ValueReportIds(HidReportType::Input), std::vector<uint8_t>{8});
  EXPECT_EQ(info->ValueReportIds(HidReportType::Output), std::vector<uint8_t>{8});
}

TEST(HidDescriptor, ItemsOutsideApplicationCollectionsCountToTheirNeighbour) {
  DescriptorBuilder d;
  // Report size is a global item and stays in force across collections, so the 8 bits set here
  // also apply to the three Input items further down; only id and count change.
  d.ReportSize(8).ReportId(1).ReportCount(2).Input();  // before any collection: the first one's
  d.UsagePage(0x000C).Usage(0x0001).Collection(0x01).ReportId(2).ReportCount(3).Input().EndCollection();
  d.ReportId(3).ReportCount(4).Input();  // between two: the one before
  d.UsagePage(0xFF19).Usage(0xFF19).Collection(0x01).ReportId(8).ReportCount(63).Input().Output().EndCollection();
  const auto info = ParseReportDescriptor(d.Bytes());
  ASSERT_TRUE(info.has_value());
  ASSERT_EQ(info->collections.size(), 2u);
  // The first collection gets the item before it and the one after it besides its own: ids 1, 2
  // and 3 with 2, 3 and 4 bytes.
  EXPECT_EQ(FromParser(info->collections[0], HidReportType::Input), (ReportList{{1, 2}, {2, 3}, {3, 4}}));
  EXPECT_TRUE(info->collections[0].Reports(HidReportType::Output).empty());
  EXPECT_EQ(FromParser(info->collections[1], HidReportType::Input), (ReportList{{8, 63}}));
  EXPECT_EQ(FromParser(info->collections[1], HidReportType::Output), (ReportList{{8, 63}}));
  // For the whole descriptor the longest input report counts, whichever collection it is in: 63
  // data bytes of report 8 plus the id.
  EXPECT_EQ(info->ReportByteLength(HidReportType::Input), 64);
}

TEST(HidDescriptor, ValueReportsAndFourByteUsages) {
  DescriptorBuilder d;
  // Extended usage: page 0xFF00 in the high word; the current page is ignored.
  d.UsagePage(0x0001).Raw({0x0B, 0x01, 0x00, 0x00, 0xFF}).Collection(0x01);
  d.ReportId(3).ReportSize(8).ReportCount(4).Input(0x01);                                           // constant padding
  // Three 1-bit fields and one constant field of 5 bits fill exactly 8 bits, so report 4 has 1
  // data byte.
  d.ReportId(4).ReportSize(1).ReportCount(3).Input(0x02).ReportSize(5).ReportCount(1).Input(0x01);  // buttons
  d.ReportId(5).ReportSize(8).ReportCount(6).Input(0x00);   // an array of key codes
  d.ReportId(6).ReportSize(16).ReportCount(2).Input(0x02);  // two values
  d.EndCollection();
  const auto info = ParseReportDescriptor(d.Bytes());
  ASSERT_TRUE(info.has_value());
  // The item's four bytes 01 00 00 FF are little-endian and read 0xFF000001: the high word is the
  // page and the low word the usage. The page 0x0001 set before it must not show up here.
  EXPECT_EQ(info->usagePage, 0xFF00);
  EXPECT_EQ(info->usage, 0x0001);
  EXPECT_EQ(FromParser(*info, HidReportType::Input), (ReportList{{3, 4}, {4, 1}, {5, 6}, {6, 4}}));
  // Constant padding, single-bit buttons and arrays do not make a value report. That leaves report
  // 6 with its two 16-bit variables.
  EXPECT_EQ(info->ValueReportIds(HidReportType::Input), std::vector<uint8_t>{6});
}

// Input is declared between push and pop with a count of 10, Output after the pop with the saved
// count of 2. At 8 bits per field the lengths are 10 + 1 = 11 and 2 + 1 = 3; the extra byte is
// counted although the descriptor declares no report id.
TEST(HidDescriptor, PushAndPopRestoreTheGlobalState) {
  DescriptorBuilder d;
  d.UsagePage(0xFF00).Usage(1).Collection(0x01).ReportSize(8).ReportCount(2);
  d.Raw({0xA4});  // push
  d.ReportCount(10).Input();
  d.Raw({0xB4});  // pop: back to two fields
  d.Output().EndCollection();
  const auto info = ParseReportDescriptor(d.Bytes());
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->ReportByteLength(HidReportType::Input), 11);
  EXPECT_EQ(info->ReportByteLength(HidReportType::Output), 3);
}

// The reason is compared with the parser's error character by character, so a changed message has
// to be changed here too.
struct Malformed {
  const char* reason;  // the parser's own words
  std::vector<uint8_t> bytes;
};

// Usage page 0xFF00, usage 1 and the start of an application collection. The collection stays
// open, so a case built on it needs a final 0xC0 unless the error lies before the end or is the
// missing end itself.
std::vector<uint8_t> Prefix() { return {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01}; }
// The head is taken by value, so each case extends its own copy.
std::vector<uint8_t> With(std::vector<uint8_t> head, std::initializer_list<uint8_t> tail) {
  head.insert(head.end(), tail);
  return head;
}

std::vector<uint8_t> Repeated(int times, std::initializer_list<uint8_t> unit) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), unit);
  return bytes;
}

TEST(HidDescriptor, MalformedDescriptorsAreRefused) {
  // Multi-byte values are little-endian: the count FF FF FF 7F is 0x7FFFFFFF and the size 00 00 01
  // 00 is 65536. In the case of the long report, each of the two Input items adds 255 * 0x3000 =
  // 3133440 bits to the same report. The truncated item 0x96 announces two data bytes and has one;
  // the long item announces 0x10 = 16 and has one.
  const Malformed cases[] = {
      {"empty descriptor", {}},
      {"truncated item", With(Prefix(), {0x75, 0x08, 0x96, 0x3F})},
      {"truncated long item", With(Prefix(), {0xFE, 0x10, 0x00, 0x01})},
      {"report count too large", With(Prefix(), {0x75, 0x08, 0x97, 0xFF, 0xFF, 0xFF, 0x7F, 0x81, 0x02, 0xC0})},
      {"report size too large", With(Prefix(), {0x77, 0x00, 0x00, 0x01, 0x00, 0x95, 0x01, 0x81, 0x02, 0xC0})},
      {"report too long", With(Prefix(), {0x75, 0xFF, 0x96, 0x00, 0x30, 0x81, 0x02, 0x81, 0x02, 0xC0})},
      {"invalid report id", With(Prefix(), {0x85, 0x00, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0})},
      {"pop without push", With(Prefix(), {0xB4, 0xC0})},
      {"end collection without collection", {0xC0}},
      {"unbalanced collections", Prefix()},
      {"reserved item type", With(Prefix(), {0x0D, 0xC0})},
      {"reserved global item", With(Prefix(), {0xC5, 0x01, 0xC0})},
      {"no application collection", {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x02, 0xC0}},
      {"too many collections", Repeated(kHidMaxTopCollections + 1, {0x09, 0x01, 0xA1, 0x01, 0xC0})},
  };
  for (const Malformed& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseReportDescriptor(c.bytes, &error).has_value()) << c.reason;
    // Checking the words as well shows that a case was refused for its own defect and not for
    // another one met earlier.
    EXPECT_EQ(error, c.reason);
  }
}

TEST(HidDescriptor, DeepNestingAndLongPushChainsAreBounded) {
  std::vector<uint8_t> deep = {0x05, 0x01, 0x09, 0x02};
  // The loop includes the limit, so the nesting is one level deeper than allowed. As many ends
  // follow, which keeps the collections balanced.
  for (int i = 0; i <= kHidMaxCollectionDepth; ++i) deep.insert(deep.end(), {0xA1, 0x01});
  for (int i = 0; i <= kHidMaxCollectionDepth; ++i) deep.push_back(0xC0);
  EXPECT_FALSE(ParseReportDescriptor(deep).has_value());

  std::vector<uint8_t> pushes = Prefix();
  // Again one more than the limit, this time of push items inside the single collection that
  // Prefix opens and the last byte closes.
  for (int i = 0; i <= kHidMaxGlobalStack; ++i) pushes.push_back(0xA4);
  pushes.push_back(0xC0);
  EXPECT_FALSE(ParseReportDescriptor(pushes).has_value());
}

// Every cut of every real descriptor, and random damage to them, must come
// back as a result or a refusal, never as a crash or a hang.
TEST(HidDescriptor, DamagedInputNeverCrashes) {
  // The fixed seed repeats the same damage on every run, so a failure can be reproduced.
  std::mt19937 random(905);
  const QStringList files = {"hid-0.hid", "apple_keyboard-0.hid", "hid_core-0.hid", "wacom_generic-1.hid"};
  for (const QString& name : files) {
    const std::vector<uint8_t> bytes = ReadFile(kDescriptorDir + name);
    // Also guards the modulo below, which would divide by zero for an empty descriptor.
    ASSERT_FALSE(bytes.empty()) << name.toStdString();
    // Starts with the empty input and stops one byte short of the full descriptor. The result is
    // discarded, because a cut may still leave a valid descriptor.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
      (void)ParseReportDescriptor(std::span<const uint8_t>(bytes.data(), cut));
    for (int round = 0; round < 500; ++round) {
      std::vector<uint8_t> damaged = bytes;
      // Overwrites up to four bytes: a position can be drawn twice, and the new value can equal
      // the old one.
      for (int flips = 0; flips < 4; ++flips) damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
      // Damaged bytes may still parse. The lengths must then stay within the parser's limit plus
      // the id byte.
      if (auto info = ParseReportDescriptor(damaged)) {
        for (int t = 0; t < 3; ++t)
          EXPECT_LE(info->ReportByteLength(static_cast<HidReportType>(t)), kHidMaxReportBytes + 1);
      }
    }
  }
}

}  // namespace
}  // namespace q905
