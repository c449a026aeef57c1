/*
 * Reads a skin's pictures for showing: the Normal picture is decoded whole and must fit, then each
 * state picture is opened and only its requested areas are decoded. A picture with a row reader
 * gets its full-size bitmap at once, and DecodeArea fills in pixels later, marking finished
 * blocks. One without a reader is complete from the start, and DecodeArea leaves it alone.
 */
#include "skin/ShownPictures.h"

#include "skin/Picture.h"
#include "skin/SkinFile.h"

namespace q905 {
namespace {

void ReadStatePicture(const QString& path, int width, int height, std::optional<RgbBitmap>& picture,
                      StatePictureParts& part) {
  if (path.isEmpty()) return;
  auto bytes = ReadPictureFile(path);
  if (!bytes) return;
  const bool jpeg = IsJpegName(path);
  // No reader, for a JPEG or a bitmap that Open refuses, leads to the whole decode below.
  if (!jpeg) part.reader = BmpAreaReader::Open({bytes->begin(), bytes->end()});
  if (part.reader) {
    // A state picture must cover the Normal picture; a smaller one counts as absent.
    if (part.reader->Width() < width || part.reader->Height() < height) {
      // Dropped together with the picture, so a reader is never kept without a bitmap to decode
      // into.
      part.reader.reset();
      return;
    }
    picture = RgbBitmap(part.reader->Width(), part.reader->Height());
    constexpr int wordPixels = StatePictureParts::Block * 64;
    // Rounded up: a word covers 32 * 64 = 2048 pixels, so a width of 2049 takes two words a row.
    part.wordsPerRow = (part.reader->Width() + wordPixels - 1) / wordPixels;
    part.decoded.assign(size_t(part.wordsPerRow) * part.reader->Height(), 0);
    return;
  }
  auto whole = DecodePicture(*bytes, jpeg);
  if (whole && whole->Width() >= width && whole->Height() >= height) picture = std::move(whole);
}

}  // namespace

void StatePictureParts::DecodeArea(const IntRect& area, RgbBitmap& picture) {
  if (!reader) return;
  const IntRect r = Intersect(area, {0, 0, picture.Width(), picture.Height()});
  if (r.IsEmpty()) return;
  // The right edge is exclusive, so pixels 30..64 (right = 65) touch blocks 0 to 2.
  const int first = r.left / Block, last = (r.right - 1) / Block;
  for (int y = r.top; y < r.bottom; ++y) {
    uint64_t* row = decoded.data() + size_t(y) * wordsPerRow;
    const auto done = [row](int b) { return (row[b / 64] >> (b % 64)) & 1; };
    for (int b = first; b <= last;) {
      if (done(b)) {
        ++b;
        continue;
      }
      int end = b;
      // Neighbouring blocks still missing are marked and joined into one stretch, so the reader is
      // called once for them all.
      for (; end <= last && !done(end); ++end) row[end / 64] |= uint64_t(1) << (end % 64);
      reader->DecodeRow(y, b * Block, end * Block, picture);
      b = end;
    }
  }
}

std::optional<ShownPictures> ReadShownPictures(const QString& skinsFolder, const QString& skinFile, int width,
                                               int height, const StatePictureAreas& areas) {
  const auto files = FindSkinPictureFiles(skinsFolder, skinFile);
  if (!files) return std::nullopt;
  auto normal = LoadPicture(files->normalPath);
  if (!normal || normal->Width() != width || normal->Height() != height) return std::nullopt;
  ShownPictures read;
  read.normal = std::move(*normal);
  for (size_t i = 0; i < StatePictureCount; ++i) {
    std::optional<RgbBitmap>& picture = read.states[i];
    ReadStatePicture(files->statePaths[i], width, height, picture, read.parts[i]);
    if (picture)
      for (const IntRect& area : areas[i]) read.parts[i].DecodeArea(area, *picture);
  }
  return read;
}

}  // namespace q905
