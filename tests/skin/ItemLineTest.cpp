// The item line is read exactly as the scanf pattern of the skin format
// reads it; these cases pin down where reading stops.

#include "skin/ItemLine.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

struct LineCase {
  const char* line;
  const char* name;
  const char* flags;
  int read;
  std::array<int, 8> numbers;
};

constexpr int N = NotGiven;

class ItemLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(ItemLineCases, ReadsFieldsLikeThePattern) {
  const LineCase& c = GetParam();
  auto item = ParseItemLine(QString::fromUtf8(c.line));
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(item->name, QString::fromUtf8(c.name));
  EXPECT_EQ(item->flags, QString::fromUtf8(c.flags));
  EXPECT_EQ(item->numbersRead, c.read);
  EXPECT_EQ(item->numbers, c.numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ItemLineCases,
    ::testing::Values(LineCase{"Exit,10,20,30,40", "Exit", "", 4, {10, 20, 30, 40, N, N, -1, -1}},
                      LineCase{"Apply,ONCE,100,5,60,20", "Apply", "ONCE,", 4, {100, 5, 60, 20, N, N, -1, -1}},
                      LineCase{"Apply,ONCE 100,5,60,20", "Apply", "ONCE ", 4, {100, 5, 60, 20, N, N, -1, -1}},
                      // The sign before x belongs to the flags.
                      LineCase{"Left,-5,20,30,40", "Left", "-", 4, {5, 20, 30, 40, N, N, -1, -1}},
                      LineCase{"Tab,10,20,30,40,6,-3", "Tab", "", 6, {10, 20, 30, 40, 6, -3, -1, -1}},
                      LineCase{"Title,0,0,200,40,20,5,160,30", "Title", "", 8, {0, 0, 200, 40, 20, 5, 160, 30}},
                      // Blanks and signs may precede the later numbers, not the commas.
                      LineCase{"A,1, 2,+3,\t-4", "A", "", 4, {1, 2, 3, -4, N, N, -1, -1}},
                      LineCase{"A,1 ,2,3,4", "A", "", 1, {1, 0, 0, 0, N, N, -1, -1}},
                      // Reading stops at the first malformed number; text after field ten is ignored.
                      LineCase{"A,1,2,x,4", "A", "", 2, {1, 2, 0, 0, N, N, -1, -1}},
                      LineCase{"A,1,2,3,4,5,6,7,8,9,junk", "A", "", 8, {1, 2, 3, 4, 5, 6, 7, 8}},
                      LineCase{"A,1,2,3,99999999999", "A", "", 3, {1, 2, 3, 0, N, N, -1, -1}},
                      LineCase{"A,1,2,3,-2147483648", "A", "", 4, {1, 2, 3, -2147483648, N, N, -1, -1}},
                      // Without a comma after the name, nothing else is read.
                      LineCase{"NoComma 10 20", "NoComma 10 20", "", 0, {0, 0, 0, 0, N, N, -1, -1}},
                      LineCase{",10,20,30,40", "", "", 0, {0, 0, 0, 0, N, N, -1, -1}},
                      LineCase{"Name,no digits", "Name", "no digits", 0, {0, 0, 0, 0, N, N, -1, -1}},
                      LineCase{"", "", "", 0, {0, 0, 0, 0, N, N, -1, -1}}));

TEST(ItemLineTest, OnceMarkerNeedsItsComma) {
  EXPECT_TRUE(ParseItemLine(u"Apply,ONCE,100,5,60,20")->Once());
  EXPECT_FALSE(ParseItemLine(u"Apply,ONCE 100,5,60,20")->Once());
  EXPECT_FALSE(ParseItemLine(u"Apply,once,100,5,60,20")->Once());
}

TEST(ItemLineTest, TextsLongerThan259AreRefused) {
  const QString ok(MaxItemTextLength, u'n');
  const QString tooLong(MaxItemTextLength + 1, u'n');
  EXPECT_TRUE(ParseItemLine(ok + ",1,2,3,4"));
  EXPECT_FALSE(ParseItemLine(tooLong + ",1,2,3,4"));
  EXPECT_TRUE(ParseItemLine("A," + QString(MaxItemTextLength, u'f') + "1,2,3,4"));
  EXPECT_FALSE(ParseItemLine("A," + QString(MaxItemTextLength + 1, u'f') + "1,2,3,4"));
}

}  // namespace
}  // namespace q905
