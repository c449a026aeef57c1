#pragma once
// Writers for the two Windows picture formats the skins use: 24-bit
// uncompressed bitmaps (BI_RGB, rows bottom-up, padded to four bytes) and
// icon files holding 32-bit bitmaps with their AND masks.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace q905::skingen {

QByteArray EncodeBmp24(const QImage& image);
QByteArray EncodeIco(const std::vector<QImage>& sizes);

// Writes the bytes, creating the folder when missing.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace q905::skingen
