// The program's icons as a desktop reads them: the tray icon files hold a
// native picture for every tray size, drawn on whole pixels, whose glyph
// stands out on dark and light panels, and the desktop icon comes as PNGs
// in every size a desktop asks for.

#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace q905 {
namespace {

const QString IconDir = QStringLiteral(Q905_ICONS_BUILD_DIR);

std::map<int, QImage> IconImages(const QString& file) {
  std::map<int, QImage> images;
  QImageReader reader(IconDir + "/" + file, "ico");
  for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
    if (i > 0 && !reader.jumpToNextImage()) break;
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (!image.isNull()) images[image.width()] = image;
  }
  return images;
}

double Luminance(QRgb c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most of the glyph's opaque pixels have.
QRgb MainColour(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) == 255) ++counts[image.pixel(x, y)];
  QRgb best = 0;
  int most = 0;
  for (const auto& [c, n] : counts)
    if (n > most) most = n, best = c;
  return best;
}

int OpaqueRuns(const QImage& image, int y) {
  int runs = 0;
  for (int x = 0; x < image.width(); ++x)
    if (qAlpha(image.pixel(x, y)) > 0 && (x == 0 || qAlpha(image.pixel(x - 1, y)) == 0)) ++runs;
  return runs;
}

class TrayIconFile : public ::testing::TestWithParam<const char*> {};

TEST_P(TrayIconFile, HoldsANativePictureForEveryTraySize) {
  const auto images = IconImages(GetParam());
  for (int size : {16, 22, 24, 32, 48, 64}) {
    ASSERT_TRUE(images.count(size)) << size;
    EXPECT_EQ(images.at(size).height(), size);
  }
}

TEST_P(TrayIconFile, GlyphKeepsThreeToOneContrastOnDarkAndLightPanels) {
  for (const auto& [size, image] : IconImages(GetParam())) {
    const QRgb glyph = MainColour(image);
    EXPECT_GE(Contrast(glyph, qRgb(0x20, 0x20, 0x20)), 3.0) << size;
    EXPECT_GE(Contrast(glyph, qRgb(0xF0, 0xF0, 0xF0)), 3.0) << size;
  }
}

INSTANTIATE_TEST_SUITE_P(Icons, TrayIconFile, ::testing::Values("Icon.ico", "IconUnplug.ico"), [](const auto& info) {
  return std::string(info.param).substr(0, std::string(info.param).find('.'));
});

// The small pictures are pixel drawings, so a tray shows them sharp, and the
// 16-pixel keyboard shows rows of separate keys, not a filled bar.
TEST(TrayIcon, SmallSizesAreCrispKeyboards) {
  const auto images = IconImages("Icon.ico");
  for (int size : {16, 22, 24}) {
    ASSERT_TRUE(images.count(size));
    const QImage& image = images.at(size);
    std::set<int> alphas;
    int keyRows = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) alphas.insert(qAlpha(image.pixel(x, y)));
      keyRows += OpaqueRuns(image, y) >= 7;  // the outline's two sides and five keys or more
    }
    EXPECT_EQ(alphas, (std::set<int>{0, 255})) << size;
    EXPECT_GE(keyRows, 2) << size;
  }
}

TEST(DesktopIcon, IsAPngInEverySizeADesktopAsksFor) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString path = QStringLiteral("%1/icons/hicolor/%2x%2/apps/q905.png").arg(IconDir).arg(size);
    QImageReader reader(path, "png");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    EXPECT_EQ(image.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
    EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
  }
}

}  // namespace
}  // namespace q905
