// Drawing rules: looks by state, hidden items, colour items, sliders,
// captions, and the window's placement and shape.

#include "FakeHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace q905 {
namespace {

using namespace test;
using SkinDrawTest = SkinTest;

TEST_F(SkinDrawTest, MissingOverKeepsNormalWhileHoveredAndShowsDownWhilePressed) {
  Build("1=Exit,10,10,20,10\n", {}, false);
  Move(15, 15);
  EXPECT_EQ(Pixel(15, 15), NormalColour);
  Press(15, 15);
  EXPECT_EQ(Pixel(15, 15), DownColour);
}

TEST_F(SkinDrawTest, HiddenItems) {
  Build("1=Kept,10,10,20,10\n2=Gone,40,10,20,10\n");
  skin->SetItemEnabled("Kept", false);
  skin->SetItemEnabled("Gone", false);
  EXPECT_EQ(Pixel(15, 15), DisableColour);
  skin->SetDrawWhenHidden("Kept", true);
  skin->SetItemVisible("Kept", false);
  skin->SetItemVisible("Gone", false);
  EXPECT_EQ(Pixel(15, 15), HideColour);
  EXPECT_EQ(Pixel(45, 15), HideColour);  // wiped once
  // Afterwards only the item drawn when hidden is touched.
  skin->Composition.Fill({0, 0, 120, 80}, 0x777777);
  skin->RefreshCaptions({}, false);
  EXPECT_EQ(Pixel(15, 15), HideColour);
  EXPECT_EQ(Pixel(45, 15), 0x777777u);
  // Hidden items do not react.
  Click(45, 15);
  Click(15, 15);
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(SkinDrawTest, CheckedLooks) {
  Build("1=C,10,10,20,10\n2=N,40,10,20,10\n");
  skin->MakeCheckItem("C", -1, false);
  skin->MakeCheckItem("N", -1, true);
  skin->SetItemChecked("C", true);
  EXPECT_EQ(Pixel(15, 15), DownColour);
  skin->FindItem("C")->CheckedLooksNormal = true;
  skin->RefreshCaptions("C", false);
  EXPECT_EQ(Pixel(15, 15), NormalColour);
  Move(15, 15);
  EXPECT_EQ(Pixel(15, 15), OverColour);
  // No hover look for a check item made without one.
  Move(45, 15);
  EXPECT_EQ(Pixel(45, 15), NormalColour);
}

TEST_F(SkinDrawTest, SlantedItemCopiesBetweenItsEdges) {
  Build("1=Tab,20,10,30,20,10\n");
  Move(30, 10);
  ASSERT_TRUE(skin->FindItem("Tab")->MainPart.hot);
  EXPECT_EQ(Pixel(29, 10), NormalColour);
  EXPECT_EQ(Pixel(30, 10), OverColour);
  EXPECT_EQ(Pixel(21, 29), OverColour);
  EXPECT_EQ(Pixel(20, 29), NormalColour);
}

TEST_F(SkinDrawTest, ColourItemTintsOnlyNearBlackPixels) {
  folder.WriteBmp("cm.bmp", [] {
    RgbBitmap b = Solid(120, 80, 0xFFFFFF);
    b.Fill({10, 10, 20, 20}, 0x000000);
    return b;
  }());
  Build("1=Tint,10,10,20,20\n", "ColorMask=cm.bmp");
  skin->MakeColourItem("Tint", 255);
  skin->SetItemColour("Tint", 0xFFFFFF, 255, true);
  // (255 * 255 + 0 * 0x10) / 256 = 254 on every channel.
  EXPECT_EQ(Pixel(12, 12), 0xFEFEFEu);
  EXPECT_EQ(Pixel(25, 25), NormalColour);  // white in the colour mask
}

TEST_F(SkinDrawTest, SwatchFillsItsCaptionRectangle) {
  Build("1=Sw,10,10,40,20,15,12,20,10\n");
  skin->MakeSwatchItem("Sw", false);
  skin->SetItemColour("Sw", 0x0000FF, 0, true);
  EXPECT_EQ(Pixel(15, 12), 0x0000FFu);
  EXPECT_EQ(Pixel(34, 21), 0x0000FFu);
  EXPECT_EQ(Pixel(35, 21), NormalColour);
  skin->SetItemSpectrum("Sw", true);
  EXPECT_EQ(Pixel(15, 12), 0x0000FFu);  // the hue bar starts red
  EXPECT_NE(Pixel(30, 12), 0x0000FFu);
  // Disabled, the colour is greyed and darkened.
  skin->SetItemSpectrum("Sw", false);
  skin->SetItemEnabled("Sw", false);
  const uint32_t dim = Pixel(15, 12);
  const int r = int(dim & 0xFF), g = int((dim >> 8) & 0xFF), b = int((dim >> 16) & 0xFF);
  EXPECT_LT(std::max({r, g, b}), 0x80) << std::hex << dim;
  EXPECT_LT(std::max({r, g, b}) - std::min({r, g, b}), 0x30) << std::hex << dim;
}

TEST_F(SkinDrawTest, SliderFillAndKeyedThumb) {
  Build("1=Slider,10,30,100,10\n");
  skin->MakeSliderItem("Slider", 0, 10, 5, false, true, false, 0, 0, 0, 0, false);
  skin->SetSliderPosition("Slider", 5);
  // Fill from the track's left to the thumb's centre in the pressed look.
  EXPECT_EQ(Pixel(10, 35), DownColour);
  EXPECT_EQ(Pixel(54, 35), DownColour);
  EXPECT_EQ(Pixel(70, 35), NormalColour);
  // The thumb (55..64) draws its white body; its magenta border is the key
  // colour and leaves what was there: fill up to 60, track after.
  EXPECT_EQ(Pixel(55, 35), DownColour);
  EXPECT_EQ(Pixel(61, 35), 0xFFFFFFu);
  EXPECT_EQ(Pixel(64, 35), NormalColour);
  skin->SetItemEnabled("Slider", false);
  EXPECT_EQ(Pixel(30, 35), DisableColour);  // the value stays, filled in the disabled look
  EXPECT_EQ(Pixel(70, 35), NormalColour);
  EXPECT_EQ(Pixel(61, 35), 0xFFFFFFu) << "the thumb keeps its place";
}

// A check label beside its box starts next to the box; a slanted tab's caption,
// inside its slant, stays centred.
TEST_F(SkinDrawTest, CheckLabelsBesideTheirBoxStartThereAndTabsStayCentred) {
  Build("1=Box,0,10,120,20,26,10,92,20\n2=Tab,0,40,120,20,12\n");
  const auto firstInk = [this](int top) {
    for (int x = 0; x < 120; ++x)
      for (int y = top; y < top + 20; ++y)
        if (Pixel(x, y) != NormalColour) return x;
    return -1;
  };
  for (const char* name : {"Box", "Tab"}) {
    skin->MakeCheckItem(QString::fromLatin1(name), 1, false);
    skin->DressItemPlain(QString::fromLatin1(name), QStringLiteral("Ab"), 0, 10, 0xFFFFFF, 0, false, false, false, {});
  }
  EXPECT_LT(firstInk(10), 26 + 8);
  EXPECT_GT(firstInk(40), 40);
}

TEST_F(SkinDrawTest, CaptionsStayInsideTheirRectangle) {
  Build("1=Label,10,10,60,20\n2=Bar,10,40,100,20\n");
  skin->DressItemPlain("Label", "WWWWWWWWWWWWWWWWWWWWWWW", -1, 10, 0x00FF00, StyleBold, false, false, false, {});
  int green = 0, outside = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      const uint32_t c = Pixel(x, y);
      const bool inside = x >= 10 && x < 70 && y >= 10 && y < 30;
      if (c != NormalColour && !inside && !(y >= 40 && y < 60)) ++outside;
      if (inside && c == 0x00FF00) ++green;
    }
  EXPECT_GT(green, 10);
  EXPECT_EQ(outside, 0);
  // The progress text is outlined in the inverted colour.
  skin->MakeProgressItem("Bar", 0, 100, 40, 100, true, false);
  skin->SetItemTextColour("Bar", 0xFFFFFF, true);
  int dark = 0;
  for (int y = 40; y < 60; ++y)
    for (int x = 10; x < 110; ++x)
      if (Pixel(x, y) == 0x000000) ++dark;
  EXPECT_GT(dark, 5);
}

TEST_F(SkinDrawTest, PlaceWindowClampsToTheScreen) {
  Build("1=Exit,10,10,20,10\n");
  host.screen = {800, 600};
  skin->PlaceWindow({700, 550, 900, 650}, true, 0xFFFFFF);
  EXPECT_EQ(host.owner, (IntRect{680, 520, 800, 600}));
  skin->PlaceWindow({-300, -200, -100, -100}, true, 0xFFFFFF);
  EXPECT_EQ(host.owner, (IntRect{0, 0, 120, 80}));
  skin->PlaceWindow({10, 20, 400, 300}, false, 0xFFFFFF);
  EXPECT_EQ(host.owner, (IntRect{10, 20, 130, 100}));
  EXPECT_FALSE(host.shape);  // no mask: rectangular
}

TEST_F(SkinDrawTest, ShapeFromMaskAndColourKey) {
  RgbBitmap mask = Solid(120, 80, 0x000000);
  mask.Fill({0, 0, 120, 1}, 0xFFFFFF);
  mask.Fill({10, 0, 20, 1}, 0x000000);
  folder.WriteBmp("mask.bmp", mask);
  folder.WriteBmp("n.bmp", Solid(120, 80, NormalColour));
  Build("1=Exit,10,10,20,10\n", "Mask=mask.bmp\nTransparentColor=255,0,255");
  // Magenta pixels in the face are see-through too.
  skin->Composition.Fill({50, 40, 60, 41}, 0xFF00FF);
  const IntRect before = host.owner;
  skin->PlaceWindow({}, true, 0xFFFFFF);
  EXPECT_EQ(host.owner, before);  // an empty rectangle only shapes
  ASSERT_TRUE(host.shape);
  const QRegion& shape = *host.shape;
  EXPECT_TRUE(shape.contains(QPoint(10, 0)));
  EXPECT_TRUE(shape.contains(QPoint(19, 0)));
  EXPECT_FALSE(shape.contains(QPoint(20, 0)));
  EXPECT_FALSE(shape.contains(QPoint(9, 0)));
  EXPECT_TRUE(shape.contains(QPoint(119, 1)));
  EXPECT_FALSE(shape.contains(QPoint(55, 40)));
  EXPECT_TRUE(shape.contains(QPoint(55, 41)));
}

TEST_F(SkinDrawTest, UnknownNamesDoNothing) {
  Build("1=Exit,10,10,20,10\n");
  skin->SetItemEnabled("exit", false);
  skin->SetItemChecked("Nope", true);
  skin->SetItemCaption("Nope", "x");
  skin->ShowPicture("Nope", folder.Path(), "n.bmp");
  EXPECT_FALSE(skin->IsItemChecked("Nope"));
  EXPECT_FALSE(skin->IsItemEnabled("Nope"));
  EXPECT_TRUE(skin->IsItemEnabled("Exit"));
}

TEST_F(SkinDrawTest, CallbackMayDestroyTheSkin) {
  Build("1=Close,10,10,20,10\n2=Other,40,10,20,10\n");
  onEvent = [this](Skin&, SkinItem*) { skin.reset(); };
  Press(15, 15);
  At(15, 15);
  skin->HandleMouse(15, 15, false, true);
  EXPECT_FALSE(skin);
  EXPECT_EQ(events, QStringList{"Close"});
  EXPECT_EQ(shell.depth, 0);
}

}  // namespace
}  // namespace q905
