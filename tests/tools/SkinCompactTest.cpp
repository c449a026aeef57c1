// The installed skin set is written in compact picture forms. Here the same
// sources are generated again as plain 24-bit bitmaps and both sets are
// read and rendered with the engine: shapes, masks and every keyed picture
// must come out identical, faces within a small per-channel tolerance.

#include "SkinNames.h"

#include "Compact.h"
#include "SkinView.h"
#include "Source.h"

#include "skin/MaskShape.h"
#include "skin/Picture.h"
#include "skin/SkinFile.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace q905 {
namespace {

const QString CompactDir = QStringLiteral(Q905_SKINS_BUILD_DIR);
const QString SourceDir = QStringLiteral(Q905_SKINS_SOURCE_DIR);

// Largest difference of one colour channel between the two forms of a face
// pixel. Only rare antialiasing shades are merged; every colour that
// covers many pixels is kept exactly.
constexpr int FaceTolerance = 8;
constexpr qint64 InstalledSizeLimit = 15 * 1000 * 1000;

// The same sources written as 24-bit bitmaps (skingen --plain24) by the build.
const QString PlainDir = QStringLiteral(Q905_PLAIN_SKINS_DIR);

struct Difference {
  int largest = 0;
  bool classesKept = true;
  bool sizeKept = true;
};

Difference Compare(const QImage& a, const QImage& b) {
  Difference d;
  if (a.size() != b.size()) {
    d.sizeKept = false;
    return d;
  }
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      d.largest = std::max({d.largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                            std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) * 256});
      if (skingen::KeyClass(p) != skingen::KeyClass(q)) d.classesKept = false;
    }
  return d;
}

QImage ToImage(const RgbBitmap& b) {
  return QImage(b.Bits(), b.Width(), b.Height(), b.Stride(), QImage::Format_RGB888).copy();
}

std::optional<SkinDefinition> Load(const QString& dir, const QString& skinFile) {
  return LoadSkinDefinition(dir + "/", skinFile);
}

class CompactWindow : public ::testing::TestWithParam<test::WindowNames> {};

// The engine's decode of each picture: colour masks exactly, faces within
// the tolerance and with every pixel in the key class it had.
TEST_P(CompactWindow, PicturesDecodeLikeThePlainOnes) {
  const auto plain = Load(PlainDir, GetParam().skinFile);
  const auto compact = Load(CompactDir, GetParam().skinFile);
  ASSERT_TRUE(plain && compact);
  const std::pair<const RgbBitmap*, const RgbBitmap*> faces[] = {
      {&plain->normal, &compact->normal},
      {plain->over ? &*plain->over : nullptr, compact->over ? &*compact->over : nullptr},
      {plain->down ? &*plain->down : nullptr, compact->down ? &*compact->down : nullptr},
      {plain->disable ? &*plain->disable : nullptr, compact->disable ? &*compact->disable : nullptr},
      {plain->hide ? &*plain->hide : nullptr, compact->hide ? &*compact->hide : nullptr}};
  for (const auto& [p, c] : faces) {
    ASSERT_EQ(p == nullptr, c == nullptr);
    if (!p) continue;
    const Difference d = Compare(ToImage(*p), ToImage(*c));
    EXPECT_TRUE(d.sizeKept);
    EXPECT_LE(d.largest, FaceTolerance);
    EXPECT_TRUE(d.classesKept);
  }
  ASSERT_EQ(plain->colorMask.has_value(), compact->colorMask.has_value());
  if (plain->colorMask) {
    EXPECT_TRUE(*plain->colorMask == *compact->colorMask);
  }
  EXPECT_EQ(plain->transparentColour, compact->transparentColour);
}

TEST_P(CompactWindow, ShapeIsExactlyThePlainOne) {
  const auto plain = Load(PlainDir, GetParam().skinFile);
  const auto compact = Load(CompactDir, GetParam().skinFile);
  ASSERT_TRUE(plain && compact);
  ASSERT_EQ(plain->maskPath.isEmpty(), compact->maskPath.isEmpty());
  if (plain->maskPath.isEmpty()) return;
  const auto a = RegionFromMaskFile(plain->maskPath, 0xFFFFFF);
  const auto b = RegionFromMaskFile(compact->maskPath, 0xFFFFFF);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  EXPECT_LT(QFileInfo(compact->maskPath).size(), QFileInfo(plain->maskPath).size());
}

// Whole windows as the engine draws them, in every state, shaped.
TEST_P(CompactWindow, RendersLikeThePlainSetInEveryState) {
  const auto def = Load(CompactDir, GetParam().skinFile);
  ASSERT_TRUE(def);
  QStringList names;
  for (const auto& item : def->items) names << item->Name;
  struct Variant {
    const char* what;
    QStringList SkinViewOptions::*list;
  };
  const Variant variants[] = {{"normal", nullptr},
                              {"hover", &SkinViewOptions::hot},
                              {"pressed", &SkinViewOptions::pressed},
                              {"checked", &SkinViewOptions::checked},
                              {"disabled", &SkinViewOptions::disabled},
                              {"hidden", &SkinViewOptions::hidden}};
  for (const Variant& v : variants) {
    SkinViewOptions o;
    o.skinFile = GetParam().skinFile;
    o.namesAsCaptions = true;
    o.applyShape = true;
    if (v.list) o.*(v.list) = names;
    o.skinsFolder = PlainDir + "/";
    const auto before = RenderSkinView(o);
    o.skinsFolder = CompactDir + "/";
    const auto after = RenderSkinView(o);
    ASSERT_TRUE(before && after) << v.what;
    const Difference d = Compare(*before, *after);
    EXPECT_TRUE(d.sizeKept) << v.what;
    // Alpha is the shape; Compare counts an alpha difference far past the tolerance.
    EXPECT_LE(d.largest, FaceTolerance) << v.what;
  }
}

INSTANTIATE_TEST_SUITE_P(SkinSet, CompactWindow, ::testing::ValuesIn(test::ProgramWindows()),
                         [](const ::testing::TestParamInfo<test::WindowNames>& info) {
                           QString name = info.param.skinFile;
                           name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                           return name.toStdString();
                         });

// Loose pictures (thumbs keyed by a sampled pixel, scroll-bar cells, edit
// faces, buttons, the device picture) are exact.
TEST(CompactSkinSet, LoosePicturesAreExact) {
  const skingen::ParseResult parsed = skingen::ParseSource(SourceDir + "/extras.skin");
  ASSERT_TRUE(parsed.window) << parsed.error;
  int pictures = 0;
  for (const skingen::SourceItem& extra : parsed.window->extras) {
    if (extra.look == "icon" || extra.look == "desktopicon") continue;
    const QString name = QString::fromStdString(extra.name);
    const auto plain = LoadPicture(PlainDir + "/" + name);
    const auto compact = LoadPicture(CompactDir + "/" + name);
    ASSERT_TRUE(plain && compact) << extra.name;
    EXPECT_TRUE(*plain == *compact) << extra.name;
    ++pictures;
  }
  EXPECT_GE(pictures, 15);
}

TEST(CompactSkinSet, InstalledSetIsSmall) {
  qint64 bytes = 0;
  int files = 0;
  QDirIterator it(CompactDir, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    bytes += QFileInfo(it.next()).size();
    ++files;
  }
  EXPECT_GE(files, 150);
  EXPECT_LT(bytes, InstalledSizeLimit);
}

}  // namespace
}  // namespace q905
