// Skins that read their pictures when first shown: what they compose then,
// and after they let the pictures go, equals what a skin that held its
// pictures all along drew for the same calls.

#include "FakeHost.h"

#include <gtest/gtest.h>

namespace q905 {
namespace {

using namespace test;

// Overlapping items, so the order of their draws shows in the pixels.
constexpr const char* Items =
    "1=Caption,5,5,50,12\n2=Hidden,5,20,30,10\n3=Off,30,22,30,10\n4=Checked,70,5,20,10\n"
    "5=Colour,70,20,30,10\n6=Picture,70,40,40,30\n7=Button,5,40,30,12\n8=Spare,5,60,10,10\n";

class SkinPicturesLaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStandardSkin(folder, Items);
    // A Normal picture with detail, so a block copied from the wrong place shows.
    RgbBitmap normal = Solid(120, 80, NormalColour);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; x += 7) normal.SetPixel(x, y, 0x00A0C0 + uint32_t(y));
    folder.WriteBmp("n.bmp", normal);
    RgbBitmap device = Solid(40, 30, 0x3060F0);
    device.Fill({0, 0, 20, 15}, 0xF0F000);
    folder.WriteBmp("device.bmp", device);
    folder.WriteBmp("button_n.bmp", Solid(30, 12, 0x00C000));
    folder.WriteBmp("button_o.bmp", Solid(30, 12, 0x00F0F0));
    eager = Make(SkinPictures::AtOnce, eagerHost);
    later = Make(SkinPictures::WhenShown, laterHost);
  }

  std::unique_ptr<Skin> Make(SkinPictures pictures, HostState& host) {
    auto skin = Skin::Create(folder.Path(), "skin.ini", std::make_unique<FakeHost>(host), {}, 0, 0, pictures);
    EXPECT_TRUE(skin);
    return skin;
  }

  // The same calls on both skins.
  template <typename F>
  void Both(F&& f) {
    f(*eager);
    f(*later);
  }

  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  RecordingShell shell;
  ScopedSkinShell installShell{shell};
  SkinFolder folder;
  HostState eagerHost, laterHost;
  std::unique_ptr<Skin> eager, later;
};

TEST_F(SkinPicturesLaterTest, FirstShowComposesWhatWasDrawnBefore) {
  ASSERT_FALSE(later->Realized());
  EXPECT_EQ(later->Width(), 120);
  EXPECT_EQ(later->Height(), 80);
  // The items' colours come from the Normal picture all the same.
  ASSERT_EQ(later->Items.size(), eager->Items.size());
  for (size_t i = 0; i < eager->Items.size(); ++i) {
    EXPECT_EQ(later->Items[i]->BackgroundColour, eager->Items[i]->BackgroundColour) << i;
    EXPECT_TRUE(later->Items[i]->Fonts == eager->Items[i]->Fonts) << i;
  }
  Both([](Skin& s) {
    s.DressItemPlain("Caption", "Text", 0, 9, 0xFFFFFF, StyleBold, false, false, false, {});
    s.SetItemVisible("Hidden", false);
    s.SetItemEnabled("Off", false);
    s.MakeCheckItem("Checked", 1, false);
    s.SetItemChecked("Checked", true);
    s.MakeColourItem("Colour", 100);
    s.SetItemColour("Colour", 0x0000FF, 100, true);
    s.MakePictureItem("Picture", QString());
  });
  Both([this](Skin& s) {
    s.ShowPicture("Picture", folder.Path(), "device.bmp");
    s.SetItemPictures("Button", folder.Path(), "button_n.bmp", "button_o.bmp", QString(), QString(), false);
    // Drawn last, over the disabled item it overlaps.
    s.SetItemCaption("Hidden", "again");
    s.SetItemVisible("Hidden", true);
  });
  // Nothing decoded, nothing shown yet.
  EXPECT_TRUE(later->Composition.IsEmpty());
  EXPECT_TRUE(later->NormalPicture.IsEmpty());
  EXPECT_EQ(laterHost.shows, 0);
  EXPECT_EQ(later->NormalPixel(7, 3), eager->NormalPicture.Pixel(7, 3));

  ASSERT_TRUE(later->Realize());
  EXPECT_EQ(laterHost.shows, 1);
  EXPECT_TRUE(later->Composition == eager->Composition);
  EXPECT_TRUE(later->NormalPicture == eager->NormalPicture);
  // The state pictures are read only where items are drawn in them: the
  // pointer over each item in turn, and pressing it, reads them there.
  int changed = 0;
  for (const auto& item : eager->Items) {
    const IntRect r = item->ItemRect;
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    for (HostState* host : {&eagerHost, &laterHost}) host->cursor = {host->owner.left + x, host->owner.top + y};
    const RgbBitmap before = later->Composition;
    Both([&](Skin& s) {
      s.HandleMouse(x, y, false, true);
      s.HandleMouse(x, y, true, true);
    });
    EXPECT_TRUE(later->Composition == eager->Composition) << item->Name.toStdString();
    changed += !(later->Composition == before);
    Both([&](Skin& s) { s.HandleMouse(x, y, false, true); });
  }
  EXPECT_GE(changed, 4);
  EXPECT_FALSE(*later->OverPicture == *eager->OverPicture);
}

TEST_F(SkinPicturesLaterTest, ReleasedSkinComposesAgainWithLaterChanges) {
  Both([](Skin& s) {
    s.SetItemVisible("Hidden", false);
    s.SetItemEnabled("Off", false);
    s.MakeColourItem("Colour", 60);
    s.SetItemColour("Colour", 0x00FF00, 60, true);
  });
  ASSERT_TRUE(later->Realize());
  ASSERT_TRUE(later->Composition == eager->Composition);

  later->Release();
  EXPECT_FALSE(later->Realized());
  EXPECT_TRUE(later->Composition.IsEmpty());
  EXPECT_FALSE(later->OverPicture);
  Both([this](Skin& s) {
    s.SetItemPictures("Button", folder.Path(), "button_n.bmp", QString(), QString(), QString(), false);
    s.SetItemEnabled("Off", true);
    s.SetItemColour("Colour", 0xFF0000, 60, true);
    s.SetItemVisible("Spare", false);
  });
  const int shows = laterHost.shows;
  ASSERT_TRUE(later->Realize());
  EXPECT_EQ(laterHost.shows, shows + 1);
  EXPECT_TRUE(later->Composition == eager->Composition);
  // The tint draws that follow start from the new pictures, not from freed ones.
  Both([](Skin& s) { s.SetItemColour("Colour", 0x808080, 60, true); });
  EXPECT_TRUE(later->Composition == eager->Composition);
}

TEST_F(SkinPicturesLaterTest, PicturesGoneFromDiskLeaveTheSkinWithoutThem) {
  ASSERT_TRUE(later->Realize());
  later->Release();
  QFile::remove(folder.Path() + "n.bmp");
  EXPECT_FALSE(later->Realize());
  EXPECT_FALSE(later->Realized());
  EXPECT_TRUE(later->Composition.IsEmpty());
  // Its items still answer.
  later->SetItemEnabled("Off", false);
  EXPECT_FALSE(later->IsItemEnabled("Off"));
}

// Pictures read ahead on a worker thread give what a skin reading them at
// its show gives: the same composition, decoded in the same areas, also for
// items changed between the two, and after hovering and pressing them.
TEST_F(SkinPicturesLaterTest, PicturesReadAheadComposeAsPicturesReadAtTheShow) {
  HostState aheadHost;
  auto ahead = Make(SkinPictures::WhenShown, aheadHost);
  const auto all = [&](auto&& f) {
    Both(f);
    f(*ahead);
  };
  all([](Skin& s) {
    s.DressItemPlain("Caption", "Text", 0, 9, 0xFFFFFF, StyleBold, false, false, false, {});
    s.SetItemVisible("Hidden", false);
    s.MakeColourItem("Colour", 100);
    s.MakeCheckItem("Checked", 1, false);
  });
  ahead->PrepareRealize();
  EXPECT_TRUE(ahead->Preparing());
  EXPECT_TRUE(ahead->Composition.IsEmpty());
  all([](Skin& s) {
    s.SetItemEnabled("Off", false);
    s.SetItemColour("Colour", 0x0000FF, 100, true);
    s.SetItemVisible("Hidden", true);
    s.SetItemChecked("Checked", true);
  });
  ASSERT_TRUE(later->Realize());
  ASSERT_TRUE(ahead->Realize());
  EXPECT_FALSE(ahead->Preparing());
  EXPECT_EQ(aheadHost.shows, laterHost.shows);
  EXPECT_TRUE(ahead->Composition == eager->Composition);
  // Read for the items as they stood then, a state picture may hold more
  // decoded areas (the hidden look of an item shown since), never other pixels.
  const auto sameStates = [&](const char* when) {
    for (auto picture : {&Skin::OverPicture, &Skin::DownPicture, &Skin::DisablePicture, &Skin::HidePicture}) {
      ASSERT_TRUE(((*ahead).*picture).has_value()) << when;
      const RgbBitmap &read = *((*ahead).*picture), &shown = *((*later).*picture);
      ASSERT_EQ(read.Width(), shown.Width());
      int differ = 0;
      for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x)
          differ += shown.Pixel(x, y) != 0 && read.Pixel(x, y) != shown.Pixel(x, y);
      EXPECT_EQ(differ, 0) << when;
    }
  };
  sameStates("at the show");
  for (const auto& item : eager->Items) {
    const IntRect r = item->ItemRect;
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    for (HostState* host : {&eagerHost, &laterHost, &aheadHost})
      host->cursor = {host->owner.left + x, host->owner.top + y};
    all([&](Skin& s) {
      s.HandleMouse(x, y, false, true);
      s.HandleMouse(x, y, true, true);
      s.HandleMouse(x, y, false, true);
    });
    EXPECT_TRUE(ahead->Composition == eager->Composition) << item->Name.toStdString();
  }
  sameStates("after the pointer");
}

// Files that cannot be read ahead leave the skin as they leave one reading
// them at the show, and pictures read for a show that does not come go.
TEST_F(SkinPicturesLaterTest, PicturesReadAheadFailAndGoAsPicturesReadAtTheShow) {
  QFile file(folder.Path() + "n.bmp");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray normal = file.readAll();
  file.close();
  QFile::remove(folder.Path() + "n.bmp");
  QFile::remove(folder.Path() + "o.bmp");
  later->PrepareRealize();
  EXPECT_FALSE(later->Realize());
  EXPECT_FALSE(later->Realized());
  EXPECT_FALSE(later->Preparing());
  EXPECT_TRUE(later->Composition.IsEmpty());

  // Back on disk: the next show reads it itself; a missing state picture counts as absent.
  folder.Write("n.bmp", normal);
  HostState plainHost;
  auto plain = Make(SkinPictures::WhenShown, plainHost);
  later->PrepareRealize();
  clock.Advance(Skin::PreparedKeepMs - 1);
  EXPECT_TRUE(later->Preparing());
  clock.Advance(1);
  EXPECT_FALSE(later->Preparing());
  for (Skin* s : {later.get(), plain.get()}) s->SetItemEnabled("Off", false);
  ASSERT_TRUE(later->Realize());
  ASSERT_TRUE(plain->Realize());
  EXPECT_FALSE(later->OverPicture);
  EXPECT_TRUE(later->Composition == plain->Composition);
  // A realized skin reads nothing ahead.
  later->PrepareRealize();
  EXPECT_FALSE(later->Preparing());
}

}  // namespace
}  // namespace q905
