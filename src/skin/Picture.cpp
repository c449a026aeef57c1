/*
 * Loading goes in two steps, the bytes first and then a decoder picked by the name's ending alone,
 * so a caller that must look at the bytes itself can run the steps apart. A failed step gives
 * nullopt and ends the load.
 */
#include "skin/Picture.h"

#include "skin/BmpReader.h"
#include "skin/JpegReader.h"

#include "sys/RegularFile.h"

namespace q905 {

bool IsJpegName(const QString& fileName) {
  return fileName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
         fileName.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

std::optional<QByteArray> ReadPictureFile(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  // Never blocks nor grows without end: a FIFO or device is refused.
  return ReadRegularFile(path, MaxPictureFileBytes);
}

std::optional<RgbBitmap> DecodePicture(const QByteArray& bytes, bool jpeg) {
  std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  auto picture = jpeg ? DecodeJpeg(span) : DecodeBmp(span);
  // A decoded but empty picture counts as a failure, so callers need no test of their own.
  if (picture && picture->IsEmpty()) return std::nullopt;
  return picture;
}

std::optional<RgbBitmap> LoadPicture(const QString& path) {
  auto bytes = ReadPictureFile(path);
  if (!bytes) return std::nullopt;
  return DecodePicture(*bytes, IsJpegName(path));
}

}  // namespace q905
