#pragma once
// Picks the smallest Windows bitmap form the skin engine reads for each
// generated picture: 8-bit palette bitmaps, run-length coded when that is
// smaller, for pictures with up to 256 colours; a 256-colour reduction for
// large faces with more; 24 bits where neither fits.

#include <QByteArray>
#include <QImage>

namespace q905::skingen {

// Compact is what the build installs; Plain24 is the historic form (every
// picture a 24-bit bitmap), kept so the two can be compared.
enum class PictureForm { Compact, Plain24 };

enum class PictureUse {
  Face,   // a state picture: colours may be merged where no keying rule notices
  Exact,  // keyed or sampled pixels: only lossless forms
  Mask,   // the shape mask, whose reader takes uncompressed bitmaps only
};

QByteArray EncodePicture(const QImage& image, PictureUse use, PictureForm form);

// The pixel classes the engine's keying rules tell apart (pure white, all
// channels at least 230, at most 50, at most 10). A face reduction maps
// every colour to one of the same class, so no key decision changes.
int KeyClass(QRgb colour);

// An 8-bit palette bitmap, BI_RGB or BI_RLE8. `indices` holds one palette
// index per pixel, rows top first; at most 256 palette entries.
QByteArray EncodeBmp8(int width, int height, const std::vector<QRgb>& palette, const std::vector<uint8_t>& indices,
                      bool rle);

}  // namespace q905::skingen
