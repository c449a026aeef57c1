// The surface takes over only what a flush reports as changed: whatever the
// items did, the window shows the pixels a whole repaint would show.

#include "FakeHost.h"
#include "skin/widget/PixelRows.h"
#include "skin/widget/WidgetSkin.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace q905 {
namespace {

using namespace test;

// The first QImage only wraps the picture's memory, with its stride to step over row padding. The
// conversion to another format makes a copy, so the result stays valid when the picture changes
// later.
QImage Whole(const RgbBitmap& picture) {
  return QImage(picture.Bits(), picture.Width(), picture.Height(), picture.Stride(), QImage::Format_RGB888)
      .convertToFormat(QImage::Format_RGB32);
}

TEST(PixelRowsTest, EveryRowLengthConvertsExactlyItsPixels) {
  std::vector<uint8_t> row(3 * 40);
  // The factor 37 is odd, so the 120 bytes, taken modulo 256, are all different (11, 48, 85 and so
  // on) and a shifted or swapped channel cannot go unnoticed.
  for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 37 + 11);
  for (int count = 0; count <= 40; ++count) {
    // The row ends the buffer, so no read may pass its last byte.
    const std::vector<uint8_t> from(row.begin(), row.begin() + count * 3);
    // One guard word stands on each side of the output; a write before the first or past the last
    // pixel would change one of them. With a count of 0 the two guards are neighbours.
    std::vector<uint32_t> to(size_t(count) + 2, 0x12345678u);
    Rgb888ToRgb32(from.data(), to.data() + 1, count);
    EXPECT_EQ(to.front(), 0x12345678u);
    EXPECT_EQ(to.back(), 0x12345678u) << count;
    for (int x = 0; x < count; ++x)
      ASSERT_EQ(to[size_t(x) + 1], qRgb(from[size_t(x) * 3], from[size_t(x) * 3 + 1], from[size_t(x) * 3 + 2]))
          << count << " pixel " << x;
  }
}

class PartialShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStandardSkin(folder,
                      "1=Key1,10,10,20,20\n2=Key2,40,10,20,20\n3=Slanted,10,40,40,20,-6,5\n"
                      "4=Slider,60,40,50,10\n5=Check,70,60,40,14\n6=Far,100,5,15,15\n",
                      "ColorMask=m.bmp\n");
    // White leaves a pixel untinted. Key2's 0x050505 is not pure black but lies below the mask
    // threshold of 10, so it takes the tint like the black areas.
    RgbBitmap mask = Solid(120, 80, 0xFFFFFF);
    mask.Fill({12, 12, 28, 28}, 0x000000);
    mask.Fill({16, 16, 20, 20}, 0xFFFFFF);  // a legend the tint leaves alone
    mask.Fill({42, 12, 58, 28}, 0x050505);
    mask.Fill({101, 6, 114, 19}, 0x000000);
    folder.WriteBmp("m.bmp", mask);
    owner.setWindowFlags(Qt::FramelessWindowHint);
    owner.resize(120, 80);
    skin = CreateWidgetSkin(folder.Path(), "skin.ini", &owner, nullptr, {}, 0, 0);
    ASSERT_TRUE(skin);
    // The cast is unchecked and relies on the skin coming from CreateWidgetSkin.
    surface = static_cast<WidgetSkinHost&>(skin->Host()).Surface();
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    for (const char* key : {"Key1", "Key2", "Far"}) skin->MakeColourItem(key, 100);
    skin->MakeSliderItem("Slider", 0, 10, 2, false, true, false, 0, 0, 0, 0, false);
    skin->MakeCheckItem("Check", -1, false);
    skin->DressItemPlain("Check", "Check", 0, 9, 0x00FF00, 0, false, false, false, {});
    // Lets the window paint the finished setup, so the first step starts from a settled picture.
    Shown();
  }
  void TearDown() override { skin.reset(); }

  // What the window's backing store holds after the repaint.
  QImage Shown() {
    // Runs the repaints that are still queued; without this the grab could return the window as it
    // was before the step.
    QCoreApplication::processEvents();
    return owner.screen()->grabWindow(owner.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Checks two stages against the composition: the surface's own picture, then the window. If only
  // the second fails, the change was taken over but its area was not repainted.
  void ExpectWhole(const char* step) {
    const QImage whole = Whole(skin->Composition);
    EXPECT_TRUE(surface->Picture() == whole) << step;
    EXPECT_TRUE(Shown().copy(0, 0, whole.width(), whole.height()) == whole) << step;
  }

  SkinFolder folder;
  QWidget owner;
  std::unique_ptr<Skin> skin;
  SkinSurface* surface = nullptr;
};

TEST_F(PartialShowTest, EveryKindOfChangeShowsWhatAWholeRepaintShows) {
  // Keys recoloured one after another, then shown in one flush.
  auto oneFlush = [&](std::initializer_list<const char*> keys, uint32_t colour, int opacity) {
    for (const char* key : keys) {
      SkinItem* item = skin->FindItem(key);
      item->Colour = colour;
      item->Opacity = opacity;
      skin->DrawItem(*item);
    }
    // The items are drawn into the composition first and shown by this single call, so one flush
    // has to report the changes of all the keys.
    skin->Flush(false);
  };
  // The steps build on each other: the slanted item must be hidden before it can come back, and
  // "hover away" needs the hover before it.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"one key", [&] { skin->SetItemColour("Key1", 0x0000FF, 100, true); }},
      {"two keys far apart, one flush",
       [&] {
         // Key2 ends at x 60 and Far starts at x 100, so the two changed areas share some rows but
         // have a wide gap between them.
         oneFlush({"Key2", "Far"}, 0x00FF80, 255);
       }},
      {"two keys of one row, one flush",
       [&] {
         oneFlush({"Key1", "Key2"}, 0x8000FF, 120);
       }},
      {"slanted item hidden", [&] { skin->SetItemVisible("Slanted", false); }},
      {"slanted item back", [&] { skin->SetItemVisible("Slanted", true); }},
      {"slider moved", [&] { skin->SetSliderPosition("Slider", 9); }},
      {"slider disabled", [&] { skin->SetItemEnabled("Slider", false); }},
      {"check checked", [&] { skin->SetItemChecked("Check", true); }},
      {"caption changed", [&] { skin->SetItemCaption("Check", "Longer caption"); }},
      {"hover", [&] { skin->HandleMouse(45, 15, false, true); }},
      {"hover away", [&] { skin->HandleMouse(5, 75, false, true); }},
      {"a whole redraw after an unflushed draw",
       [&] {
         SkinItem* item = skin->FindItem("Key2");
         item->Colour = 0x123456;
         // Left unflushed on purpose, so the full flush that follows has to show a change that was
         // never reported by itself.
         skin->DrawItem(*item);
         skin->Flush(true);
       }},
      {"a key recoloured while the window is disabled",
       [&] {
         owner.setEnabled(false);
         skin->SetItemColour("Far", 0xFF0000, 100, true);
         // Enabled again before the comparison, so a change made while the window was disabled
         // must not be lost.
         owner.setEnabled(true);
       }},
      {"keys dimmed",
       [&] {
         for (const char* key : {"Key1", "Key2", "Far"}) skin->SetItemColour(key, 0x808080, 0, true);
       }},
  };
  for (const auto& [name, step] : steps) {
    step();
    ExpectWhole(name);
  }
}

TEST_F(PartialShowTest, TheBandOutlineIsGoneAfterTheNextChange) {
  skin->Host().DrawBandOutline({5, 5, 110, 70});
  // The outline is drawn on the surface and not into the composition, so the two must differ here.
  EXPECT_FALSE(Shown().copy(0, 0, 120, 80) == Whole(skin->Composition));
  // Key1 covers 10 to 30 both ways and does not touch the outline's edges at 5. Repainting the
  // key's area alone would leave the outline standing, so the surface has to restore more than the
  // reported change.
  skin->SetItemColour("Key1", 0x00FF00, 100, true);  // far from the outline's edges
  ExpectWhole("after the outline");
}

}  // namespace
}  // namespace q905
