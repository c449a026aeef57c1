// q905-skinview's rendering: states drawn by the engine, shape applied.

#include "FakeHost.h"
#include "SkinView.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

using namespace test;

TEST(SkinViewTest, RendersStatesAndShape) {
  SkinFolder folder;
  RgbBitmap mask = Solid(120, 80, 0x000000);
  // White parts of the mask are cut out, here columns 0 to 4; the black rest stays.
  mask.Fill({0, 0, 5, 80}, 0xFFFFFF);
  folder.WriteBmp("mask.bmp", mask);
  WriteStandardSkin(folder, "1=A,10,10,20,10\n2=B,40,10,20,10\n3=C,70,10,20,10\n", "Mask=mask.bmp");
  QString out, error;
  auto options = ParseSkinViewArguments({"--skins", folder.Path(), "skin.ini", "--hot", "A", "--pressed", "B",
                                         "--disabled", "C", "--shape", "-o", "x.png"},
                                        &out, &error);
  ASSERT_TRUE(options) << error.toStdString();
  EXPECT_EQ(out, "x.png");
  auto image = RenderSkinView(*options, &error);
  ASSERT_TRUE(image);
  // Each item is drawn in the state named for it on the command line: A hovered, B pressed and C
  // disabled.
  EXPECT_EQ(image->pixel(15, 15), qRgb(0x20, 0x20, 0x20));
  EXPECT_EQ(image->pixel(45, 15), qRgb(0x30, 0x30, 0x30));
  EXPECT_EQ(image->pixel(75, 15), qRgb(0x40, 0x40, 0x40));
  // Column 2 is cut and fully transparent, while column 6, just past the cut, stays opaque.
  EXPECT_EQ(qAlpha(image->pixel(2, 40)), 0);
  EXPECT_EQ(qAlpha(image->pixel(6, 40)), 255);

  // An option without its value is refused, and so is an empty command line.
  EXPECT_FALSE(ParseSkinViewArguments({"--hot"}, &out, &error));
  EXPECT_FALSE(ParseSkinViewArguments({}, &out, &error));
  // The missing skin is only noticed when rendering, which then returns nothing and fills in the
  // error text.
  options->skinFile = "absent.ini";
  EXPECT_FALSE(RenderSkinView(*options, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace q905
