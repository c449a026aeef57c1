// A colour item recoloured by blending its tint again over the base its last
// whole draw left must end exactly as a whole draw would: the same steps run
// on a second skin that never keeps a base give the reference pixels.

#include "FakeHost.h"

#include <functional>

namespace q905::test {
namespace {

// Every pixel different, so a base read from the wrong place or the wrong
// look shows.
RgbBitmap Gradient(int w, int h, int seed) {
  RgbBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 uint32_t((x * 7 + seed) & 0xFF) | uint32_t((y * 5 + seed) & 0xFF) << 8 |
                     uint32_t((x + y + seed * 3) & 0xFF) << 16);
  return b;
}

class RetintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto [file, seed] : {std::pair{"n.bmp", 1},
                              {"o.bmp", 40},
                              {"d.bmp", 80},
                              {"x.bmp", 120},
                              {"h.bmp", 160},
                              {"p.bmp", 200},
                              {"q.bmp", 240}})
      folder.WriteBmp(file, Gradient(120, 80, seed));
    folder.WriteArrows();
    RgbBitmap mask = Solid(120, 80, 0xFFFFFF);
    for (const IntRect& key : {IntRect{10, 10, 30, 30},
                               {40, 10, 60, 30},
                               {70, 10, 90, 30},
                               {10, 40, 30, 60},
                               {40, 40, 60, 60},
                               {70, 40, 90, 60},
                               {95, 40, 115, 60}}) {
      mask.Fill({key.left + 2, key.top + 2, key.right - 2, key.bottom - 2}, 0x000000);
      mask.Fill({key.left + 8, key.top + 8, key.left + 12, key.top + 12}, 0xFFFFFF);  // a legend
    }
    folder.WriteBmp("m.bmp", mask);
    folder.Write("skin.ini",
                 "[SCREEN]\nNormal=n.bmp\nOver=o.bmp\nDown=d.bmp\nDisable=x.bmp\nHide=h.bmp\nColorMask=m.bmp\n"
                 "[BUTTONPOS]\n1=Key1,10,10,20,20\n2=Key2,40,10,20,20\n3=Across2,50,15,20,10\n4=Key3,70,10,20,20\n"
                 "5=Pic3,75,15,10,10\n6=Key4,10,40,20,20\n7=Key5,40,40,20,20\n8=Key6,70,40,20,20\n"
                 "9=Link6,95,40,20,20\n");
    for (auto* skin : {&fast, &plain}) {
      *skin = Skin::Create(folder.Path(), "skin.ini", std::make_unique<FakeHost>(host), {});
      ASSERT_TRUE(*skin);
      for (const char* key : Keys) (*skin)->MakeColourItem(key, 100);
      (*skin)->MakePictureItem("Pic3", {});
      (*skin)->LinkItems("Key6", "Link6", true, false, false);
    }
  }

  // The step on both skins; the plain one forgets its bases first, so it
  // copies and tints every time, as before bases were kept.
  void Both(const char* name, const std::function<void(Skin&)>& step) {
    step(*fast);
    plain->ForgetTintBases();
    step(*plain);
    EXPECT_TRUE(fast->Composition == plain->Composition) << name;
  }
  void Recolour(const char* name) {
    ++round;
    Both(name, [this](Skin& s) {
      for (const char* key : Keys) s.SetItemColour(key, 0x3050F0u * round ^ 0x00A0F0u, 40 + 37 * round % 200, true);
    });
  }
  bool Kept(const char* name) const { return fast->FindItem(name)->TintBase.look != nullptr; }

  static constexpr const char* Keys[] = {"Key1", "Key2", "Key3", "Key4", "Key5", "Key6"};
  SkinFolder folder;
  HostState host;
  std::unique_ptr<Skin> fast, plain;
  int round = 0;
};

TEST_F(RetintTest, RecolouringEndsAsAWholeDrawWouldWhateverHappenedBetween) {
  Recolour("first colours");
  EXPECT_TRUE(Kept("Key1"));
  EXPECT_FALSE(Kept("Key6"));  // its link is drawn with it
  Recolour("recoloured over the kept bases");

  Both("Key1 checked", [](Skin& s) { s.SetItemChecked("Key1", true); });
  Recolour("recoloured in the down look");

  Both("the button across Key2 hovered", [](Skin& s) { s.HandleMouse(65, 20, false, true); });
  EXPECT_FALSE(Kept("Key2"));
  Recolour("Key2 recoloured under the hovered button");
  Both("hover gone", [](Skin& s) { s.HandleMouse(5, 75, false, true); });
  Recolour("recoloured after the hover");

  Both("a picture over Key3", [this](Skin& s) { s.ShowPicture("Pic3", folder.Path(), "q.bmp"); });
  Recolour("Key3 recoloured under the picture");

  Both("Key1's normal look replaced", [this](Skin& s) {
    s.SetItemChecked("Key1", false);
    s.SetItemPictures("Key1", folder.Path(), "p.bmp", {}, {}, {}, true);
  });
  Recolour("Key1 recoloured over its new look");

  Both("a caption on Key4", [](Skin& s) { s.SetItemCaption("Key4", "A"); });
  Recolour("recoloured with the caption");
  Both("Key5 hidden", [](Skin& s) { s.SetItemVisible("Key5", false); });
  Recolour("recoloured with Key5 hidden");
  EXPECT_TRUE(Kept("Key5"));  // the hidden look is a plain copy too
  Recolour("Key5 recoloured while hidden");
}

}  // namespace
}  // namespace q905::test
