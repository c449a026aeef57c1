/*
 * Turns a skin file, an ini document, into the pictures, settings and items of a SkinDefinition.
 * ReadPictureFiles resolves the paths first, both for FindSkinPictureFiles, which stops there, and
 * for LoadSkinDefinition, which goes on to the pixels. The Normal picture has to come before the
 * rest, because state pictures are measured against it and MakeItem cuts items to its size and
 * takes their colours from it. The offsets are read before the items for the same reason. A failed
 * load leaves its reason in one string shared through SkinLoadFailure.
 */
#include "skin/SkinFile.h"

#include "skin/BmpReader.h"
#include "skin/ItemLine.h"
#include "skin/Picture.h"
#include "sys/Ini.h"

#include <QFileInfo>

#include <algorithm>

namespace q905 {
namespace {

// Coordinates beyond this are clamped so that sums of huge numbers from a
// damaged file cannot overflow.
constexpr int64_t MaxCoordinate = 1 << 24;

// Takes 64 bits so that callers can add two ints first and clamp the sum afterwards.
int ClampCoordinate(int64_t v) { return int(std::clamp(v, -MaxCoordinate, MaxCoordinate)); }

QString Slashed(QString path) { return path.replace(u'\\', u'/'); }

// Ends the folder in '/' so that a file name can be appended directly. An empty folder stays
// empty, since a lone '/' would turn a relative name into one at the root.
QString FolderPath(const QString& skinsFolder) {
  QString folder = Slashed(skinsFolder);
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder;
}

// A state picture must cover the Normal picture; a smaller one counts as absent.
std::optional<RgbBitmap> LoadStatePicture(const QString& path, const RgbBitmap& normal) {
  if (path.isEmpty()) return std::nullopt;
  auto picture = LoadPicture(path);
  if (!picture || picture->Width() < normal.Width() || picture->Height() < normal.Height()) return std::nullopt;
  return picture;
}

// Pictures come in pairs, enabled then disabled, so half the index gives the direction: index 5,
// left disabled, gives 2, ThumbLeft. The point is the middle of the left edge for up, the right
// edge for down, the top edge for left and the bottom edge for right.
IntPoint ArrowKeyPoint(int index, const RgbBitmap& p) {
  switch (index / 2) {
    case ThumbUp: return {0, p.Height() / 2};
    case ThumbDown: return {p.Width() - 1, p.Height() / 2};
    case ThumbLeft: return {p.Width() / 2, 0};
    default: return {p.Width() / 2, p.Height() - 1};
  }
}

// The pixel of the Normal picture an item takes its colours from.
IntPoint ColourPoint(const IntRect& r) { return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}; }

// The fonts get the inverse of the background, channel by channel: 0x102030 gives 0xEFDFCF.
void SetItemColours(SkinItem& item, uint32_t background) {
  item.BackgroundColour = background;
  for (auto& font : item.Fonts) font = SkinFont{8, 0, background ^ 0xFFFFFF};
}

// A missing or non-numeric entry counts as no offset.
int ReadOffset(const IniDocument& ini, const char* key) {
  bool ok = false;
  const int v = ini.ReadString("SCREEN", key).toInt(&ok);
  return ok ? ClampCoordinate(v) : 0;
}

// Loads the skin file into ini; on failure says why in one line.
std::optional<SkinPictureFiles> ReadPictureFiles(const QString& skinsFolder, const QString& skinFile, IniDocument& ini,
                                                 QString* failure) {
  const auto fail = [failure](const QString& file, const char* why) {
    *failure = QStringLiteral("%1 %2").arg(file, QLatin1String(why));
    return std::nullopt;
  };
  SkinPictureFiles files;
  files.skinPath = FolderPath(skinsFolder) + Slashed(skinFile);
  const QFileInfo info(files.skinPath);
  if (skinFile.isEmpty() || !info.isFile()) return fail(files.skinPath, "is missing or not a file");
  // Picture names are relative to the skin file's own folder, not to the skins folder: for
  // "sub\a.ini" they are looked up in "sub/".
  files.skinFolder = Slashed(info.path()) + u'/';
  if (!ini.Load(files.skinPath)) return fail(files.skinPath, "cannot be read");
  const QString normalName = ini.ReadString("SCREEN", "Normal");
  if (normalName.isEmpty()) return fail(files.skinPath, "names no Normal picture");
  files.normalPath = files.skinFolder + Slashed(normalName);
  // The order must match statePaths and the states array in LoadSkinDefinition, which pair up by
  // index alone.
  const char* const stateKeys[] = {"Over", "Down", "Disable", "Hide", "ColorMask"};
  for (size_t i = 0; i < files.statePaths.size(); ++i) {
    const QString name = ini.ReadString("SCREEN", stateKeys[i]);
    if (!name.isEmpty()) files.statePaths[i] = files.skinFolder + Slashed(name);
  }
  return files;
}

}  // namespace

const std::array<const char*, ArrowCount> ArrowFileNames = {
    "scroll_arrow_up.bmp",   "scroll_arrow_up_dis.bmp",   "scroll_arrow_down.bmp",  "scroll_arrow_down_dis.bmp",
    "scroll_arrow_left.bmp", "scroll_arrow_left_dis.bmp", "scroll_arrow_right.bmp", "scroll_arrow_right_dis.bmp",
};

// The first number lands in the lowest byte: "255,128,0" gives 0x0080FF.
std::optional<uint32_t> ParseTransparentColour(const QString& value) {
  qsizetype pos = 0;
  uint32_t colour = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (pos >= value.size() || value[pos] != u',') return std::nullopt;
      ++pos;
    }
    auto v = ScanInt(value, pos);
    if (!v || *v < 0 || *v > 255) return std::nullopt;
    colour |= uint32_t(*v) << (8 * i);
  }
  return colour;
}

std::unique_ptr<SkinItem> MakeItem(const ItemLine& line, const RgbBitmap& normal, int offsetX, int offsetY) {
  if (line.name.isEmpty() || line.W() <= 0 || line.H() <= 0 || normal.IsEmpty()) return nullptr;
  auto item = std::make_unique<SkinItem>();
  item->Name = line.name;
  IntRect r;
  r.left = ClampCoordinate(int64_t(line.X()) + offsetX);
  r.top = ClampCoordinate(int64_t(line.Y()) + offsetY);
  r.right = ClampCoordinate(int64_t(r.left) + line.W());
  r.bottom = ClampCoordinate(int64_t(r.top) + line.H());
  // An item reaching the picture's edge ends one pixel short of it.
  if (r.right >= normal.Width()) r.right = normal.Width() - 1;
  // In a picture 100 pixels high, a bottom of 100 or more becomes 99, while 99 stays.
  if (r.bottom >= normal.Height()) r.bottom = normal.Height() - 1;
  item->ItemRect = r;
  item->MainPart.rect = r;
  item->CaptionRect = r;

  const IntPoint at = ColourPoint(r);
  SetItemColours(*item, normal.Pixel(at.x, at.y));

  const int a = line.A(), b = line.B(), c = line.C(), d = line.D();
  if (a != NotGiven) {
    // With c and d both negative, a and b are slants; otherwise the four describe a caption
    // rectangle.
    if (c < 0 && d < 0) {
      item->LeftSlant = ClampCoordinate(a);
      // A single value serves both sides. The caption narrows only for a positive left or a
      // negative right slant: 5 alone moves just the left edge, by 5, while 5 and -7 move both
      // edges inwards.
      item->RightSlant = ClampCoordinate(b != NotGiven ? b : a);
      if (item->LeftSlant > 0) item->CaptionRect.left += item->LeftSlant;
      if (item->RightSlant < 0) item->CaptionRect.right += item->RightSlant;
    } else {
      // Absolute picture coordinates; each half is taken only when it fits.
      const int64_t right = int64_t(a) + c, bottom = int64_t(b) + d;
      // For an item from 10 to 110, a = 20 with c = 50 gives a caption from 20 to 70. With c = 100
      // it would end at 120, so the caption keeps the item's full width.
      if (c > 0 && a >= r.left && right <= r.right) {
        item->CaptionRect.left = a;
        item->CaptionRect.right = int(right);
      }
      if (d > 0 && b >= r.top && bottom <= r.bottom) {
        item->CaptionRect.top = b;
        item->CaptionRect.bottom = int(bottom);
      }
    }
  }
  item->Once = line.Once();
  return item;
}

// A successful load does not clear the string, so it keeps the latest failure.
QString& SkinLoadFailure() {
  static QString failure;
  return failure;
}

QString LastSkinLoadFailure() { return SkinLoadFailure(); }

std::optional<SkinPictureFiles> FindSkinPictureFiles(const QString& skinsFolder, const QString& skinFile) {
  IniDocument ini;
  // The reason goes into a local string and is dropped, which keeps the shared one untouched.
  QString failure;
  return ReadPictureFiles(skinsFolder, skinFile, ini, &failure);
}

std::optional<SkinDefinition> LoadSkinDefinition(const QString& skinsFolder, const QString& skinFile,
                                                 SkinFilePictures pictures) {
  const auto fail = [](const QString& file, const char* why) {
    SkinLoadFailure() = QStringLiteral("%1 %2").arg(file, QLatin1String(why));
    return std::nullopt;
  };
  IniDocument ini;
  auto files = ReadPictureFiles(skinsFolder, skinFile, ini, &SkinLoadFailure());
  if (!files) return std::nullopt;
  SkinDefinition def;
  static_cast<SkinPictureFiles&>(def) = std::move(*files);
  const QString folder = FolderPath(skinsFolder);
  const QString& normalPath = def.normalPath;
  // Set only when item colours alone are wanted and the file opens as a bitmap that can be read by
  // parts. In every other case the whole picture is loaded below.
  std::optional<BmpAreaReader> sampled;
  if (pictures == SkinFilePictures::ItemColours && !IsJpegName(normalPath))
    if (auto bytes = ReadPictureFile(normalPath)) sampled = BmpAreaReader::Open({bytes->begin(), bytes->end()});
  if (sampled) {
    // Full size but still black, so MakeItem cuts the items exactly as it would with the whole
    // picture.
    def.normal = RgbBitmap(sampled->Width(), sampled->Height());
  } else {
    auto normal = LoadPicture(normalPath);
    if (!normal) return fail(normalPath, "is missing or not a picture this program reads");
    def.normal = std::move(*normal);
  }
  if (def.normal.IsEmpty()) return fail(normalPath, "is missing or not a picture this program reads");

  def.transparentColour = ParseTransparentColour(ini.ReadString("SCREEN", "TransparentColor"));
  const QString mask = ini.ReadString("SCREEN", "Mask");
  if (!mask.isEmpty()) def.maskPath = def.skinFolder + Slashed(mask);

  if (pictures == SkinFilePictures::All) {
    std::optional<RgbBitmap>* states[] = {&def.over, &def.down, &def.disable, &def.hide, &def.colorMask};
    for (size_t i = 0; i < def.statePaths.size(); ++i) *states[i] = LoadStatePicture(def.statePaths[i], def.normal);
  }
  def.offsetX = ReadOffset(ini, "OffsetX");
  def.offsetY = ReadOffset(ini, "OffsetY");

  for (int i = 0; i < ArrowCount; ++i) {
    // Arrows come from the skins folder itself, so skins in its sub-folders share them. A missing
    // one is no failure: it stays empty and its key colour stays 0.
    def.arrows[i] = LoadPicture(folder + ArrowFileNames[i]);
    if (def.arrows[i]) {
      const IntPoint p = ArrowKeyPoint(i, *def.arrows[i]);
      def.arrowKeyColours[i] = def.arrows[i]->Pixel(p.x, p.y);
    }
  }

  // An entry that gives no item is skipped and the rest still load.
  for (const auto& [key, value] : ini.Entries("BUTTONPOS")) {
    if (value.isEmpty()) continue;
    auto line = ParseItemLine(value);
    if (!line) continue;
    auto item = MakeItem(*line, def.normal, def.offsetX, def.offsetY);
    if (!item) continue;
    if (sampled) {
      // Only the pixel the item's colours come from.
      const IntPoint at = ColourPoint(item->ItemRect);
      sampled->DecodeRow(at.y, at.x, at.x + 1, def.normal);
      // MakeItem took its colours from a pixel not yet decoded, so they are set again now that the
      // real one is there.
      SetItemColours(*item, def.normal.Pixel(at.x, at.y));
    }
    def.items.push_back(std::move(item));
  }
  return def;
}

}  // namespace q905
