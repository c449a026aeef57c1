// Controls laid over skin items: the item's rectangle on the owner, its font
// and colours, and the one-line rectangle of edits.

#include "app/ControlPlacement.h"

#include "controls/CenterEdit.h"
#include "skin/SkinFixture.h"
#include "skin/SkinShell.h"
#include "skin/SkinText.h"
#include "skin/widget/WidgetSkin.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace q905 {
namespace {

using test::SkinFolder;
using test::Solid;

// Lays controls over a small skin built from a written bitmap and ini file, then compares
// geometry, font, palette and visibility with values worked out by hand. The fixture puts the
// skin's surface at (5, 6) of the owner, so an expected position is the item's own plus that
// offset. A test finds an item by name, may change its font in place, and then puts a control on
// it. The tests of the one-line rectangle come first, and the edit test repeats the same centring
// through a real control.
constexpr uint32_t Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;
// Red is the lowest byte of these colours, so this one is red 0x40, green 0x30 and blue 0x20.
constexpr uint32_t ItemBackground = 0x203040;

TEST(EditLineRectTest, CentresOneLineRoundingTowardZero) {
  struct Row {
    IntRect item;
    int line;
    int top;
  } rows[] = {
      {{10, 20, 110, 40}, 13, 23},                                                            // 7 / 2 -> 3
      {{10, 20, 110, 40}, 20, 20}, {{10, 20, 110, 41}, 14, 23}, {{10, 20, 110, 30}, 13, 19},  // -3 / 2 -> -1, not -2
      {{10, 20, 110, 20}, 15, 13},                                                            // -15 / 2 -> -7
  };
  for (const Row& r : rows) {
    // Left and right stay the item's. A line taller than the item overhangs it at both ends: 13 in
    // an item from 20 to 30 runs from 19 to 32.
    const IntRect got = EditLineRect(r.item, r.line);
    EXPECT_EQ(got, (IntRect{r.item.left, r.top, r.item.right, r.top + r.line})) << r.item.Height() << "/" << r.line;
  }
}

TEST(EditLineRectTest, LineHeightIsTheLaidOutHeightOfTheText) {
  for (int size : {8, 12, 20}) {
    const QFont font = MakeSkinFont({}, SkinFont{size, 0, 0});
    const QFontMetrics metrics(font);
    // The sample mixes descenders with tall letters, so its box covers both extremes of a line.
    EXPECT_EQ(EditLineHeight(font), metrics.boundingRect("jqglih").height());
    EXPECT_GE(EditLineHeight(font), metrics.height());
  }
}

class FaceShell : public SkinShell {
 public:
  QString MainFontName() const override { return QStringLiteral("Q905 Test Face"); }
};

class ControlPlacementTest : public ::testing::Test {
 protected:
  // Items "A", "B", "C" of heights 12, 21 and 30 on a 200 x 120 skin whose
  // surface sits at (5, 6) of the owner; a 10 x 10 block of Blue at (150, 90).
  void SetUp() override {
    RgbBitmap normal = Solid(200, 120, ItemBackground);
    normal.Fill({150, 90, 160, 100}, Blue);
    folder.WriteBmp("n.bmp", normal);
    // The numbers are left, top, width and height. D therefore runs from (140, 80) to (180, 110),
    // and the blue block covers (10, 10) to (20, 20) measured from D's corner.
    folder.Write("skin.ini",
                 "[SCREEN]\nNormal=n.bmp\n\n[BUTTONPOS]\n1=A,10,10,80,12\n2=B,10,30,80,21\n3=C,10,60,80,30\n"
                 "4=D,140,80,40,30\n");
    skin = CreateWidgetSkin(folder.Path(), "skin.ini", &owner, nullptr, {}, 5, 6);
    ASSERT_TRUE(skin);
  }
  void TearDown() override { skin.reset(); }

  FaceShell shell;
  // Members die in reverse order, so the skin goes before the owner, the folder and the installed
  // shell it was made with.
  ScopedInstall<SkinShell> installShell{shell};
  SkinFolder folder;
  QWidget owner;
  std::unique_ptr<Skin> skin;
};

TEST_F(ControlPlacementTest, EditsTakeOneLineOfTheItemsFont) {
  struct Row {
    const char* item;
    SkinFont font;
  } rows[] = {
      {"A", {8, 0, Red}},
      {"B", {10, StyleBold, Green}},
      {"C", {14, StyleItalic, Blue}},
      {"A", {16, 0, Red}},  // taller than the item: moves up
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    SkinItem* item = skin->FindItem(r.item);
    item->Fonts[FontNormal] = r.font;
    // Switched on first, so that finding it off below proves the placement did it.
    item->Enabled = true;
    CenterEdit edit(&owner);
    ASSERT_TRUE(PlaceControlOnItem(skin.get(), r.item, &edit, false, Green, KeepColour));

    const QFont expectedFont = MakeSkinFont(QStringLiteral("Q905 Test Face"), r.font);
    EXPECT_EQ(edit.font().family(), expectedFont.family());
    EXPECT_EQ(edit.font().pixelSize(), expectedFont.pixelSize());
    EXPECT_EQ(edit.font().bold(), bool(r.font.style & StyleBold));
    EXPECT_EQ(edit.font().italic(), bool(r.font.style & StyleItalic));
    const int line = QFontMetrics(expectedFont).boundingRect("jqglih").height();
    const IntRect& ir = item->ItemRect;
    // The 6 is the surface's top on the owner. For A with a line of 20 this gives 6 + 10 + (12 -
    // 20) / 2 = 12, four above the item's top at 16.
    const int top = 6 + ir.top + (ir.Height() - line) / 2;
    EXPECT_EQ(edit.geometry(), QRect(5 + ir.left, top, ir.Width(), line));
    // An edit shows the item's font colour whatever the caller asked.
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColorFromColour(r.font.colour));
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColorFromColour(ItemBackground));
    EXPECT_FALSE(item->Enabled);
    EXPECT_FALSE(edit.isHidden());
  }
}

TEST_F(ControlPlacementTest, OtherControlsTakeTheWholeItemAndTheGivenColours) {
  skin->FindItem("C")->Fonts[FontNormal] = {9, 0, Blue};
  QListWidget list(&owner);
  ASSERT_TRUE(PlaceControlOnItem(skin.get(), "C", &list, false, Red, Green));
  // C at (10, 60) shifted by (5, 6), with no centring on a line.
  EXPECT_EQ(list.geometry(), QRect(15, 66, 80, 30));
  EXPECT_EQ(list.palette().color(QPalette::Text), QColorFromColour(Red));
  EXPECT_EQ(list.palette().color(QPalette::Base), QColorFromColour(Green));

  QListWidget kept(&owner);
  // With nothing chosen by the caller, the text takes the item's font colour and the base takes
  // the background under the item.
  ASSERT_TRUE(PlaceControlOnItem(skin.get(), "C", &kept, false, KeepColour, KeepColour));
  EXPECT_EQ(kept.palette().color(QPalette::Text), QColorFromColour(Blue));
  EXPECT_EQ(kept.palette().color(QPalette::Base), QColorFromColour(ItemBackground));
}

TEST_F(ControlPlacementTest, MissingSkinOrItemHidesTheControl) {
  QLineEdit edit(&owner);
  owner.show();
  EXPECT_FALSE(PlaceControlOnItem(skin.get(), "Absent", &edit, false, Red, Red));
  EXPECT_TRUE(edit.isHidden());
  // Shown again so the next check cannot pass on the hide before it.
  edit.show();
  EXPECT_FALSE(PlaceControlOnItem(nullptr, "A", &edit, false, Red, Red));
  EXPECT_TRUE(edit.isHidden());
  EXPECT_FALSE(PlaceControlOnItemBackdrop(skin.get(), "a", &edit, false, 0, 0));  // names are case-sensitive
  EXPECT_FALSE(PlaceControlOnItem(skin.get(), "A", nullptr, false, Red, Red));
}

TEST_F(ControlPlacementTest, BackdropIsThePixelOfTheNormalPicture) {
  QListWidget list(&owner);
  // The offsets count from the item's corner: (15, 15) in D is pixel (155, 95), inside the blue
  // block, while (0, 0) is (140, 80), outside it.
  ASSERT_TRUE(PlaceControlOnItemBackdrop(skin.get(), "D", &list, false, 15, 15));
  EXPECT_EQ(list.palette().color(QPalette::Base), QColorFromColour(Blue));
  ASSERT_TRUE(PlaceControlOnItemBackdrop(skin.get(), "D", &list, false, 0, 0));
  EXPECT_EQ(list.palette().color(QPalette::Base), QColorFromColour(ItemBackground));
}

TEST_F(ControlPlacementTest, PlacedControlIsShownRaisedAndFocusedWhenAsked) {
  owner.resize(300, 200);
  QLineEdit edit(&owner);
  QLineEdit other(&owner);
  // Made after the edit and covering the whole owner, this one lies on top until the edit is
  // raised, so childAt below proves the raising.
  other.setGeometry(0, 0, 300, 200);
  edit.hide();
  owner.show();
  owner.activateWindow();
  // A widget gets the keyboard focus only in an active window, so the focus check has to wait for
  // this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  // The rectangle holds edges, not a size: 1 to 51 and 2 to 22 make 50 x 20.
  PlaceControl(&edit, true, Red, Green, {1, 2, 51, 22});
  EXPECT_TRUE(edit.isVisible());
  EXPECT_EQ(edit.geometry(), QRect(1, 2, 50, 20));
  EXPECT_EQ(owner.childAt(10, 10), &edit);
  EXPECT_TRUE(edit.hasFocus());
  EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(0, 255, 0));
}

}  // namespace
}  // namespace q905
