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

int ClampCoordinate(int64_t v) { return int(std::clamp(v, -MaxCoordinate, MaxCoordinate)); }

QString Slashed(QString path) { return path.replace(u'\\', u'/'); }

// A state picture must cover the Normal picture; a smaller one counts as absent.
std::optional<RgbBitmap> LoadStatePicture(const QString& folder, const QString& name, const RgbBitmap& normal) {
  if (name.isEmpty()) return std::nullopt;
  auto picture = LoadPicture(folder + Slashed(name));
  if (!picture || picture->Width() < normal.Width() || picture->Height() < normal.Height()) return std::nullopt;
  return picture;
}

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

void SetItemColours(SkinItem& item, uint32_t background) {
  item.BackgroundColour = background;
  for (auto& font : item.Fonts) font = SkinFont{8, 0, background ^ 0xFFFFFF};
}

int ReadOffset(const IniDocument& ini, const char* key) {
  bool ok = false;
  const int v = ini.ReadString("SCREEN", key).toInt(&ok);
  return ok ? ClampCoordinate(v) : 0;
}

}  // namespace

const std::array<const char*, ArrowCount> ArrowFileNames = {
    "scroll_arrow_up.bmp",   "scroll_arrow_up_dis.bmp",   "scroll_arrow_down.bmp",  "scroll_arrow_down_dis.bmp",
    "scroll_arrow_left.bmp", "scroll_arrow_left_dis.bmp", "scroll_arrow_right.bmp", "scroll_arrow_right_dis.bmp",
};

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
  if (r.bottom >= normal.Height()) r.bottom = normal.Height() - 1;
  item->ItemRect = r;
  item->MainPart.rect = r;
  item->CaptionRect = r;

  const IntPoint at = ColourPoint(r);
  SetItemColours(*item, normal.Pixel(at.x, at.y));

  const int a = line.A(), b = line.B(), c = line.C(), d = line.D();
  if (a != NotGiven) {
    if (c < 0 && d < 0) {
      item->LeftSlant = ClampCoordinate(a);
      item->RightSlant = ClampCoordinate(b != NotGiven ? b : a);
      if (item->LeftSlant > 0) item->CaptionRect.left += item->LeftSlant;
      if (item->RightSlant < 0) item->CaptionRect.right += item->RightSlant;
    } else {
      // Absolute picture coordinates; each half is taken only when it fits.
      const int64_t right = int64_t(a) + c, bottom = int64_t(b) + d;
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

QString& SkinLoadFailure() {
  static QString failure;
  return failure;
}

QString LastSkinLoadFailure() { return SkinLoadFailure(); }

std::optional<SkinDefinition> LoadSkinDefinition(const QString& skinsFolder, const QString& skinFile,
                                                 SkinFilePictures pictures) {
  const auto fail = [](const QString& file, const char* why) {
    SkinLoadFailure() = QStringLiteral("%1 %2").arg(file, QLatin1String(why));
    return std::nullopt;
  };
  SkinDefinition def;
  QString folder = Slashed(skinsFolder);
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  def.skinPath = folder + Slashed(skinFile);
  const QFileInfo info(def.skinPath);
  if (skinFile.isEmpty() || !info.isFile()) return fail(def.skinPath, "is missing or not a file");
  def.skinFolder = Slashed(info.path()) + u'/';

  IniDocument ini;
  if (!ini.Load(def.skinPath)) return fail(def.skinPath, "cannot be read");
  const QString normalName = ini.ReadString("SCREEN", "Normal");
  if (normalName.isEmpty()) return fail(def.skinPath, "names no Normal picture");
  const QString normalPath = def.skinFolder + Slashed(normalName);
  def.normalPath = normalPath;
  std::optional<BmpAreaReader> sampled;
  if (pictures == SkinFilePictures::ItemColours && !IsJpegName(normalPath))
    if (auto bytes = ReadPictureFile(normalPath)) sampled = BmpAreaReader::Open({bytes->begin(), bytes->end()});
  if (sampled) {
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

  const char* const stateKeys[] = {"Over", "Down", "Disable", "Hide", "ColorMask"};
  for (size_t i = 0; i < def.statePaths.size(); ++i) {
    const QString name = ini.ReadString("SCREEN", stateKeys[i]);
    if (!name.isEmpty()) def.statePaths[i] = def.skinFolder + Slashed(name);
  }
  if (pictures == SkinFilePictures::All) {
    def.over = LoadStatePicture(def.skinFolder, ini.ReadString("SCREEN", "Over"), def.normal);
    def.down = LoadStatePicture(def.skinFolder, ini.ReadString("SCREEN", "Down"), def.normal);
    def.disable = LoadStatePicture(def.skinFolder, ini.ReadString("SCREEN", "Disable"), def.normal);
    def.hide = LoadStatePicture(def.skinFolder, ini.ReadString("SCREEN", "Hide"), def.normal);
    def.colorMask = LoadStatePicture(def.skinFolder, ini.ReadString("SCREEN", "ColorMask"), def.normal);
  }
  def.offsetX = ReadOffset(ini, "OffsetX");
  def.offsetY = ReadOffset(ini, "OffsetY");

  for (int i = 0; i < ArrowCount; ++i) {
    def.arrows[i] = LoadPicture(folder + ArrowFileNames[i]);
    if (def.arrows[i]) {
      const IntPoint p = ArrowKeyPoint(i, *def.arrows[i]);
      def.arrowKeyColours[i] = def.arrows[i]->Pixel(p.x, p.y);
    }
  }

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
      SetItemColours(*item, def.normal.Pixel(at.x, at.y));
    }
    def.items.push_back(std::move(item));
  }
  return def;
}

}  // namespace q905
