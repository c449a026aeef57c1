// Sliders, spin items, progress items, picture items and per-item pictures.

#include "FakeHost.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

using namespace test;
using SkinValuesTest = SkinTest;

// A 100-pixel track with the 10 x 10 thumb pictures of the fixture.
constexpr const char* SliderLine = "1=Slider,10,30,100,10\n2=Tall,5,5,10,60\n";

// The clicked point is taken as the thumb's centre. At x 24 the pointer is 14 pixels into the
// track, less half a thumb 9, and 9 of 90 pixels give position 10. At x 10 and 14 that offset is
// negative and at x 109 it is 94, so these clamp to the ends.
TEST_F(SkinValuesTest, SliderClickPositionsAlongTheTrack) {
  Build(SliderLine);
  skin->MakeSliderItem("Slider", 0, 100, 50, false, true, false, 0, 0, 0, 0, false);
  SkinItem* s = skin->FindItem("Slider");
  ASSERT_TRUE(s->SliderUsesThumb);
  EXPECT_EQ(s->ThumbPart.rect, (IntRect{55, 30, 65, 40}));
  struct Case {
    int x;
    int position;
  };
  // Half a thumb is taken off each end, so 90 pixels span 0..100.
  for (Case c : {Case{10, 0}, Case{109, 100}, Case{60, 50}, Case{14, 0}, Case{24, 10}}) {
    Move(c.x, 35);
    skin->HandleMouse(c.x, 35, true, true);
    skin->HandleMouse(c.x, 35, false, true);
    EXPECT_EQ(s->SliderPosition, c.position) << c.x;
    // (70, 70) lies outside both items, so the next click enters the slider afresh.
    Move(70, 70);
  }
  // Values set from code are clamped to the range, not rejected.
  skin->SetSliderPosition("Slider", 150);
  EXPECT_EQ(s->SliderPosition, 100);
  skin->SetSliderPosition("Slider", -3);
  EXPECT_EQ(s->SliderPosition, 0);
}

TEST_F(SkinValuesTest, ReversedAndVerticalEnds) {
  Build(SliderLine);
  skin->MakeSliderItem("Slider", 0, 100, 50, true, true, false, 0, 0, 0, 0, false);
  skin->MakeSliderItem("Tall", 0, 10, 0, false, true, false, 0, 0, 0, 0, false);
  SkinItem* s = skin->FindItem("Slider");
  SkinItem* tall = skin->FindItem("Tall");
  // Reversal swaps the ends: the left end gives the maximum, and both points still clamp within
  // half a thumb.
  EXPECT_EQ(skin->SliderPositionFromPoint(*s, {10, 35}), 100);
  EXPECT_EQ(skin->SliderPositionFromPoint(*s, {109, 35}), 0);
  // No argument asks for a vertical track. The same flags made the 100 x 10 item horizontal, so
  // the 10 x 60 shape decides.
  EXPECT_TRUE(tall->SliderVertical);
  EXPECT_EQ(tall->ThumbPair, ThumbLeft);
  // Minimum at the bottom: position 0 puts the thumb at the track's bottom.
  EXPECT_EQ(tall->ThumbPart.rect, (IntRect{5, 55, 15, 65}));
  // The thumb leaves 50 of the 60 pixels for travel, counted up from the bottom. y 64 falls in the
  // last half thumb and clamps to 0, y 5 clamps to 10 at the top.
  EXPECT_EQ(skin->SliderPositionFromPoint(*tall, {8, 64}), 0);
  EXPECT_EQ(skin->SliderPositionFromPoint(*tall, {8, 5}), 10);
}

// The range 0..10 over 90 pixels of travel makes a step 9 pixels wide. An event comes when the
// position changes, not when the thumb moves, so the four drags give three events, for positions
// 2, 10 and 5.
TEST_F(SkinValuesTest, DraggingTheThumbFiresOnEachChangeAndSnapsOnRelease) {
  Build(SliderLine);
  skin->MakeSliderItem("Slider", 0, 10, 0, false, true, false, 0, 0, 0, 0, false);
  SkinItem* s = skin->FindItem("Slider");
  ASSERT_EQ(s->ThumbPart.rect, (IntRect{10, 30, 20, 40}));
  Move(15, 35);
  // The press takes the thumb at its centre, 5 pixels in, and that offset is held through the
  // drag. The position is still 0, so nothing fires.
  Press(15, 35);
  EXPECT_TRUE(events.isEmpty());
  Drag(33, 35);  // 18 px along 90 px: position 2
  EXPECT_EQ(events.size(), 1);
  EXPECT_EQ(s->SliderPosition, 2);
  // The thumb follows the pointer while dragged.
  EXPECT_EQ(s->ThumbPart.rect.left, 28);
  Drag(34, 35);  // still position 2: no event
  EXPECT_EQ(events.size(), 1);
  // Past the track the thumb stops with its right edge at 110, the track's end.
  Drag(200, 35);
  EXPECT_EQ(s->SliderPosition, 10);
  EXPECT_EQ(s->ThumbPart.rect, (IntRect{100, 30, 110, 40}));
  Drag(60, 35);
  EXPECT_EQ(s->SliderPosition, 5);
  EXPECT_EQ(events.size(), 3);
  Release(60, 35);
  // Snapped to position 5's place: track left + round(5 * 9).
  EXPECT_EQ(s->ThumbPart.rect, (IntRect{55, 30, 65, 40}));
  EXPECT_EQ(s->SliderPosition, 5);
}

// With minimum equal to maximum there is no span to map the track's pixels onto, so clicks near
// either end keep the value and stay silent.
TEST_F(SkinValuesTest, EmptyRangeNeverMovesAndShowsNoThumb) {
  Build(SliderLine);
  skin->MakeSliderItem("Slider", 7, 7, 7, false, true, false, 0, 0, 0, 0, false);
  SkinItem* s = skin->FindItem("Slider");
  EXPECT_TRUE(s->ThumbPart.rect.IsEmpty());
  Click(100, 35);
  Move(70, 70);
  Click(10, 35);
  EXPECT_EQ(s->SliderPosition, 7);
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(SkinValuesTest, SpinArrowsStopAtTheEnds) {
  Build("1=Spin,10,10,40,20\n2=Quiet,10,40,40,20\n");
  skin->MakeSpinItem("Spin", 0, 5, 5, true, {});
  SkinItem* spin = skin->FindItem("Spin");
  // The arrows take the right 16 pixels and share the height of 20 equally; the value part keeps
  // the rest and carries the caption.
  EXPECT_EQ(spin->SpinValuePart.rect, (IntRect{10, 10, 34, 30}));
  EXPECT_EQ(spin->SpinUpPart.rect, (IntRect{34, 10, 50, 20}));
  EXPECT_EQ(spin->SpinDownPart.rect, (IntRect{34, 20, 50, 30}));
  EXPECT_EQ(spin->CaptionRect, spin->SpinValuePart.rect);
  EXPECT_EQ(spin->Caption, "5");
  Click(40, 12);
  EXPECT_TRUE(events.isEmpty());  // at the maximum
  Move(70, 70);
  Click(40, 25);
  EXPECT_EQ(events, QStringList{"Spin"});
  EXPECT_EQ(spin->SpinValue, 4);
  EXPECT_EQ(spin->Caption, "4");
  Move(70, 70);
  // A click on the value fires the item's event too; SpinValueClicked marks that it was not an
  // arrow.
  Click(20, 20);
  EXPECT_TRUE(spin->SpinValueClicked);
  EXPECT_EQ(events.size(), 2);

  // With the fifth argument false the number is not shown: the caption is the given text at 0 and
  // empty at 1.
  skin->MakeSpinItem("Quiet", 0, 9, 0, false, "zero");
  SkinItem* quiet = skin->FindItem("Quiet");
  EXPECT_EQ(quiet->Caption, "zero");
  Move(70, 70);
  Click(40, 55);
  EXPECT_EQ(events.size(), 2);  // at the minimum
  Move(70, 70);
  Click(40, 42);
  EXPECT_EQ(quiet->SpinValue, 1);
  EXPECT_EQ(quiet->Caption, "");
}

TEST_F(SkinValuesTest, ProgressTextAndBar) {
  Build("1=Bar,0,10,101,10\n");
  skin->MakeProgressItem("Bar", 0, 3, 1, 0, true, false);
  SkinItem* bar = skin->FindItem("Bar");
  EXPECT_EQ(bar->Caption, "33%");
  skin->SetProgressRange("Bar", 0, 100, 50);
  EXPECT_EQ(bar->Caption, "50%");
  // Threshold 0 < 50: the filled half takes the hover look.
  EXPECT_EQ(skin->Composition.Pixel(1, 11), OverColour);
  // Half of the 101 columns is 50.5: column 50 is the last filled one, column 51 the first left in
  // the normal look.
  EXPECT_EQ(skin->Composition.Pixel(50, 11), OverColour);
  EXPECT_EQ(skin->Composition.Pixel(51, 11), NormalColour);
  // A value below the minimum is not clamped to 0%: it gives a question mark and an empty bar.
  skin->SetProgressValue("Bar", -1);
  EXPECT_EQ(bar->Caption, "?");
  EXPECT_EQ(skin->Composition.Pixel(1, 11), NormalColour);
  Click(10, 15);
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(SkinValuesTest, PictureItems) {
  Build("1=Pic,10,10,40,30\n2=Source,0,0,20,20\n");
  folder.WriteBmp("pic/small.bmp", Solid(15, 12, 0x00AAFF));
  // The second item lends its rectangle as the source area and is hidden.
  skin->MakePictureItem("Pic", "Source");
  SkinItem* pic = skin->FindItem("Pic");
  EXPECT_FALSE(skin->FindItem("Source")->Visible);
  EXPECT_EQ(pic->PictureSourceRect, (IntRect{0, 0, 20, 20}));
  skin->ShowPicture("Pic", folder.Path() + "pic/", "small.bmp");
  // Only the picture's size is filled; the rest keeps the composition.
  EXPECT_EQ(skin->Composition.Pixel(10, 10), 0x00AAFFu);
  // 15 x 12 pixels from (10, 10) end at x 24 and y 21, so the picture is neither stretched to the
  // 40 x 30 item nor centred in it.
  EXPECT_EQ(skin->Composition.Pixel(24, 21), 0x00AAFFu);
  EXPECT_EQ(skin->Composition.Pixel(25, 10), NormalColour);
  EXPECT_EQ(skin->Composition.Pixel(10, 22), NormalColour);
  // The same path again is not loaded again.
  folder.WriteBmp("pic/small.bmp", Solid(15, 12, 0x0000FF));
  // The file is now red, yet the old pixels stay: rewriting a file in place does not update the
  // display.
  skin->ShowPicture("Pic", folder.Path() + "pic/", "small.bmp");
  EXPECT_EQ(skin->Composition.Pixel(10, 10), 0x00AAFFu);
  // A file that does not load leaves the bare face.
  skin->ShowPicture("Pic", folder.Path(), "absent.bmp");
  EXPECT_EQ(skin->Composition.Pixel(10, 10), NormalColour);
  // The path is recorded even though loading failed.
  EXPECT_EQ(pic->PictureFile, folder.Path() + "absent.bmp");
  Click(20, 20);
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(SkinValuesTest, ItemPicturesReplaceStateLooks) {
  Build("1=Update,10,10,20,10\n");
  folder.WriteBmp("badge_o.bmp", Solid(20, 10, 0x00FF00));
  EXPECT_TRUE(skin->SetItemPictures("Update", folder.Path(), "", "badge_o.bmp", "", "", false));
  // Repeating the same names returns false, as does a name that does not load.
  EXPECT_FALSE(skin->SetItemPictures("Update", folder.Path(), "", "badge_o.bmp", "", "", false));
  Move(15, 15);
  EXPECT_EQ(skin->Composition.Pixel(15, 15), 0x00FF00u);
  EXPECT_EQ(skin->OverPicture->Pixel(5, 5), OverColour);  // only the item's area changed
  EXPECT_FALSE(skin->SetItemPictures("Update", folder.Path(), "absent.bmp", "", "", "", false));
}

}  // namespace
}  // namespace q905
