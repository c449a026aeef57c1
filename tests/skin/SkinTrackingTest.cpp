// The tracking step: clicks, drags, groups, once-items, hints, band
// selection and the hover watchdog, driven through HandleMouse.

#include "FakeHost.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

using namespace test;

using SkinTrackingTest = SkinTest;

TEST_F(SkinTrackingTest, ClickFiresOnceAfterHoverLookIsDrawn) {
  Build("1=Exit,10,10,20,10\n");
  uint32_t pixelAtEvent = 0;
  onEvent = [&](Skin&, SkinItem*) { pixelAtEvent = Pixel(15, 15); };
  Move(15, 15);
  EXPECT_EQ(Pixel(15, 15), OverColour);
  EXPECT_TRUE(host.hand);
  Press(15, 15);
  EXPECT_EQ(Pixel(15, 15), DownColour);
  Release(15, 15);
  EXPECT_EQ(events, QStringList{"Exit"});
  EXPECT_EQ(pixelAtEvent, OverColour);
  // The callback ran inside the item-handler counter.
  EXPECT_EQ(shell.marks, (std::vector<bool>{true, false}));
  EXPECT_EQ(shell.depth, 0);
  Move(60, 60);
  EXPECT_EQ(Pixel(15, 15), NormalColour);
  EXPECT_FALSE(host.hand);
}

TEST_F(SkinTrackingTest, DragOffAndBack) {
  Build("1=Exit,10,10,20,10\n");
  Press(15, 15);
  Drag(60, 60);
  SkinItem* exit = skin->FindItem("Exit");
  EXPECT_FALSE(exit->MainPart.pressed);
  EXPECT_TRUE(exit->MainPart.captured);
  Release(60, 60);
  EXPECT_TRUE(events.isEmpty());
  EXPECT_FALSE(exit->MainPart.AnyFlag());
  EXPECT_EQ(Pixel(15, 15), NormalColour);
  EXPECT_FALSE(skin->Dragging);

  Press(15, 15);
  Drag(60, 60);
  Drag(16, 16);
  EXPECT_TRUE(exit->MainPart.pressed);
  Release(16, 16);
  EXPECT_EQ(events, QStringList{"Exit"});
}

// A press on bare surface drags the window. From the press at surface point 60,60 the cursor goes
// 5 right and 2 down, so the owner goes from 100,200 to 105,202 with its width kept. The next 10
// pixels right give 115.
TEST_F(SkinTrackingTest, WindowDragMovesOwnerAndPostsEachMove) {
  Build("1=Exit,10,10,20,10\n");
  Press(60, 60);
  EXPECT_TRUE(skin->Dragging);
  // The owner moves with the cursor; surface coordinates stay put.
  host.cursor = {host.owner.left + 65, host.owner.top + 62};
  skin->HandleMouse(65, 62, true, true);
  EXPECT_EQ(host.owner.left, 105);
  EXPECT_EQ(host.owner.top, 202);
  EXPECT_EQ(host.owner.Width(), 120);
  host.cursor = {host.cursor.x + 10, host.cursor.y};
  skin->HandleMouse(70, 62, true, true);
  EXPECT_EQ(host.owner.left, 115);
  EXPECT_EQ(shell.moves, 2);
  // Letting go ends the drag without an item event, as the press was not on an item.
  skin->HandleMouse(70, 62, false, true);
  EXPECT_FALSE(skin->Dragging);
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(SkinTrackingTest, NoDragWhenDisabled) {
  Build("1=Exit,10,10,20,10\n");
  skin->DragEnabled = false;
  Press(60, 60);
  EXPECT_FALSE(skin->Dragging);
  host.cursor.x += 10;
  skin->HandleMouse(70, 60, true, true);
  EXPECT_EQ(host.owner.left, 100);
  EXPECT_EQ(shell.moves, 0);
}

TEST_F(SkinTrackingTest, RadioAndCheckGroups) {
  Build("1=R1,0,0,10,10\n2=R2,20,0,10,10\n3=C,40,0,10,10\n");
  // R1 and R2 share group 3, so checking one unchecks the other. C gets -1 and stands alone: a
  // click on it checks it and the next one unchecks it.
  skin->MakeCheckGroup({"R1", "R2"}, 3);
  skin->MakeCheckItem("C", -1, false);
  skin->SetItemChecked("R1", true);
  Click(5, 5);
  EXPECT_TRUE(events.isEmpty());  // already checked
  Move(60, 60);
  Click(25, 5);
  EXPECT_EQ(events, QStringList{"R2"});
  EXPECT_TRUE(skin->IsItemChecked("R2"));
  EXPECT_FALSE(skin->IsItemChecked("R1"));
  // R1 loses its pressed look at once, when R2 takes over the check, without the pointer visiting
  // it.
  EXPECT_EQ(Pixel(5, 5), NormalColour);
  Move(60, 60);
  // A checked item shows the pressed look with the pointer elsewhere.
  EXPECT_EQ(Pixel(25, 5), DownColour);

  Click(45, 5);
  Move(60, 60);
  Click(45, 5);
  // C fires both when it is checked and when it is unchecked, unlike R1, which stayed silent when
  // clicked while already checked.
  EXPECT_EQ(events, (QStringList{"R2", "C", "C"}));
  EXPECT_FALSE(skin->IsItemChecked("C"));
}

// Showing settings item by item (tick one, untick the rest) leaves the one
// ticked: unticking an item leaves the rest of its group as it is.
TEST_F(SkinTrackingTest, UntickingOneItemOfAGroupKeepsTheOthers) {
  Build("1=R1,0,0,10,10\n2=R2,20,0,10,10\n3=R3,40,0,10,10\n");
  skin->MakeCheckGroup({"R1", "R2", "R3"}, 1);
  const struct { const char* ticked; } cases[] = {{"R1"}, {"R2"}, {"R3"}};
  for (const auto& c : cases) {
    for (const char* name : {"R1", "R2", "R3"})
      skin->SetItemChecked(name, QLatin1String(name) == QLatin1String(c.ticked));
    for (const char* name : {"R1", "R2", "R3"})
      EXPECT_EQ(skin->IsItemChecked(name), QLatin1String(name) == QLatin1String(c.ticked)) << c.ticked << " " << name;
  }
  // Ticking still unticks the rest.
  skin->SetItemChecked("R1", true);
  EXPECT_FALSE(skin->IsItemChecked("R3"));
}

TEST_F(SkinTrackingTest, OnceItemIsDisabledWhileItsHandlerRuns) {
  Build("1=Apply,ONCE,10,10,20,10\n");
  int nested = 0;
  onEvent = [&](Skin& s, SkinItem*) {
    EXPECT_EQ(Pixel(15, 15), DisableColour);
    EXPECT_FALSE(s.IsItemEnabled("Apply"));
    if (nested++ == 0) {
      // A modal loop inside the handler: clicks reach the skin but not the item.
      s.HandleMouse(15, 15, false, true);
      s.HandleMouse(15, 15, true, true);
      s.HandleMouse(15, 15, false, true);
    }
  };
  Click(15, 15);
  EXPECT_EQ(events.size(), 1);
  EXPECT_TRUE(skin->IsItemEnabled("Apply"));
  EXPECT_NE(Pixel(15, 15), DisableColour);
}

TEST_F(SkinTrackingTest, TwoClicksWithoutMovementFireOnce) {
  Build("1=Exit,10,10,20,10\n");
  Press(15, 15);
  Release(15, 15);
  // The second press and release arrive without a step with the button up between.
  skin->HandleMouse(15, 15, true, true);
  skin->HandleMouse(15, 15, true, true);
  EXPECT_EQ(events.size(), 1);
  // A step with the button up is what makes the item ready again; the click after it brings the
  // count to 2.
  Release(15, 15);
  Click(15, 15);
  EXPECT_EQ(events.size(), 2);
}

TEST_F(SkinTrackingTest, EmptyMainPartIsNeverHot) {
  Build("1=Auto,10,10,40,10\n");
  SkinItem* item = skin->FindItem("Auto");
  skin->DressItemPlain("Auto", "", 0, 8, 0xFFFFFF, 0, false, false, true, {});
  EXPECT_TRUE(item->MainPart.rect.IsEmpty());
  Move(20, 15);
  Click(20, 15);
  EXPECT_FALSE(item->MainPart.hot);
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(SkinTrackingTest, CutCaptionOfDisabledItemHintsButCannotBePressed) {
  Build("1=Narrow,10,10,20,10\n");
  skin->DressItemPlain("Narrow", "A caption far too long for twenty pixels", -1, 8, 0xFFFFFF, 0, true, false, false,
                       {});
  SkinItem* item = skin->FindItem("Narrow");
  ASSERT_TRUE(item->CaptionCut);
  Move(15, 15);
  EXPECT_TRUE(item->MainPart.hot);
  EXPECT_TRUE(shell.showing);
  EXPECT_EQ(shell.hintText, item->Caption);
  Press(15, 15);
  EXPECT_FALSE(item->MainPart.pressed);
  Release(15, 15);
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(SkinTrackingTest, HintTextsAndPlacement) {
  Build("1=Top,10,2,20,10\n2=Low,10,50,20,10\n3=Empty,60,50,20,10\n");
  skin->SetItemCaption("Top", "Top");
  // An empty hint text falls back to the caption here. Top therefore shows "Top", while Empty has
  // neither text and shows nothing.
  skin->SetItemHint("Top", "", true, true);
  skin->SetItemHint("Low", "Low hint", true, false);
  skin->SetItemHint("Empty", "", true, true);
  host.owner = {500, 500, 620, 580};
  Move(15, 55);
  EXPECT_EQ(shell.hintText, "Low hint");
  // The hint is anchored at the middle of the item's width, 10 + 20 / 2 = 20, and at its top edge,
  // 50, when it goes above.
  EXPECT_EQ(shell.hintX, 20);
  EXPECT_EQ(shell.hintY, 50);
  EXPECT_FALSE(shell.hintBelow);
  // The pointer crosses bare surface first, so the hint of Low is gone before the next item is
  // tried.
  Move(100, 70);
  EXPECT_FALSE(shell.showing);
  Move(65, 55);
  EXPECT_FALSE(shell.showing);  // empty caption as hint: none
  // Near the top of the screen the hint goes below the item.
  host.owner = {500, 100, 620, 180};
  Move(100, 70);
  Move(15, 5);
  EXPECT_EQ(shell.hintText, "Top");
  EXPECT_TRUE(shell.hintBelow);
  // Below the item the anchor is its bottom edge, 2 + 10 = 12.
  EXPECT_EQ(shell.hintY, 12);
}

TEST_F(SkinTrackingTest, BandSelection) {
  Build("1=A,10,10,20,20\n2=B,40,10,20,20\n3=C,70,10,20,20\n");
  skin->BandSelection = true;
  skin->BandAllowed = true;
  skin->SetItemChecked("C", true);
  Press(5, 5);
  ASSERT_TRUE(skin->Dragging);
  // The band reaches A's and B's centres but not C's.
  At(80 - 1, 25);
  // The centres lie at x 20, 50 and 80, so a band ending at 79 stops one pixel short of C.
  skin->HandleMouse(79, 25, true, true);
  EXPECT_EQ(host.bandOutlines, 1);
  EXPECT_EQ(host.lastBand, (IntRect{5, 5, 79, 25}));
  EXPECT_FALSE(skin->IsItemChecked("A"));  // preview changes nothing for good
  skin->HandleMouse(79, 25, false, true);
  EXPECT_EQ(events, QStringList{"<none>"});
  EXPECT_TRUE(skin->IsItemChecked("A"));
  EXPECT_TRUE(skin->IsItemChecked("B"));
  // Without Ctrl the band replaces the selection, so C loses the check it had before.
  EXPECT_FALSE(skin->IsItemChecked("C"));

  // With Ctrl the covered items toggle and the rest stay.
  skin->SetItemChecked("C", true);
  host.ctrl = true;
  // This band runs from x 35 to 95 and covers the centres of B and C but not A. Both were checked
  // and become unchecked, while A keeps its check.
  Press(35, 5);
  At(95, 25);
  skin->HandleMouse(95, 25, true, true);
  skin->HandleMouse(95, 25, false, true);
  EXPECT_TRUE(skin->IsItemChecked("A"));
  EXPECT_FALSE(skin->IsItemChecked("B"));
  EXPECT_FALSE(skin->IsItemChecked("C"));
}

TEST_F(SkinTrackingTest, HoverWatchdogClearsHoverAfterPointerLeaves) {
  Build("1=Exit,10,10,20,10\n");
  Move(15, 15);
  EXPECT_TRUE(skin->HoverWatchdogRunning());
  // The watchdog ticks during this time but finds the pointer still over the surface, so it leaves
  // the hover alone and keeps running.
  clock.Advance(250);
  EXPECT_EQ(Pixel(15, 15), OverColour);  // still over the surface
  host.pointerOver = false;
  clock.Advance(100);
  EXPECT_EQ(Pixel(15, 15), NormalColour);
  EXPECT_FALSE(skin->FindItem("Exit")->MainPart.hot);
  // With the hover cleared there is nothing left to watch, and the watchdog stops by itself.
  EXPECT_FALSE(skin->HoverWatchdogRunning());
}

TEST_F(SkinTrackingTest, WatchdogEndingABandMayDestroyTheSkin) {
  Build("1=A,10,10,20,20\n");
  skin->BandSelection = true;
  skin->BandAllowed = true;
  onEvent = [this](Skin&, SkinItem* item) {
    if (!item) skin.reset();
  };
  Move(15, 15);
  Press(5, 5);
  At(40, 40);
  skin->HandleMouse(40, 40, true, true);
  ASSERT_TRUE(skin->HoverWatchdogRunning());
  // The button comes up outside the window: the next tick ends the band.
  host.pointerOver = false;
  clock.Advance(100);
  EXPECT_FALSE(skin);
  EXPECT_EQ(events, QStringList{"<none>"});
  clock.Advance(300);
}

TEST_F(SkinTrackingTest, SlantedAndLinkedHitTests) {
  Build("1=Tab,20,10,30,20,10\n2=Main,10,50,20,10\n3=Label,40,50,30,10\n");
  SkinItem* tab = skin->FindItem("Tab");
  // Top row runs from left + 10 to right + 10, the bottom row from left + 1.
  EXPECT_TRUE(skin->HitTest(*tab, tab->MainPart.rect, {30, 10}));
  EXPECT_FALSE(skin->HitTest(*tab, tab->MainPart.rect, {29, 10}));
  EXPECT_TRUE(skin->HitTest(*tab, tab->MainPart.rect, {59, 10}));
  EXPECT_TRUE(skin->HitTest(*tab, tab->MainPart.rect, {21, 29}));
  EXPECT_FALSE(skin->HitTest(*tab, tab->MainPart.rect, {20, 29}));
  EXPECT_FALSE(skin->HitTest(*tab, tab->MainPart.rect, {30, 30}));
  skin->LinkItems("Main", "Label", true, true, false);
  Click(50, 55);
  EXPECT_EQ(events, QStringList{"Main"});
}

}  // namespace
}  // namespace q905
