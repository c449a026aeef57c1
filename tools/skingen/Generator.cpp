/*
 * Turns a parsed window into its pictures and INI file, and a loose source entry into its picture
 * or icon files. GenerateWindow paints the unchanging background once, draws the items over a copy
 * for each state, adds the masks the window needs, and writes the INI last from the list of
 * pictures it has written. GenerateWindow does not call CheckWindow, so the caller has to run that
 * first. Both generators stop at the first failed write with a message in error, and files written
 * before it stay on disk.
 */
#include "Generator.h"

#include "Bmp.h"
#include "Extras.h"
#include "Looks.h"
#include "Theme.h"
#include "TrayIcon.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <set>

namespace q905::skingen {

namespace {

QImage NewPicture(const SourceWindow& w, const QColor& fill) {
  QImage image(w.width, w.height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// Keeps the trailing slash so that the result can be put straight before a file name:
// "main/skin.ini" gives "main/", and a path without a slash gives nothing.
QString FolderOf(const std::string& iniPath) {
  const QString path = QString::fromStdString(iniPath);
  const int slash = path.lastIndexOf('/');
  return slash < 0 ? QString() : path.left(slash + 1);
}

// White outside the rounded outline (cut away), black inside.
QImage ShapeMask(const SourceWindow& w) {
  QImage mask = NewPicture(w, Qt::white);
  QPainter p(&mask);
  // Without antialiasing the mask holds pure black and white, with no grey pixels along the curve.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(0, 0, w.width, w.height), w.cornerRadius, w.cornerRadius);
  p.drawPath(outline);
  return mask;
}

}  // namespace

// A "once" item named Close at 10,5 sized 20 x 18 gives "Close,ONCE,10,5,20,18", followed by the
// extra fields if it has some.
std::string ItemLine(const SourceItem& item) {
  std::string line = item.name + ",";
  if (item.Has("once")) line += "ONCE,";
  const QRect& r = item.rect;
  line += std::to_string(r.x()) + "," + std::to_string(r.y()) + "," + std::to_string(r.width()) + "," +
          std::to_string(r.height());
  const std::string extra = ExtraFields(item);
  if (!extra.empty()) line += "," + extra;
  return line;
}

// Collects every problem instead of stopping at the first, each with its source file and line, so
// one run shows them all.
std::vector<std::string> CheckWindow(const SourceWindow& w) {
  std::vector<std::string> problems;
  auto at = [&](const SourceItem& item) { return w.sourceFile + ":" + std::to_string(item.line) + ": "; };
  std::set<std::string> names;
  for (const SourceItem& item : w.items) {
    // For the bounds test below: in a picture 400 wide, an item at x 380 may be 19 wide, while a
    // width of 20 reaches the edge and is reported.
    const QRect& r = item.rect;
    if (!IsKnownLook(item.look)) problems.push_back(at(item) + "unknown look '" + item.look + "'");
    // An item reaching the picture's right or bottom edge would be cut one pixel short by the engine.
    if (r.x() < 0 || r.y() < 0 || r.x() + r.width() >= w.width || r.y() + r.height() >= w.height)
      problems.push_back(at(item) + "'" + item.name + "' does not lie inside the picture");
    // An item marked "dup" skips the test and is not entered in the set either, so it does not
    // reserve its name for the items after it.
    if (!item.Has("dup") && !names.insert(item.name).second)
      problems.push_back(at(item) + "duplicate item name '" + item.name + "'");
    if (item.name.size() > 259) problems.push_back(at(item) + "name longer than 259 characters");
    // A null rectangle passes unchecked. Others must have a positive size and lie fully within the
    // item.
    const QRect t = CaptionRectOf(item);
    if (!t.isNull() && (t.width() <= 0 || t.height() <= 0 || t.left() < r.left() || t.right() > r.right() ||
                        t.top() < r.top() || t.bottom() > r.bottom()))
      problems.push_back(at(item) + "caption rectangle of '" + item.name + "' leaves the item");
    // The slant pushes the right side further out, so it counts towards the width: x 300, width 80
    // and slant 20 reach 400 and fail in a picture 400 wide.
    const int slant = SlantOf(item);
    if (slant != 0 && r.x() + r.width() + slant >= w.width)
      problems.push_back(at(item) + "slanted '" + item.name + "' leaves the picture");
  }
  for (const SourceItem& d : w.decor)
    if (!IsKnownDecor(d.look)) problems.push_back(at(d) + "unknown decoration '" + d.look + "'");
  return problems;
}

bool GenerateWindow(const SourceWindow& w, const QString& skinsDir, std::string& error, PictureForm form) {
  const QString folder = FolderOf(w.iniPath);
  const QString base = QString::fromStdString(w.pictureBase);

  QImage face = NewPicture(w, theme::WindowBottom);
  {
    // The scope ends the painter before the background is copied for the states.
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawChrome(p, w);
    for (const SourceItem& d : w.decor) DrawDecor(p, d);
  }

  // Ties the key in the INI file and the ending of the file name to the look that DrawItem paints.
  struct State {
    const char* key;
    const char* suffix;
    Look look;
  };
  const State states[] = {{"Normal", "normal", Look::Normal},
                          {"Over", "over", Look::Over},
                          {"Down", "down", Look::Down},
                          {"Disable", "disable", Look::Disable}};
  // Gathers key and file name in the order of writing, which becomes the order of the [SCREEN]
  // lines.
  std::vector<std::pair<std::string, QString>> screen;
  auto write = [&](const QImage& image, const char* key, const QString& suffix, PictureUse use = PictureUse::Face) {
    const QString file = base + "_" + suffix + ".bmp";
    // Developers can ask for PNG copies to look at the pictures directly.
    const QString previewDir = qEnvironmentVariable("SKINGEN_PNG_DIR");
    // The result of the preview is ignored, so a failed PNG does not stop the build. Previews
    // carry no window folder, so windows with the same picture base overwrite each other's.
    if (!previewDir.isEmpty()) image.save(previewDir + "/" + base + "_" + suffix + ".png");
    if (!WriteFileBytes(skinsDir + "/" + folder + file, EncodePicture(image, use, form))) {
      error = "cannot write " + (folder + file).toStdString();
      return false;
    }
    // Reached just after a successful write, so the INI file never names a picture that failed.
    screen.emplace_back(key, file);
    return true;
  };

  QImage normal;
  for (const State& s : states) {
    // A deep copy leaves the background free of items for the next state and for the Hide picture.
    QImage image = face.copy();
    QPainter p(&image);
    for (const SourceItem& item : w.items) {
      // Text-free items whose look must not dim when the window disables
      // them to lay a control over them.
      const bool steady = item.look == "edit" || item.look == "list" || item.look == "host" || item.look == "picture" ||
                          item.look == "colhead" || item.look == "key" || item.look == "led";
      DrawItem(p, item, s.look == Look::Disable && steady ? Look::Normal : s.look, w);
    }
    // Painting has to be finished before the image is kept as normal and encoded.
    p.end();
    if (s.look == Look::Normal) normal = image;
    if (!write(image, s.key, s.suffix)) return false;
  }
  // Hide shows the bare background unless the window asks to keep its items, in which case it
  // repeats the Normal picture.
  if (!write(w.hideKeepsItems ? normal : face, "Hide", "hide")) return false;

  bool anyMask = false;
  QImage colorMask = NewPicture(w, Qt::white);
  {
    QPainter p(&colorMask);
    for (const SourceItem& item : w.items)
      if (UsesColorMask(item)) {
        DrawItemColorMask(p, item, w);
        anyMask = true;
      }
  }
  // Exact, because the mask's colours carry meaning and must not be merged. Without masked items
  // there is neither a file nor a ColorMask key.
  if (anyMask && !write(colorMask, "ColorMask", "colormask", PictureUse::Exact)) return false;
  if (w.cornerRadius > 0 && !write(ShapeMask(w), "Mask", "mask", PictureUse::Mask)) return false;

  // Just the file name of the source goes in, so the output does not depend on where the source
  // tree lies.
  std::string ini = "; Generated by skingen from " +
                    QFileInfo(QString::fromStdString(w.sourceFile)).fileName().toStdString() +
                    "; edit that source, not this file.\r\n[SCREEN]\r\n";
  for (const auto& [key, file] : screen) ini += key + "=" + file.toStdString() + "\r\n";
  ini += "\r\n[BUTTONPOS]\r\n";
  int n = 0;
  // Items are numbered from 1 in source order.
  for (const SourceItem& item : w.items) ini += "Item" + std::to_string(++n) + "=" + ItemLine(item) + "\r\n";
  if (!WriteFileBytes(skinsDir + "/" + QString::fromStdString(w.iniPath), QByteArray::fromStdString(ini))) {
    error = "cannot write " + w.iniPath;
    return false;
  }
  return true;
}

bool GenerateExtra(const SourceItem& extra, const QString& skinsDir, const QString& iconDir, std::string& error,
                   PictureForm form) {
  const QString name = QString::fromStdString(extra.name);
  if (extra.look == "icon") {
    if (!WriteFileBytes(iconDir + "/" + name, EncodeIco(TrayIconImages(extra.Has("unplugged"))))) {
      error = "cannot write " + extra.name;
      return false;
    }
    return true;
  }
  if (extra.look == "desktopicon") {
    for (int size : DesktopIconSizes) {
      // The size fills both halves of the folder name: 48 gives icons/hicolor/48x48/apps/.
      const QString path = QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3").arg(iconDir).arg(size).arg(name);
      // A new buffer for each size, so that no PNG is appended to the one before.
      QByteArray png;
      QBuffer buffer(&png);
      if (!buffer.open(QIODevice::WriteOnly) || !DesktopIconImage(size).save(&buffer, "PNG") ||
          !WriteFileBytes(path, png)) {
        error = "cannot write " + path.toStdString();
        return false;
      }
    }
    return true;
  }
  const std::optional<QImage> image = RenderExtra(extra);
  if (!image) {
    error = "unknown picture kind '" + extra.look + "' for " + extra.name;
    return false;
  }
  // Exact, since a thumb holds key-coloured pixels that a colour reduction could disturb.
  if (!WriteFileBytes(skinsDir + "/" + name, EncodePicture(*image, PictureUse::Exact, form))) {
    error = "cannot write " + extra.name;
    return false;
  }
  return true;
}

}  // namespace q905::skingen
