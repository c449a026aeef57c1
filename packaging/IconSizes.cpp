// Build step: the tray icon picture in the hicolor theme's sizes.
// Usage: q905-iconsizes ICON OUTDIR SIZE...; writes OUTDIR/SIZE/apps/q905.png.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The file's pictures, each size is scaled from the smallest one at least
// as large (the largest when none is), so small sizes stay sharp.
std::vector<QImage> Pictures(const QString& path) {
  // The reader is walked through the file's pictures by index, and a picture that cannot be
  // decoded is left out, so an unreadable file gives an empty list.
  QImageReader reader(path);
  std::vector<QImage> pictures;
  // imageCount gives 0 for formats without several pictures and -1 on an error, so at least one
  // read is tried.
  const int count = std::max(1, reader.imageCount());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    const QImage image = reader.read();
    if (!image.isNull()) pictures.push_back(image.convertToFormat(QImage::Format_ARGB32));
  }
  return pictures;
}

// With pictures 16, 32 and 256 wide and size 24, 16 is taken first, 32 replaces it as the first
// large enough, and 256 loses because it is wider. For size 512 none is large enough, so the
// widest, 256, wins.
QImage SourceFor(const std::vector<QImage>& pictures, int size) {
  const QImage* best = nullptr;
  for (const QImage& image : pictures) {
    const bool large = image.width() >= size && image.height() >= size;
    const bool bestLarge = best && best->width() >= size && best->height() >= size;
    if (!best || (large && (!bestLarge || image.width() < best->width())) || (!large && !bestLarge && image.width() > best->width()))
      best = &image;
  }
  return best ? *best : QImage();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  // The arguments begin with the program's name, so four is the least: name, ICON, OUTDIR and one
  // size.
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: q905-iconsizes ICON OUTDIR SIZE...\n");
    return 2;
  }
  const std::vector<QImage> pictures = Pictures(args[1]);
  if (pictures.empty()) {
    std::fprintf(stderr, "q905-iconsizes: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  for (int i = 3; i < args.size(); ++i) {
    bool ok = false;
    const int size = args[i].toInt(&ok);
    // A bad size ends the run here, but the icons for the sizes before it are already written.
    if (!ok || size < 1 || size > 1024) {
      std::fprintf(stderr, "q905-iconsizes: bad size %s\n", qPrintable(args[i]));
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
    const QImage scaled = SourceFor(pictures, size).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage square(size, size, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    // The scaled picture keeps its proportions, so it may not fill the square and is centred: 100
    // by 50 at size 32 becomes 32 by 16, moved down by (32 - 16) / 2 = 8 rows.
    for (int y = 0; y < scaled.height(); ++y)
      for (int x = 0; x < scaled.width(); ++x)
        square.setPixel(x + (size - scaled.width()) / 2, y + (size - scaled.height()) / 2, scaled.pixel(x, y));
    if (!QDir().mkpath(folder) || !square.save(folder + QStringLiteral("/q905.png"), "PNG")) {
      std::fprintf(stderr, "q905-iconsizes: cannot write %s/q905.png\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
