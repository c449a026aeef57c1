// Loading skin files: the SCREEN keys, the item rectangles and the uses of
// fields 7 to 10, the sampled colours and where pictures are looked up.

#include "skin/SkinFile.h"
#include "SkinFixture.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

using test::SkinFolder;
using test::Solid;

// A 400 x 100 Normal picture: left half 0x102030, right half 0xF0E0D0.
RgbBitmap NormalPicture() {
  RgbBitmap b = Solid(400, 100, 0x102030);
  b.Fill({200, 0, 400, 100}, 0xF0E0D0);
  return b;
}

// Each test gets a new fixture, hence a folder holding just normal.bmp and the arrow pictures
// until the test adds more.
class SkinFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.WriteBmp("normal.bmp", NormalPicture());
    folder.WriteArrows();
  }
  // Writes a skin file whose SCREEN section names normal.bmp followed by screenExtra, then loads
  // it. The result is empty when the loader refuses the skin.
  std::optional<SkinDefinition> Load(const QString& screenExtra, const QString& items,
                                     const QString& file = "skin.ini") {
    folder.Write(file, ("[SCREEN]\nNormal=normal.bmp\n" + screenExtra + "\n[BUTTONPOS]\n" + items).toUtf8());
    return LoadSkinDefinition(folder.Path(), file);
  }
  // Finds the first item with exactly this name, or null. The pointer belongs to def and is good
  // only while def keeps the item.
  const SkinItem* Item(const SkinDefinition& def, const QString& name) {
    for (const auto& i : def.items)
      if (i->Name == name) return i.get();
    return nullptr;
  }
  SkinFolder folder;
};

TEST_F(SkinFileTest, ItemRectanglesAndMarkers) {
  auto def = Load("",
                  "1=Exit,10,20,30,40\n2=Apply,ONCE,100,5,60,20\n3=Apply2,ONCE 100,5,60,20\n"
                  "4=Left,-5,20,30,40\n5=Edge,350,10,50,200\n");
  ASSERT_TRUE(def);
  ASSERT_EQ(def->items.size(), 5u);
  EXPECT_EQ(def->items[0]->Name, "Exit");  // file order
  // The file gives left, top, width and height, the rectangle holds edges: 10 + 30 = 40 and 20 +
  // 40 = 60.
  EXPECT_EQ(Item(*def, "Exit")->ItemRect, (IntRect{10, 20, 40, 60}));
  EXPECT_FALSE(Item(*def, "Exit")->Once);
  EXPECT_TRUE(Item(*def, "Apply")->Once);
  // ONCE counts only as a field of its own. Followed by a space and a number it is no marker, yet
  // the line still makes an item.
  EXPECT_FALSE(Item(*def, "Apply2")->Once);
  // The left of -5 loses its sign and the width is kept: 5 + 30 = 35.
  EXPECT_EQ(Item(*def, "Left")->ItemRect, (IntRect{5, 20, 35, 60}));
  // Reaching the right and bottom edges ends one pixel short.
  EXPECT_EQ(Item(*def, "Edge")->ItemRect, (IntRect{350, 10, 399, 99}));
}

TEST_F(SkinFileTest, LinesThatMakeNoItemAreSkipped) {
  // In order: an empty value, an empty name, no comma, zero width, no height, negative height and
  // a name too long. Only the last line is usable, and the bad ones do not stop the load.
  auto def = Load("",
                  "a=\nb=,1,2,3,4\nc=NoComma\nd=Zero,1,2,0,4\ne=NoHeight,1,2,3\nf=Neg,1,2,3,-4\n"
                  "g=" +
                      QString(260, 'n') + ",1,2,3,4\nh=Good,1,2,3,4\n");
  ASSERT_TRUE(def);
  ASSERT_EQ(def->items.size(), 1u);
  EXPECT_EQ(def->items[0]->Name, "Good");
}

TEST_F(SkinFileTest, SlantsAndTextRectangles) {
  auto def = Load("",
                  "1=Tab,10,20,30,40,6\n2=Tab2,10,20,30,40,6,-3\n3=Title,0,0,200,40,20,5,160,30\n"
                  "4=Wide,0,0,200,40,20,5,300,30\n5=Plain,10,20,30,40\n");
  ASSERT_TRUE(def);
  const SkinItem* tab = Item(*def, "Tab");
  EXPECT_EQ(tab->LeftSlant, 6);
  EXPECT_EQ(tab->RightSlant, 6);
  // One slant value serves both sides. A positive left slant moves the text's left edge in, 10 + 6
  // = 16, while a positive right slant leaves the right edge at 40.
  EXPECT_EQ(tab->CaptionRect, (IntRect{16, 20, 40, 60}));
  const SkinItem* tab2 = Item(*def, "Tab2");
  EXPECT_EQ(tab2->LeftSlant, 6);
  EXPECT_EQ(tab2->RightSlant, -3);
  // A negative right slant does pull the right edge in: 40 - 3 = 37.
  EXPECT_EQ(tab2->CaptionRect, (IntRect{16, 20, 37, 60}));
  EXPECT_EQ(Item(*def, "Title")->CaptionRect, (IntRect{20, 5, 180, 35}));
  EXPECT_EQ(Item(*def, "Title")->LeftSlant, 0);
  // The text would end at 20 + 300 = 320, past the item's 200, so it takes the item's full width
  // but keeps its own top and height.
  EXPECT_EQ(Item(*def, "Wide")->CaptionRect, (IntRect{0, 5, 200, 35}));
  EXPECT_EQ(Item(*def, "Plain")->CaptionRect, Item(*def, "Plain")->ItemRect);
}

TEST_F(SkinFileTest, OffsetsMoveItemsButNotTextRectangles) {
  auto def = Load("OffsetX=2\nOffsetY=3", "1=Title,0,0,200,40,20,5,160,30\n");
  ASSERT_TRUE(def);
  EXPECT_EQ(def->items[0]->ItemRect, (IntRect{2, 3, 202, 43}));
  EXPECT_EQ(def->items[0]->CaptionRect, (IntRect{20, 5, 180, 35}));
}

TEST_F(SkinFileTest, BackgroundSampledAtCentreAndCaptionInverted) {
  auto def = Load("", "1=L,0,0,100,10\n2=R,250,0,100,10\n3=Split,100,0,201,10\n");
  ASSERT_TRUE(def);
  EXPECT_EQ(Item(*def, "L")->BackgroundColour, 0x102030u);
  EXPECT_EQ(Item(*def, "R")->BackgroundColour, 0xF0E0D0u);
  EXPECT_EQ(Item(*def, "Split")->BackgroundColour, 0xF0E0D0u);  // centre x = 200
  // The text colour is the background with every bit flipped: 0xFFFFFF - 0x102030 = 0xEFDFCF.
  for (const auto& font : Item(*def, "L")->Fonts) EXPECT_EQ(font, (SkinFont{8, 0, 0xEFDFCF}));
}

TEST(SkinFileParse, TransparentColour) {
  EXPECT_EQ(ParseTransparentColour("255,0,255"), 0xFF00FFu);
  // Red comes first in the text but lands in the low byte. The 255,0,255 case reads the same both
  // ways and could not show this.
  EXPECT_EQ(ParseTransparentColour("1, 2, 3"), 0x030201u);
  EXPECT_EQ(ParseTransparentColour("1,2,3,junk"), 0x030201u);
  // Refused are too few numbers, values outside 0 to 255, a space before a comma, text, and a
  // number too large for an int. A space after a comma is accepted above.
  for (const char* bad : {"255,0", "256,0,0", "-1,0,0", "1 ,2,3", "", "a,b,c", "0,0,99999999999"})
    EXPECT_FALSE(ParseTransparentColour(bad)) << bad;
}

TEST_F(SkinFileTest, ScreenKeys) {
  folder.WriteBmp("over.bmp", Solid(400, 100, 0x0000FF));
  folder.WriteBmp("small.bmp", Solid(399, 100, 0x00FF00));
  auto def = Load("Over=over.bmp\nDown=small.bmp\nDisable=missing.bmp\nMask=mask.bmp\nTransparentColor=255,0,255",
                  "1=A,1,1,5,5\n");
  ASSERT_TRUE(def);
  ASSERT_TRUE(def->over);
  EXPECT_EQ(def->over->Pixel(5, 5), 0x0000FFu);
  // One column short of the 400 of Normal is enough to drop a look. The skin still loads without
  // it, as it does with the absent Disable picture.
  EXPECT_FALSE(def->down);  // smaller than Normal
  EXPECT_FALSE(def->disable);
  EXPECT_FALSE(def->hide);
  // No mask.bmp was written: the path is recorded without the file having to exist.
  EXPECT_EQ(def->maskPath, folder.Path() + "mask.bmp");
  EXPECT_EQ(def->transparentColour, 0xFF00FFu);
  EXPECT_EQ(def->offsetX, 0);
}

TEST_F(SkinFileTest, NoSkinWithoutFileOrNormal) {
  // Each failure names the file it stopped at.
  EXPECT_FALSE(LoadSkinDefinition(folder.Path(), "absent.ini"));
  // The space after the name makes sure the whole file name is matched; the reason that follows is
  // left open.
  EXPECT_TRUE(LastSkinLoadFailure().startsWith(folder.Path() + "absent.ini ")) << LastSkinLoadFailure().toStdString();
  folder.Write("nonormal.ini", "[SCREEN]\nOver=normal.bmp\n");
  EXPECT_FALSE(LoadSkinDefinition(folder.Path(), "nonormal.ini"));
  EXPECT_EQ(LastSkinLoadFailure(), folder.Path() + "nonormal.ini names no Normal picture");
  folder.Write("badnormal.ini", "[SCREEN]\nNormal=absent.bmp\n");
  EXPECT_FALSE(LoadSkinDefinition(folder.Path(), "badnormal.ini"));
  // Here the failure names the picture, not the skin file that refers to it.
  EXPECT_TRUE(LastSkinLoadFailure().startsWith(folder.Path() + "absent.bmp ")) << LastSkinLoadFailure().toStdString();
}

TEST_F(SkinFileTest, SubFolderPicturesBesideSkinArrowsFromSkinsFolder) {
  folder.WriteBmp("Q905/normal.bmp", Solid(50, 40, 0x00AA00));
  folder.Write("Q905/page.ini", "[SCREEN]\nNormal=normal.bmp\n[BUTTONPOS]\n1=A,1,1,5,5\n");
  auto def = LoadSkinDefinition(folder.Path(), "Q905\\page.ini");
  ASSERT_TRUE(def);
  // Both folders hold a normal.bmp, 400 wide in the skins folder and 50 in Q905, so the width
  // tells which one was read.
  EXPECT_EQ(def->normal.Width(), 50);
  // The backslash in the given name comes out as a forward slash.
  EXPECT_EQ(def->skinFolder, folder.Path() + "Q905/");
  for (int i = 0; i < ArrowCount; ++i) {
    ASSERT_TRUE(def->arrows[i]) << i;
    EXPECT_EQ(def->arrowKeyColours[i], 0xFF00FFu);
  }
}

TEST_F(SkinFileTest, SkinsFolderWithoutTrailingSlash) {
  folder.Write("skin.ini", "[SCREEN]\nNormal=normal.bmp\n[BUTTONPOS]\n1=A,1,1,5,5\n");
  QString bare = folder.Path();
  bare.chop(1);
  auto def = LoadSkinDefinition(bare, "skin.ini");
  ASSERT_TRUE(def);
  EXPECT_EQ(def->skinPath, folder.Path() + "skin.ini");
  EXPECT_TRUE(def->arrows[0]);
}

TEST_F(SkinFileTest, MissingArrowHasBlackKey) {
  QFile::remove(folder.Path() + "scroll_arrow_up.bmp");
  auto def = Load("", "1=A,1,1,5,5\n");
  ASSERT_TRUE(def);
  EXPECT_FALSE(def->arrows[0]);
  // The key stays 0 when there is no picture to sample, and the next arrow still loads.
  EXPECT_EQ(def->arrowKeyColours[0], 0u);
  EXPECT_TRUE(def->arrows[1]);
}

TEST_F(SkinFileTest, ArrowKeyColourPoints) {
  // Each pair samples a different edge point; mark only that point.
  const std::pair<int, IntPoint> points[] = {{0, {0, 5}}, {2, {9, 5}}, {4, {5, 0}}, {6, {5, 9}}};
  for (auto [index, p] : points) {
    RgbBitmap b = Solid(10, 10, 0x111111);
    // Each index gets its own colour, 0x00FF06 for 6, so neither the 0x111111 ground nor another
    // arrow's key can pass for it.
    b.SetPixel(p.x, p.y, 0x00FF00 + index);
    folder.WriteBmp(ArrowFileNames[index], b);
  }
  auto def = Load("", "");
  ASSERT_TRUE(def);
  for (auto [index, p] : points) EXPECT_EQ(def->arrowKeyColours[index], 0x00FF00u + index) << index;
}

TEST_F(SkinFileTest, JpegNameInCapitals) {
  QFile src(QStringLiteral(Q905_TEST_DATA_DIR "/images/jpeg-baseline.jpg"));
  ASSERT_TRUE(src.open(QIODevice::ReadOnly));
  folder.Write("FACE.JPG", src.readAll());
  // The section and key names are in small letters here, so they must match in either case. There
  // is no BUTTONPOS section, and the skin still loads.
  folder.Write("jpg.ini", "[screen]\nnormal=FACE.JPG\n");
  auto def = LoadSkinDefinition(folder.Path(), "jpg.ini");
  ASSERT_TRUE(def);
  EXPECT_EQ(def->normal.Width(), 37);
}

}  // namespace
}  // namespace q905
