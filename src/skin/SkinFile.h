#pragma once
// Loading a skin file: the SCREEN pictures and settings, the eight arrow
// pictures of the skins folder and the items of BUTTONPOS in file order.

#include "skin/Bitmap.h"
#include "skin/ItemLine.h"
#include "skin/SkinItem.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace q905 {

// Arrow pictures in the order up, up disabled, down, down disabled, left,
// left disabled, right, right disabled.
inline constexpr int ArrowCount = 8;
extern const std::array<const char*, ArrowCount> ArrowFileNames;

// The files a skin file names for its pictures.
struct SkinPictureFiles {
  QString skinPath;    // full path of the skin file
  QString skinFolder;  // its folder, with a trailing '/'
  QString normalPath;
  // The files of over, down, disable, hide and colorMask in that order; empty when not named.
  std::array<QString, 5> statePaths;
};

struct SkinDefinition : SkinPictureFiles {
  RgbBitmap normal;
  std::optional<RgbBitmap> over, down, disable, hide, colorMask;
  std::optional<uint32_t> transparentColour;
  QString maskPath;  // empty without a Mask entry
  int offsetX = 0;
  int offsetY = 0;
  std::array<std::optional<RgbBitmap>, ArrowCount> arrows;
  std::array<uint32_t, ArrowCount> arrowKeyColours{};
  std::vector<std::unique_ptr<SkinItem>> items;
};

// Which pictures a definition reads: all of them, or of the Normal picture
// only the pixels the items take their colours from (a bitmap read by parts:
// the rest of normal stays black; other files are read whole) and no state
// picture.
enum class SkinFilePictures { All, ItemColours };

// nullopt when the skin file does not exist or its Normal picture is absent.
// The skin file name is relative to the skins folder and may name a
// sub-folder; backslashes count as folder separators.
std::optional<SkinDefinition> LoadSkinDefinition(const QString& skinsFolder, const QString& skinFile,
                                                 SkinFilePictures pictures = SkinFilePictures::All);
// The picture files as LoadSkinDefinition finds them; nullopt where it fails
// before it reads a picture. It sets no failure line, so any thread may call it.
std::optional<SkinPictureFiles> FindSkinPictureFiles(const QString& skinsFolder, const QString& skinFile);
// The file the latest failed LoadSkinDefinition stopped at and why, as one
// line; empty when none failed.
QString LastSkinLoadFailure();

// "%d,%d,%d" with each number 0..255, as 0xBBGGRR; nullopt otherwise.
std::optional<uint32_t> ParseTransparentColour(const QString& value);

// Makes an item from a parsed line against the Normal picture; nullptr when
// the line makes no item (empty name, no positive width or height).
std::unique_ptr<SkinItem> MakeItem(const ItemLine& line, const RgbBitmap& normal, int offsetX, int offsetY);

}  // namespace q905
