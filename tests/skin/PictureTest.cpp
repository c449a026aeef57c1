// The picture readers against files from independent encoders: every good
// file matches its reference decode within the listed tolerance, every bad
// file is refused.

#include "skin/BmpReader.h"
#include "skin/JpegReader.h"
#include "skin/Picture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>

namespace q905 {
namespace {

// Decodes picture files from the test data folder and compares the pixels with reference bitmaps,
// or with a second decoder given the same bytes. The manifest drives two tests: one loads its
// entries and measures the good ones against their PPM, the other rebuilds the good bitmaps in
// pieces through BmpAreaReader. The remaining tests cut or alter single files in memory, or check
// the file name rule and the undecoded bitmap values.
const QString ImagesDir = QStringLiteral(Q905_TEST_DATA_DIR "/images/");

// Reads a binary PPM (P6, maxval 255) as written by the reference toolkit.
std::optional<RgbBitmap> ReadPpm(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray all = f.readAll();
  int pos = 0;
  // Skips white space and # comments, then takes the bytes up to the next white space and leaves
  // pos on it. At the end of the data the token is empty, which toInt turns into 0.
  auto token = [&]() {
    while (pos < all.size()) {
      if (all[pos] == '#') {
        while (pos < all.size() && all[pos] != '\n') ++pos;
      } else if (isspace(uchar(all[pos])))
        ++pos;
      else
        break;
    }
    int start = pos;
    while (pos < all.size() && !isspace(uchar(all[pos]))) ++pos;
    return all.mid(start, pos - start);
  };
  if (token() != "P6") return std::nullopt;
  int w = token().toInt(), h = token().toInt(), maxval = token().toInt();
  // Just one white space byte parts the header from the pixels. Skipping more would eat pixels
  // whose value happens to be that of a space or newline.
  ++pos;
  if (maxval != 255 || all.size() - pos < qsizetype(w) * h * 3) return std::nullopt;
  RgbBitmap bmp(w, h);
  for (int y = 0; y < h; ++y) memcpy(bmp.Row(y), all.constData() + pos + qsizetype(y) * w * 3, size_t(w) * 3);
  return bmp;
}

// Largest difference in one colour channel: 10,20,30 against 12,20,27 gives 3. The loops follow
// b's size, so a must be at least as wide and high.
int WorstDifference(const RgbBitmap& a, const RgbBitmap& b) {
  int worst = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width() * 3; ++x) worst = std::max(worst, std::abs(int(a.Row(y)[x]) - int(b.Row(y)[x])));
  return worst;
}

// A missing or unparsable manifest gives an empty array, so a test looping over it must also check
// that it saw enough entries.
QJsonArray Manifest() {
  QFile f(ImagesDir + "manifest.json");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).array();
}

TEST(PictureTest, ManifestFilesDecodeOrAreRefused) {
  const QJsonArray manifest = Manifest();
  ASSERT_GT(manifest.size(), 30) << "test pictures not found in " << ImagesDir.toStdString();
  for (const auto& value : manifest) {
    const QJsonObject entry = value.toObject();
    const QString file = entry["file"].toString();
    SCOPED_TRACE(file.toStdString());
    auto picture = LoadPicture(ImagesDir + file);
    if (file.startsWith("bad-")) {
      EXPECT_FALSE(picture.has_value());
      continue;
    }
    ASSERT_TRUE(picture.has_value());
    auto ref = ReadPpm(ImagesDir + entry["reference"].toString());
    ASSERT_TRUE(ref.has_value());
    ASSERT_EQ(picture->Width(), entry["width"].toInt());
    ASSERT_EQ(picture->Height(), entry["height"].toInt());
    ASSERT_EQ(ref->Width(), picture->Width());
    const int tolerance = entry["tolerance"].toInt();
    if (!IsJpegName(file)) {
      EXPECT_LE(WorstDifference(*picture, *ref), tolerance);
      continue;
    }
    // The listed tolerance is for exact transforms; the fast integer
    // transform the skins use may be a few steps further off.
    auto bytes = ReadPictureFile(ImagesDir + file);
    // picture holds the fast decode, so the same bytes are decoded once more to hold the exact
    // transform to the listed tolerance. With 2 listed, the fast one may be off by 6.
    auto accurate =
        DecodeJpeg({reinterpret_cast<const uint8_t*>(bytes->constData()), size_t(bytes->size())}, JpegSpeed::Accurate);
    ASSERT_TRUE(accurate.has_value());
    EXPECT_LE(WorstDifference(*accurate, *ref), tolerance);
    EXPECT_LE(WorstDifference(*picture, *ref), tolerance + 4);
  }
}

// Every prefix of a good file is either refused or decoded; never an
// over-read (run under the address sanitizer by the fuzz targets as well).
TEST(PictureTest, TruncatedPrefixesNeverCrash) {
  for (const char* name : {"rgb24.bmp", "pal8-rle.bmp", "rgb16-565.bmp", "pal1.bmp", "jpeg-progressive.jpg"}) {
    auto bytes = ReadPictureFile(ImagesDir + name);
    ASSERT_TRUE(bytes.has_value()) << name;
    const bool jpeg = IsJpegName(name);
    // Steps of 7 start with the empty file and, being odd, reach every remainder of 4, so cuts
    // also fall inside 2 and 4 byte fields.
    for (qsizetype n = 0; n < bytes->size(); n += 7) {
      QByteArray prefix = bytes->left(n);
      auto picture = DecodePicture(QByteArray(prefix.constData(), prefix.size()), jpeg);
      if (picture) {
        EXPECT_EQ(picture->Width(), 37);
      }
    }
  }
}

std::vector<uint8_t> Bytes(const QByteArray& a) { return {a.begin(), a.end()}; }

// Decoding a bitmap by parts, rows out of order and each row in pieces
// that split runs, gives the whole decode; parts never asked for stay black.
TEST(PictureTest, AreaReaderGivesTheWholeDecodeByParts) {
  int bitmaps = 0;
  for (const auto& value : Manifest()) {
    const QString file = value.toObject()["file"].toString();
    if (!file.endsWith(".bmp") || file.startsWith("bad-")) continue;
    SCOPED_TRACE(file.toStdString());
    auto bytes = ReadPictureFile(ImagesDir + file);
    ASSERT_TRUE(bytes);
    auto whole = DecodePicture(*bytes, false);
    auto reader = BmpAreaReader::Open(Bytes(*bytes));
    ASSERT_EQ(whole.has_value(), reader.has_value());
    if (!whole) continue;
    ++bitmaps;
    const int w = whole->Width(), h = whole->Height();
    RgbBitmap parts(w, h);
    for (int y = h - 1; y >= 0; --y)
      if (y % 2) reader->DecodeRow(y, 0, w, parts);
    // Row 0 and the other even rows have not been asked for yet, so equality here would mean that
    // DecodeRow writes beyond its row.
    EXPECT_FALSE(h > 1 && parts == *whole);
    for (int y = 0; y < h; y += 2) {
      // At width 37, row 6 is cut at 5 and 10 and drawn as 10..37, 0..5, 5..10. Row 0 is cut at 0
      // and 5, which makes its second range empty.
      const int cut1 = (y * 7) % w, cut2 = std::min(w, cut1 + 5);
      reader->DecodeRow(y, cut2, w, parts);
      reader->DecodeRow(y, 0, cut1, parts);
      reader->DecodeRow(y, cut1, cut2, parts);
    }
    EXPECT_TRUE(parts == *whole);
  }
  EXPECT_GT(bitmaps, 10);
}

TEST(PictureTest, AreaReaderOnTruncatedFilesStaysInside) {
  auto bytes = ReadPictureFile(ImagesDir + "pal8-rle.bmp");
  ASSERT_TRUE(bytes);
  for (qsizetype n = 0; n < bytes->size(); n += 5) {
    auto reader = BmpAreaReader::Open(Bytes(bytes->left(n)));
    // Open must accept exactly the prefixes the whole decoder accepts.
    EXPECT_EQ(reader.has_value(), DecodePicture(bytes->left(n), false).has_value()) << n;
    if (!reader) continue;
    RgbBitmap out(reader->Width(), reader->Height());
    // Rows -1 and Height, and three columns beyond each side, are asked for on purpose: DecodeRow
    // has to clip them to the picture.
    for (int y = -1; y <= reader->Height(); ++y) reader->DecodeRow(y, -3, reader->Width() + 3, out);
  }
}

TEST(PictureTest, JpegStrayBytesBetweenMarkersPassButCutDataDoesNot) {
  auto bytes = ReadPictureFile(ImagesDir + "jpeg-baseline.jpg");
  ASSERT_TRUE(bytes);
  // FF DB opens a quantisation table segment, so bytes inserted before it fall between segments,
  // where the decoder has to search on for the next FF.
  const qsizetype dqt = bytes->indexOf(QByteArray("\xFF\xDB", 2));
  ASSERT_GT(dqt, 0);
  QByteArray stray = *bytes;
  stray.insert(dqt, QByteArray("\x12\x34", 2));
  auto picture = DecodePicture(stray, true);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 37);
  EXPECT_FALSE(DecodePicture(bytes->left(bytes->size() - 40), true));
}

// Case is ignored but the dot counts: "ajpg" is refused.
TEST(PictureTest, JpegNameRule) {
  EXPECT_TRUE(IsJpegName("a.jpg"));
  EXPECT_TRUE(IsJpegName("a.JPG"));
  EXPECT_TRUE(IsJpegName("a.Jpeg"));
  EXPECT_FALSE(IsJpegName("a.bmp"));
  EXPECT_FALSE(IsJpegName("ajpg"));
}

TEST(PictureTest, RawDibKeepsStoredValuesTopRowFirst) {
  auto bytes = ReadPictureFile(ImagesDir + "rgb24.bmp");
  ASSERT_TRUE(bytes);
  std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes->constData()), size_t(bytes->size()));
  auto dib = ReadRawDib(span);
  auto rgb = DecodeBmp(span);
  ASSERT_TRUE(dib && rgb);
  EXPECT_EQ(dib->bitsPerPixel, 24);
  for (int y : {0, 11, 22})
    for (int x : {0, 18, 36}) {
      // Stored 24-bit values carry blue in the low byte.
      const uint32_t v = dib->PixelValue(x, y);
      const uint32_t c = rgb->Pixel(x, y);
      // Swaps the red and blue bytes: a decoded 0x102030 must be stored as 0x302010.
      EXPECT_EQ(v, ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
    }
  auto rle = ReadPictureFile(ImagesDir + "pal8-rle.bmp");
  ASSERT_TRUE(rle);
  EXPECT_FALSE(ReadRawDib({reinterpret_cast<const uint8_t*>(rle->constData()), size_t(rle->size())}));
}

}  // namespace
}  // namespace q905
