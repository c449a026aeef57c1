// The generated default skin set, read back with the skin engine: every
// window's skin loads with all its pictures, carries the item names its
// window uses, and the loose pictures fit the items they are laid over.

#include "SkinNames.h"
#include "Source.h"

#include "skin/MaskShape.h"
#include "skin/Picture.h"
#include "skin/SkinFile.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace q905 {
namespace {

using skingen::SourceItem;
using skingen::SourceWindow;

const QString SkinsDir = QStringLiteral(Q905_SKINS_BUILD_DIR);
const QString SourceDir = QStringLiteral(Q905_SKINS_SOURCE_DIR);

SourceWindow Source(const QString& file) {
  skingen::ParseResult parsed = skingen::ParseSource(SourceDir + "/" + file);
  EXPECT_TRUE(parsed.window.has_value()) << parsed.error;
  return parsed.window.value_or(SourceWindow{});
}

const SourceItem* FindSourceItem(const SourceWindow& w, const QString& name) {
  for (const SourceItem& item : w.items)
    if (QString::fromStdString(item.name) == name) return &item;
  return nullptr;
}

const SkinItem* FindItem(const SkinDefinition& def, const QString& name) {
  for (const auto& item : def.items)
    if (item->Name == name) return item.get();
  return nullptr;
}

// The skins folder is passed with its trailing separator, as the shell does.
std::optional<SkinDefinition> Load(const QString& skinFile) { return LoadSkinDefinition(SkinsDir + "/", skinFile); }

bool SameArea(const RgbBitmap& a, const RgbBitmap& b, const IntRect& r) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

class WindowSkin : public ::testing::TestWithParam<test::WindowNames> {};

TEST_P(WindowSkin, LoadsWithEveryStatePictureAtTheNormalSize) {
  const auto def = Load(GetParam().skinFile);
  ASSERT_TRUE(def) << GetParam().skinFile.toStdString();
  const int w = def->normal.Width();
  const int h = def->normal.Height();
  for (const auto* picture : {&def->over, &def->down, &def->disable, &def->hide}) {
    ASSERT_TRUE(picture->has_value());
    EXPECT_EQ((*picture)->Width(), w);
    EXPECT_EQ((*picture)->Height(), h);
  }
  const SourceWindow src = Source(GetParam().source);
  EXPECT_EQ(w, src.width);
  EXPECT_EQ(h, src.height);
  // Windows for a 1366 x 768 screen.
  EXPECT_LE(w, 1280);
  EXPECT_LE(h, 720);
  for (int i = 0; i < ArrowCount; ++i) EXPECT_TRUE(def->arrows[i].has_value()) << ArrowFileNames[i];
}

TEST_P(WindowSkin, HasEveryItemNameItsWindowUsesAndNoDuplicates) {
  const auto def = Load(GetParam().skinFile);
  ASSERT_TRUE(def);
  QSet<QString> names;
  for (const auto& item : def->items)
    EXPECT_FALSE(names.contains(item->Name)) << "duplicate " << item->Name.toStdString();
  for (const auto& item : def->items) names.insert(item->Name);
  for (const QString& name : GetParam().names)
    EXPECT_TRUE(names.contains(name)) << "missing \"" << name.toStdString() << '"';
  for (const QString& name : GetParam().absent)
    EXPECT_FALSE(names.contains(name)) << "unexpected " << name.toStdString();
}

// The engine's reading of every item line gives back the source's items, in
// order, with their rectangles inside the picture.
TEST_P(WindowSkin, ItemsAreTheSourceItemsInFileOrder) {
  const auto def = Load(GetParam().skinFile);
  ASSERT_TRUE(def);
  const SourceWindow src = Source(GetParam().source);
  ASSERT_EQ(def->items.size(), src.items.size());
  for (size_t i = 0; i < src.items.size(); ++i) {
    const SkinItem& item = *def->items[i];
    const QRect& r = src.items[i].rect;
    EXPECT_EQ(item.Name.toStdString(), src.items[i].name);
    EXPECT_EQ(item.ItemRect, (IntRect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()})) << src.items[i].name;
    EXPECT_EQ(item.Once, src.items[i].Has("once")) << src.items[i].name;
    EXPECT_LT(item.ItemRect.right, def->normal.Width());
    EXPECT_LT(item.ItemRect.bottom, def->normal.Height());
  }
}

// Every item the user clicks shows a hover and a pressed look of its own.
TEST_P(WindowSkin, ClickableItemsChangeLookWhenHoveredAndPressed) {
  const auto def = Load(GetParam().skinFile);
  ASSERT_TRUE(def);
  const SourceWindow src = Source(GetParam().source);
  static const QSet<QString> clickable = {"button", "combo", "icon", "tab",     "check",  "radio", "swatch",
                                          "cell",   "row",   "tile", "toolbtn", "modkey", "key"};
  for (const SourceItem& entry : src.items) {
    if (!clickable.contains(QString::fromStdString(entry.look)) || entry.Has("absent")) continue;
    const SkinItem* item = FindItem(*def, QString::fromStdString(entry.name));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(SameArea(def->normal, *def->over, item->ItemRect)) << entry.name << " has no hover look";
    EXPECT_FALSE(SameArea(def->normal, *def->down, item->ItemRect)) << entry.name << " has no pressed look";
  }
}

double Luminance(uint32_t bgr) {
  const auto channel = [](uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(bgr & 0xFF) + 0.7152 * channel((bgr >> 8) & 0xFF) + 0.0722 * channel((bgr >> 16) & 0xFF);
}

double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The engine's default caption colour is the inverse of an item's centre
// pixel; it has to read there and on the face the item mostly shows. Icons other than
// the record button carry no caption, and their glyph is their centre.
TEST_P(WindowSkin, DefaultCaptionColourReadsOnTheItemsFace) {
  const auto def = Load(GetParam().skinFile);
  ASSERT_TRUE(def);
  const SourceWindow src = Source(GetParam().source);
  static const QSet<QString> captioned = {"button", "combo", "tab"};
  for (const SourceItem& entry : src.items) {
    if (!captioned.contains(QString::fromStdString(entry.look)) && entry.Get("glyph") != "record") continue;
    const SkinItem* item = FindItem(*def, QString::fromStdString(entry.name));
    ASSERT_NE(item, nullptr);
    std::map<uint32_t, int> counts;
    const IntRect& r = item->ItemRect;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ++counts[def->normal.Pixel(x, y)];
    const auto face = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_NE(face, counts.end()) << entry.name;
    // The caption's middle lies on the centre pixel itself.
    for (const uint32_t under : {face->first, item->BackgroundColour})
      EXPECT_GE(Contrast(item->Fonts[FontNormal].colour, under), 4.5)
          << entry.name << ": caption " << std::hex << item->Fonts[FontNormal].colour << " on " << under;
  }
}

// Rounded windows are shaped by their mask: the corners are cut, the middle kept.
TEST_P(WindowSkin, MaskCutsTheCornersOfRoundedWindows) {
  const auto def = Load(GetParam().skinFile);
  ASSERT_TRUE(def);
  const SourceWindow src = Source(GetParam().source);
  if (src.cornerRadius == 0) {
    EXPECT_TRUE(def->maskPath.isEmpty());
    return;
  }
  const auto region = RegionFromMaskFile(def->maskPath, 0xFFFFFF);
  ASSERT_TRUE(region);
  const int w = def->normal.Width();
  const int h = def->normal.Height();
  EXPECT_FALSE(region->contains(QPoint(0, 0)));
  EXPECT_FALSE(region->contains(QPoint(w - 1, h - 1)));
  EXPECT_TRUE(region->contains(QPoint(w / 2, h / 2)));
  EXPECT_TRUE(region->contains(QPoint(w / 2, 0)));
  EXPECT_TRUE(region->contains(QPoint(0, h / 2)));
}

// The message box keys out pure white (its form's transparent colour), so no
// window face may use it or holes would open in the window.
TEST_P(WindowSkin, FacesNeverUsePureWhite) {
  const auto def = Load(GetParam().skinFile);
  ASSERT_TRUE(def);
  for (const auto* picture : {&def->over, &def->down, &def->disable, &def->hide}) ASSERT_TRUE(picture->has_value());
  for (const RgbBitmap* picture : {&def->normal, &*def->over, &*def->down, &*def->disable, &*def->hide}) {
    int white = 0;
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x) white += picture->Pixel(x, y) == 0xFFFFFFu;
    EXPECT_EQ(white, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(SkinSet, WindowSkin, ::testing::ValuesIn(test::ProgramWindows()),
                         [](const ::testing::TestParamInfo<test::WindowNames>& info) {
                           QString name = info.param.skinFile;
                           name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                           return name.toStdString();
                         });

TEST(SkinSet, EverySourceIsAWindowOfTheProgramOrTheLoosePictures) {
  QSet<QString> known;
  for (const auto& w : test::ProgramWindows()) known.insert(w.source);
  for (const QString& file : {QStringLiteral("main.skin"), QStringLiteral("Q905/keyboard.skin")})
    EXPECT_TRUE(known.contains(file));
  EXPECT_EQ(test::KeyNameTable().size(), 126);
  EXPECT_EQ(test::ProgramWindows().size(), 20u);
}

TEST(SkinSet, ArrowThumbsShowAKnobAroundTheirKeyColour) {
  const auto def = Load("skin_main.ini");
  ASSERT_TRUE(def);
  for (int i = 0; i < ArrowCount; ++i) {
    ASSERT_TRUE(def->arrows[i]);
    const RgbBitmap& arrow = *def->arrows[i];
    EXPECT_EQ(def->arrowKeyColours[i], 0xFF00FFu) << ArrowFileNames[i];
    EXPECT_NE(arrow.Pixel(arrow.Width() / 2, arrow.Height() / 2), 0xFF00FFu) << ArrowFileNames[i];
    // Up and down thumbs serve horizontal sliders, left and right vertical ones.
    EXPECT_EQ(arrow.Height() > arrow.Width(), i < 4) << ArrowFileNames[i];
  }
}

// A thumb taller (or wider) than its slider would be dropped by the engine.
TEST(SkinSet, EverySliderHasRoomForItsThumb) {
  const auto arrow = LoadPicture(SkinsDir + "/scroll_arrow_up.bmp");
  ASSERT_TRUE(arrow);
  int sliders = 0;
  for (const auto& w : test::ProgramWindows()) {
    for (const SourceItem& item : Source(w.source).items) {
      if (item.look != "slider") continue;
      ++sliders;
      EXPECT_GE(item.rect.height(), arrow->Height()) << item.name;
      EXPECT_GE(item.rect.width(), 4 * arrow->Width()) << item.name;
    }
  }
  EXPECT_GE(sliders, 12);
}

TEST(SkinSet, ScrollBarPictureIsTheCellGrid) {
  const auto grid = LoadPicture(SkinsDir + "/ScrollBar.bmp");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Width(), 144);
  EXPECT_EQ(grid->Height(), 54);
  // Hover and pressed arrows differ from the normal arrow.
  const IntRect up0{0, 0, 18, 18};
  RgbBitmap hover(18, 18), pressed(18, 18);
  CopyArea(*grid, 0, 18, hover, up0);
  CopyArea(*grid, 0, 36, pressed, up0);
  RgbBitmap normal(18, 18);
  CopyArea(*grid, 0, 0, normal, up0);
  EXPECT_FALSE(normal == hover);
  EXPECT_FALSE(normal == pressed);
}

// Pictures laid over one item must have that item's size.
TEST(SkinSet, ItemPicturesHaveTheSizeOfTheirItems) {
  struct Case {
    QString picture;
    QString source;
    QString item;
  };
  const std::vector<Case> cases = {
      {"Macro_RepeatEdit.bmp", "macro_manager.skin", "Edit_Times"},
      {"Macro_DelayEdit.bmp", "macro_manager.skin", "Edit_Fixed_Delay"},
      {"Macro_DelayEdit.bmp", "macro_insert.skin", "Edit_Fixed_Delay"},
      {"Macro_DelayEdit.bmp", "macro_insert_delay.skin", "Edit_Fixed_Delay"},
      {"Main_UpdateToolButton_normal.bmp", "main.skin", "Update Tool"},
      {"Main_UpdateToolButton_over.bmp", "main.skin", "Update Tool"},
      {"Main_UpdateToolButton_down.bmp", "main.skin", "Update Tool"},
      {"Main_UpdateToolButton-1_normal.bmp", "main.skin", "Update Tool"},
      {"Main_UpdateToolButton-1_over.bmp", "main.skin", "Update Tool"},
      {"Main_UpdateToolButton-1_down.bmp", "main.skin", "Update Tool"},
      {"Q905/Device_Image.bmp", "main.skin", "Device Image"},
  };
  for (const Case& c : cases) {
    const auto picture = LoadPicture(SkinsDir + "/" + c.picture);
    ASSERT_TRUE(picture) << c.picture.toStdString();
    const SourceWindow src = Source(c.source);
    const SourceItem* item = FindSourceItem(src, c.item);
    ASSERT_NE(item, nullptr) << c.item.toStdString();
    EXPECT_EQ(picture->Width(), item->rect.width()) << c.picture.toStdString();
    EXPECT_EQ(picture->Height(), item->rect.height()) << c.picture.toStdString();
  }
  // The badge variant differs from the plain button.
  EXPECT_FALSE(*LoadPicture(SkinsDir + "/Main_UpdateToolButton_normal.bmp") ==
               *LoadPicture(SkinsDir + "/Main_UpdateToolButton-1_normal.bmp"));
}

TEST(SkinSet, TrayIconsAreIconFilesBesideTheExecutable) {
  for (const char* name : {"Icon.ico", "IconUnplug.ico"}) {
    QFile file(QStringLiteral(Q905_ICONS_BUILD_DIR) + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 22);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("00000100")) << name;
    const int count = uchar(bytes[4]) | (uchar(bytes[5]) << 8);
    EXPECT_GE(count, 3);
    // Every directory entry points inside the file.
    for (int i = 0; i < count; ++i) {
      const char* e = bytes.constData() + 6 + 16 * i;
      const quint32 size = quint32(uchar(e[8])) | quint32(uchar(e[9])) << 8 | quint32(uchar(e[10])) << 16;
      const quint32 offset = quint32(uchar(e[12])) | quint32(uchar(e[13])) << 8 | quint32(uchar(e[14])) << 16;
      EXPECT_LE(qint64(offset) + size, bytes.size());
    }
    // An independent icon reader decodes it, with transparent corners and a drawn glyph.
    QImageReader reader(QStringLiteral(Q905_ICONS_BUILD_DIR) + "/" + name, "ico");
    const QImage icon = reader.read();
    ASSERT_FALSE(icon.isNull()) << name << ": " << reader.errorString().toStdString();
    EXPECT_GE(icon.width(), 16);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << name;
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x) opaque += qAlpha(icon.pixel(x, y)) == 255;
    EXPECT_GT(opaque, icon.width()) << name;
  }
}

// The device pages fill the main window's page area, and the keyboard view
// fits the lighting page's "Keyboard Pos" exactly.
TEST(SkinSet, PagesAndKeyboardViewFitTheirPlaces) {
  const auto main = Load("skin_main.ini");
  ASSERT_TRUE(main);
  const SkinItem* pagePos = FindItem(*main, "Page Pos");
  ASSERT_NE(pagePos, nullptr);
  for (const char* page : {"Q905/skin_performance.ini", "Q905/skin_backlight.ini", "Q905/skin_assignment.ini"}) {
    const auto def = Load(page);
    ASSERT_TRUE(def) << page;
    EXPECT_EQ(def->normal.Width(), pagePos->ItemRect.Width()) << page;
    EXPECT_EQ(def->normal.Height(), pagePos->ItemRect.Height()) << page;
  }
  const auto lighting = Load("Q905/skin_backlight.ini");
  const auto view = Load("Q905/skin_keyboard.ini");
  ASSERT_TRUE(lighting && view);
  const SkinItem* pos = FindItem(*lighting, "Keyboard Pos");
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(view->normal.Width(), pos->ItemRect.Width());
  EXPECT_EQ(view->normal.Height(), pos->ItemRect.Height());
  // The view is shown over every page, so no page item may lie under it.
  for (const char* page : {"Q905/skin_performance.ini", "Q905/skin_backlight.ini", "Q905/skin_assignment.ini"}) {
    const auto def = Load(page);
    for (const auto& item : def->items) {
      if (item->Name == "Keyboard Pos") continue;
      EXPECT_TRUE(Intersect(item->ItemRect, pos->ItemRect).IsEmpty()) << page << ": " << item->Name.toStdString();
    }
  }
}

// Key caps and LEDs are tinted through the ColorMask; the hidden items keep
// their look so the view can hide them as clickable items and still paint them.
TEST(SkinSet, KeyboardViewTintsKeyCapsAndLeds) {
  const auto view = Load("Q905/skin_keyboard.ini");
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->colorMask);
  EXPECT_TRUE(*view->hide == view->normal);
  const SourceWindow src = Source("Q905/keyboard.skin");
  for (const auto& item : view->items) {
    const SourceItem* entry = FindSourceItem(src, item->Name);
    ASSERT_NE(entry, nullptr) << item->Name.toStdString();
    const IntRect& r = item->ItemRect;
    if (entry->Has("absent")) {
      // A key the keyboard does not have is neither drawn nor lit.
      EXPECT_TRUE(SameArea(view->normal, *view->hide, r) && view->colorMask->Pixel(r.left, r.top) == 0xFFFFFFu)
          << item->Name.toStdString();
      continue;
    }
    const bool led = item->Name.startsWith("STATE_LED_");
    const int x = led ? r.left + 3 + 4 : r.right - 4;
    const int y = led ? r.top + r.Height() / 2 : r.bottom - 4;
    EXPECT_EQ(view->colorMask->Pixel(x, y) & 0xF0F0F0, 0u) << item->Name.toStdString();
    EXPECT_EQ(view->colorMask->Pixel(r.left, r.top), 0xFFFFFFu) << item->Name.toStdString();
    // The hover shows on a lit key: its rim, outside the mask, turns light
    // (at its left edge, which for the right part of a joined key lies inside).
    const SourceItem* partner =
        entry->Has("join") ? FindSourceItem(src, QString::fromStdString(entry->Get("join"))) : nullptr;
    if (led || (partner && partner->rect.x() < entry->rect.x())) continue;
    const int mid = r.top + r.Height() / 2;
    EXPECT_EQ(view->colorMask->Pixel(r.left, mid), 0xFFFFFFu) << item->Name.toStdString();
    EXPECT_GT(Contrast(view->over->Pixel(r.left, mid), view->normal.Pixel(r.left, mid)), 4.5)
        << item->Name.toStdString();
  }
}

}  // namespace
}  // namespace q905
