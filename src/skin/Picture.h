#pragma once
// Loading a skin picture from a file: JPEG for names ending in ".jpg" or
// ".jpeg" (any case), a Windows bitmap otherwise.

#include "skin/Bitmap.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace q905 {

// Files larger than this are not read at all.
inline constexpr qint64 MaxPictureFileBytes = 256LL * 1024 * 1024;

bool IsJpegName(const QString& fileName);
// The whole file, or nullopt when it is missing, unreadable or too large.
std::optional<QByteArray> ReadPictureFile(const QString& path);
// nullopt when the file is missing, cannot be decoded or is empty.
std::optional<RgbBitmap> LoadPicture(const QString& path);
std::optional<RgbBitmap> DecodePicture(const QByteArray& bytes, bool jpeg);

}  // namespace q905
