// The skin generator's own pieces: the source reader, the checks that keep a
// broken source from reaching the build, item lines as the engine reads
// them, the header of item names, and the bitmap and icon writers.

#include "Bmp.h"
#include "Looks.h"
#include "Compact.h"
#include "Generator.h"
#include "ItemNames.h"
#include "Source.h"

#include "skin/ItemLine.h"
#include "skin/MaskShape.h"
#include "skin/Picture.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace q905::skingen {
namespace {

// Returns the parsed window, or an empty optional when the text is refused. The made-up name
// t.skin is what the reader puts in front of its messages, so expected texts below can start with
// "t.skin:2:". When a caller passes error it is overwritten on success too, so a string can be
// reused between calls.
std::optional<SourceWindow> Parse(const std::string& text, std::string* error = nullptr) {
  ParseResult r = ParseSourceText(text, "t.skin");
  if (error) *error = r.error;
  return r.window;
}

TEST(SkinSource, ReadsQuotedNamesRectanglesAndOptions) {
  const auto w =
      Parse("skin Q905/a.ini a\nsize 100 50\nitem check \"Device Caption1\" 1 2 30 20 slant=4 once # note\n");
  // The assertion leaves the test here on failure, so the dereferences below it never touch an
  // empty optional.
  ASSERT_TRUE(w);
  EXPECT_EQ(w->iniPath, "Q905/a.ini");
  ASSERT_EQ(w->items.size(), 1u);
  const SourceItem& item = w->items[0];
  EXPECT_EQ(item.name, "Device Caption1");
  EXPECT_EQ(item.look, "check");
  EXPECT_EQ(item.rect, QRect(1, 2, 30, 20));
  EXPECT_EQ(item.GetInt("slant", 0), 4);
  // An option without "=" is only present or absent, so it is asked for with Has, while slant=4
  // goes through GetInt with a fallback.
  EXPECT_TRUE(item.Has("once"));
  // Lines count from one: skin is 1, size is 2, the item is 3.
  EXPECT_EQ(item.line, 3);
}

// Keys are placed in rows: a length in units is that many units of pen
// advance, and the key is one gap narrower so neighbours do not touch.
TEST(SkinSource, FlowsUnitSizedItemsAlongARow) {
  // With "unit 10 2" a unit is 10 pixels and the gap 2. A starts at 5 and is 10 - 2 = 8 wide, so
  // the pen moves to 15. B takes 15 pixels of pen and is 13 wide, leaving the pen at 30, and the
  // skip moves it to 40. C is two units tall, 20 - 2 = 18. D gives plain numbers and is placed by
  // them alone.
  const auto w = Parse(
      "skin k.ini k\nsize 200 50\nunit 10 2\nrow 5 7\n"
      "item key A ~ ~ 1u 1u\nitem key B ~ ~ 1.5u 1u\nskip 1u\nitem key C ~ ~ 1u 2u\nitem key D 100 30 8 8\n");
  ASSERT_TRUE(w);
  ASSERT_EQ(w->items.size(), 4u);
  EXPECT_EQ(w->items[0].rect, QRect(5, 7, 8, 8));
  EXPECT_EQ(w->items[1].rect, QRect(15, 7, 13, 8));
  EXPECT_EQ(w->items[2].rect, QRect(40, 7, 8, 18));
  EXPECT_EQ(w->items[3].rect, QRect(100, 30, 8, 8));
}

TEST(SkinSource, RejectsMalformedLinesNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text breaks one rule. The expected message is matched as a substring, so most rows leave
  // out the file and line, and only the first two pin the "t.skin:2:" prefix.
  const Case cases[] = {
      {"size 10 10\nitem button \"Open 1 1 2 2\n", "t.skin:2: unterminated quote"},
      {"size 10 10\nitem button A 1 1 0 2\n", "t.skin:2: empty rectangle"},
      {"size 10 10\nitem button \"A,B\" 1 1 2 2\n", "comma"},
      {"size 10 10\nitem button A 1 1 1u 1u\n", "unit length before a unit directive"},
      {"size 10 10\nitem button A 1 1 2x 2\n", "bad number"},
      {"size 10 10\nitem button A 1 1 2\n", "missing rectangle"},
      {"size 10 10\nbutton A 1 1 2 2\n", "unknown directive"},
      {"skin a.ini a\n", "skin without size"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
  }
}

// Puts item lines into a 100 by 40 window. A function that returns a value cannot use ASSERT_TRUE,
// so a parse failure is recorded with EXPECT_TRUE and an empty window is handed back to let the
// caller go on.
SourceWindow Window(const std::string& items) {
  auto w = Parse("skin a.ini a\nsize 100 40\n" + items);
  EXPECT_TRUE(w);
  return w.value_or(SourceWindow{});
}

TEST(SkinSource, ChecksCatchItemsTheEngineWouldBreak) {
  struct Case {
    const char* items;
    const char* problem;  // empty: the window is sound
  };
  // The limits follow from the 100 by 40 window. 60 + 40 = 100 touches the right edge and 30 + 10
  // = 40 the bottom one, and both are refused, while the sound row ends at 90. A caption 30 wide
  // cannot fit an item 20 wide. The tab ends at 90 by its rectangle, but its slant of 12 more
  // would reach 102.
  const Case cases[] = {
      {"item button Ok 10 10 40 20\nitem check Box 50 10 40 20\n", ""},
      // The engine would end an item touching the right edge one pixel short.
      {"item button Ok 60 10 40 20\n", "does not lie inside"},
      {"item button Ok 10 30 40 10\n", "does not lie inside"},
      {"item button Ok 10 10 20 20\nitem button Ok 40 10 20 20\n", "duplicate item name 'Ok'"},
      {"item button Ok 10 10 20 20 text=0,0,30,20\n", "caption rectangle of 'Ok' leaves the item"},
      {"item tab Page1 10 10 80 20 slant=12\n", "slanted 'Page1' leaves the picture"},
      {"item blob Ok 10 10 20 20\n", "unknown look 'blob'"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> problems = CheckWindow(Window(c.items));
    if (*c.problem == 0) {
      // The streamed text is evaluated only when the expectation fails, which means the list has
      // an entry, so front() is not called on an empty vector.
      EXPECT_TRUE(problems.empty()) << c.items << problems.front();
      continue;
    }
    // Exactly one problem is wanted: a second complaint about the same mistake fails the row too.
    // The assertion also guards the index below.
    ASSERT_EQ(problems.size(), 1u) << c.items;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

// Every item line the generator writes reads back, through the engine's
// item-line reader, as the item it came from.
TEST(SkinSource, ItemLinesReadBackThroughTheEngine) {
  const SourceWindow w = Window(
      "item button \"Device Caption1\" 10 2 40 20 once\n"
      "item tab Page1 4 20 40 16 slant=6\n"
      "item check Box 50 4 40 20\n");
  struct Expect {
    const char* name;
    bool once;
    int a, b, c, d;
  };
  // Rows are matched to the items by position, so an item added above needs its row in the same
  // place. Values left out read back as NotGiven for A and B but as -1 for C and D. The check item
  // gets all four numbers although its source line sets no option, and the tab's slant comes back
  // as A.
  const Expect expected[] = {
      {"Device Caption1", true, NotGiven, NotGiven, -1, -1},
      {"Page1", false, 6, NotGiven, -1, -1},
      {"Box", false, 76, 4, 12, 20},
  };
  for (size_t i = 0; i < w.items.size(); ++i) {
    const std::string line = ItemLine(w.items[i]);
    const auto parsed = ParseItemLine(QString::fromStdString(line));
    ASSERT_TRUE(parsed) << line;
    const QRect& r = w.items[i].rect;
    EXPECT_EQ(parsed->name.toStdString(), expected[i].name);
    EXPECT_EQ(parsed->Once(), expected[i].once) << line;
    EXPECT_EQ(parsed->X(), r.x());
    EXPECT_EQ(parsed->Y(), r.y());
    EXPECT_EQ(parsed->W(), r.width());
    EXPECT_EQ(parsed->H(), r.height());
    EXPECT_EQ(parsed->A(), expected[i].a) << line;
    EXPECT_EQ(parsed->B(), expected[i].b) << line;
    EXPECT_EQ(parsed->C(), expected[i].c) << line;
    EXPECT_EQ(parsed->D(), expected[i].d) << line;
  }
}

// Odd widths need row padding and rows are stored bottom-up; the engine's
// reader must see exactly the pixels drawn.
TEST(SkinItemNames, ConstantsFollowTheItemNames) {
  // Spaces, slashes, underscores and brackets split a name into words and are dropped; each word
  // keeps a capital first letter and the rest turns lower case, so FW becomes Fw. "[0][1]" would
  // leave 01, which cannot start a C++ identifier, hence the Item prefix.
  const std::pair<const char*, const char*> cases[] = {
      {"Ok", "Ok"},
      {"Update FW BORWSE", "UpdateFwBorwse"},
      {"BUTTON_Start_Record", "ButtonStartRecord"},
      {"SW/FW Version", "SwFwVersion"},
      {"Device Caption1", "DeviceCaption1"},
      {"[0][1]", "Item01"},
      {"red_edit", "RedEdit"},
  };
  for (const auto& [name, constant] : cases) EXPECT_EQ(ItemConstantName(name), constant) << name;
  EXPECT_EQ(ItemSpaceName("main.skin"), "main");
  // The extension goes, the folder separator becomes an underscore and capitals are lowered, which
  // makes the path usable as a namespace name.
  EXPECT_EQ(ItemSpaceName("Q905/keyboard.skin"), "q905_keyboard");
}

TEST(SkinItemNames, TheHeaderNamesEachSkinsItemsAndRefusesTwoItemsOneName) {
  auto w =
      Parse("skin skin_a.ini a\nsize 100 50\nitem plain \"Ok\" 1 1 10 10\nitem plain \"Back\\Slash\" 1 20 10 10\n");
  ASSERT_TRUE(w);
  std::string error;
  const std::string header = ItemNamesHeader({{"a", *w}}, error);
  EXPECT_EQ(error, "");
  EXPECT_NE(header.find("namespace a {\ninline constexpr QLatin1StringView Ok{\"Ok\"};\n"), std::string::npos)
      << header;
  // The item name holds one backslash. The header must hold two, since the name is written there
  // as a C++ string literal.
  EXPECT_NE(header.find("BackSlash{\"Back\\\\Slash\"};"), std::string::npos) << header;

  // The two names differ only in case, so the reader accepts both, but each turns into LightSync.
  // The header comes back empty and the reason is left in error.
  w = Parse(
      "skin skin_a.ini a\nsize 100 50\nitem plain \"Light Sync\" 1 1 10 10\nitem plain \"LIGHT SYNC\" 1 20 10 10\n");
  ASSERT_TRUE(w);
  EXPECT_EQ(ItemNamesHeader({{"a", *w}}, error), "");
  EXPECT_NE(error.find("would both be named LightSync"), std::string::npos) << error;
}

TEST(SkinBitmap, TwentyFourBitBitmapsDecodeToTheSamePixels) {
  // At three bytes a pixel these widths give rows of 3, 9 and 15 bytes, padded to 4, 12 and 16.
  for (QSize size : {QSize(1, 1), QSize(3, 2), QSize(5, 3)}) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) image.setPixelColor(x, y, QColor(x * 40, y * 90, 200 - x * 10));
    const QByteArray bytes = EncodeBmp24(image);
    // Byte 28 of a BMP file is the low byte of its bits per pixel: 14 bytes of file header, then
    // offset 14 in the info header.
    EXPECT_EQ(bytes[28], char(24));
    const auto decoded = DecodePicture(bytes, false);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->Width(), size.width());
    ASSERT_EQ(decoded->Height(), size.height());
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        EXPECT_EQ(decoded->Pixel(x, y), uint32_t(c.red() | c.green() << 8 | c.blue() << 16)) << x << "," << y;
      }
  }
}

// Packs a colour the way decoded pictures return it, red in the lowest byte and alpha dropped: red
// 1, green 2, blue 3 gives 0x030201.
uint32_t Bgr(QRgb c) { return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16; }

// Run-length rows mix runs, literal stretches of one, two and more pixels,
// odd stretches that need a pad byte and runs longer than one code holds.
TEST(SkinBitmap, CompactFormsDecodeToTheSamePixels) {
  const std::vector<std::vector<int>> rows = {
      {0, 0, 0, 1, 2, 3, 3, 4, 5, 6, 7, 7, 7},
      {1, 2, 1, 1, 2, 2, 2, 0, 1, 2, 3, 4, 5},
      {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 8},
  };
  // The extra last row is 300 pixels of one colour and 300 of another. A run-length count is one
  // byte, so each half needs at least two codes, such as 255 and 45. The patterns above repeat
  // every 13 pixels across the width.
  QImage image(600, int(rows.size()) + 1, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int v = y < int(rows.size()) ? rows[y][x % rows[y].size()] : (x < 300 ? 3 : 7);
      // The values 0 to 9 give ten colours, far below the 256 of a palette, so even the Face form
      // must come back exact.
      image.setPixel(x, y, qRgb(v * 20, 250 - v * 9, v * 3));
    }
  for (const PictureUse use : {PictureUse::Face, PictureUse::Exact, PictureUse::Mask}) {
    const QByteArray bytes = EncodePicture(image, use, PictureForm::Compact);
    EXPECT_EQ(bytes[28], char(8));
    // Byte 30 is the compression field: 1 means 8-bit run-length coding, 0 plain rows.
    EXPECT_EQ(bytes[30], char(use == PictureUse::Mask ? 0 : 1)) << "run-length coded unless a mask";
    const auto decoded = DecodePicture(bytes, false);
    ASSERT_TRUE(decoded);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ASSERT_EQ(decoded->Pixel(x, y), Bgr(image.pixel(x, y))) << x << "," << y;
  }
}

// Large faces with more colours than a palette holds keep their common
// colours and every pixel's key class; keyed pictures stay exact.
TEST(SkinBitmap, ReducedFacesKeepCommonColoursAndKeyClasses) {
  QImage image(256, 128, QImage::Format_RGB32);
  image.fill(qRgb(0x13, 0x14, 0x16));
  // The upper half gives every pixel its own colour, 256 * 64 = 16384 of them, while the lower
  // half is one common colour. The two single pixels set afterwards have colours found nowhere
  // else, so they cannot earn a palette entry by count and still must keep their key class.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) image.setPixel(x, y, qRgb(x, (x * 7 + y) & 0xFF, y * 4));
  image.setPixel(0, 100, qRgb(232, 240, 250));
  image.setPixel(1, 100, qRgb(51, 40, 40));
  const auto face = DecodePicture(EncodePicture(image, PictureUse::Face, PictureForm::Compact), false);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->Pixel(10, 120), Bgr(image.pixel(10, 120)));
  int largest = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const uint32_t d = face->Pixel(x, y);
      const QRgb c = qRgb(d & 0xFF, (d >> 8) & 0xFF, d >> 16);
      const QRgb o = image.pixel(x, y);
      ASSERT_EQ(KeyClass(c), KeyClass(o)) << x << "," << y;
      largest = std::max(
          {largest, std::abs(qRed(c) - qRed(o)), std::abs(qGreen(c) - qGreen(o)), std::abs(qBlue(c) - qBlue(o))});
    }
  // Some error proves that colours really were merged; the limit of 40 per channel bounds how far
  // one may drift.
  EXPECT_GT(largest, 0);
  EXPECT_LE(largest, 40);
  // An Exact picture may not lose colours, so with this many it falls back to 24 bits even when
  // the compact form is asked for.
  const QByteArray exact = EncodePicture(image, PictureUse::Exact, PictureForm::Compact);
  EXPECT_EQ(exact[28], char(24));
}

// The mask reader takes the 8-bit form and finds the same shape in it.
TEST(SkinBitmap, EightBitMasksGiveTheShapeOfTheTwentyFourBitOnes) {
  QImage mask(40, 10, QImage::Format_RGB32);
  mask.fill(Qt::black);
  for (int x = 0; x < 5; ++x) mask.setPixel(x, 0, qRgb(255, 255, 255));
  mask.setPixel(39, 9, qRgb(255, 255, 255));
  const QByteArray eight = EncodePicture(mask, PictureUse::Mask, PictureForm::Compact);
  const QByteArray plain = EncodePicture(mask, PictureUse::Mask, PictureForm::Plain24);
  EXPECT_EQ(eight[28], char(8));
  // The plain pixels take 120 * 10 = 1200 bytes and the 8-bit ones 400. A full palette of 256
  // four-byte entries would add 1024 and make the file larger, so the palette has to be cut to the
  // colours in use.
  EXPECT_LT(eight.size(), plain.size());
  const auto a = ReadRawDib(std::span(reinterpret_cast<const uint8_t*>(eight.constData()), size_t(eight.size())));
  const auto b = ReadRawDib(std::span(reinterpret_cast<const uint8_t*>(plain.constData()), size_t(plain.size())));
  ASSERT_TRUE(a && b);
  const auto runsA = MaskRuns(*a, 0xFFFFFF);
  const auto runsB = MaskRuns(*b, 0xFFFFFF);
  ASSERT_TRUE(runsA && runsB);
  EXPECT_EQ(*runsA, *runsB);
  // White is the colour left out of the shape. Row 0 starts with five white pixels, so its run
  // goes from 5 up to 40; the right and bottom edges are exclusive.
  EXPECT_EQ(runsA->front(), (IntRect{5, 0, 40, 1}));
}

TEST(SkinBitmap, IconsHoldEverySizeWithItsTransparencyMask) {
  QImage small(16, 16, QImage::Format_ARGB32);
  small.fill(Qt::transparent);
  small.setPixelColor(0, 15, QColor(10, 20, 30));  // bottom-left, stored first
  QImage large(32, 32, QImage::Format_ARGB32);
  large.fill(Qt::red);
  const QByteArray ico = EncodeIco({small, large});
  ASSERT_GE(ico.size(), 6 + 2 * 16);
  EXPECT_EQ(ico.left(6), QByteArray::fromHex("000001000200"));
  // Reads a little-endian number. The uchar casts keep bytes above 127 from being sign-extended.
  auto u32 = [&](int at) {
    return quint32(uchar(ico[at])) | quint32(uchar(ico[at + 1])) << 8 | quint32(uchar(ico[at + 2])) << 16 |
           quint32(uchar(ico[at + 3])) << 24;
  };
  // Directory entries are 16 bytes each after the 6-byte header; within an entry, the data size is
  // at 8 and the data offset at 12.
  const quint32 offset = u32(6 + 12);
  EXPECT_EQ(uchar(ico[6]), 16);
  EXPECT_EQ(u32(offset + 8), 32u);  // stored height covers both planes
  const int pixels = int(offset) + 40;
  EXPECT_EQ(uchar(ico[pixels + 2]), 10);  // red of the first stored pixel
  EXPECT_EQ(uchar(ico[pixels + 3]), 255);
  // The mask follows 16 * 16 * 4 = 1024 bytes of pixels. It holds one bit a pixel, the leftmost in
  // the highest bit, and a set bit means transparent.
  const int mask = pixels + 16 * 16 * 4;
  EXPECT_EQ(uchar(ico[mask]) & 0x80, 0);     // the opaque pixel is kept
  EXPECT_EQ(uchar(ico[mask]) & 0x40, 0x40);  // its transparent neighbour is masked
  // The second image must start right where the first one ends.
  EXPECT_EQ(u32(6 + 16 + 12), offset + u32(6 + 8));
}

// The rows of ink of a capital H in a font: what a reader sees as its height.
int CapInk(const QFont& font) {
  QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the pixels are read back.
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("H"));
  }
  int rows = 0;
  // A row counts once, at its first pixel with alpha above 110 of 255; fainter antialiasing is not
  // taken for ink.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 110) {
        ++rows;
        break;
      }
  return rows;
}

// Every legend of the keyboard view and the key combination dialog's caps
// is at least 7 pixels tall in capitals and fits its cap.
TEST(KeyLegends, AreLegibleAndFitTheirCaps) {
  // Items with the led look are skipped in the loop below, so their font is measured here.
  EXPECT_GE(CapInk(LedLegendFont()), 7);
  for (const char* file : {"Q905/keyboard.skin", "shortcut.skin"}) {
    const ParseResult parsed = ParseSource(QStringLiteral(Q905_SKINS_SOURCE_DIR "/") + file);
    ASSERT_TRUE(parsed.window) << parsed.error;
    for (const SourceItem& item : parsed.window->items) {
      const QString text = LegendText(item);
      if (text.isEmpty() || item.Has("absent") || item.look == "led") continue;
      const QFont font = KeyLegendFont(item);
      EXPECT_GE(CapInk(font), 7) << file << ": " << item.name;
      const QRectF room = KeyLegendRect(item);
      // The bounding rectangle may grow beyond the room it is given, which is what lets the two
      // size checks below detect a legend that is too big.
      const QRectF needs = QFontMetricsF(font).boundingRect(room, Qt::AlignLeft | Qt::AlignTop, text);
      EXPECT_LE(needs.width(), room.width()) << file << ": " << item.name;
      EXPECT_LE(needs.height(), room.height()) << file << ": " << item.name;
    }
  }
}

}  // namespace
}  // namespace q905::skingen
