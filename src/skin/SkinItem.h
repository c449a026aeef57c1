#pragma once
// One item of a skin: its rectangle from the skin file, its kind and the
// state the tracking and the owner window give it. Owners read these fields
// directly after an event, so they are public.

#include "skin/Bitmap.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace q905 {

// A colour argument that leaves the current colour as it is.
inline constexpr uint32_t KeepColour = 0x80000000u;

struct IntPoint {
  int x = 0;
  int y = 0;
  bool operator==(const IntPoint&) const = default;
};

// A rectangle of an item with the mouse flags of the tracking step.
struct SkinPart {
  IntRect rect;
  bool pressed = false;   // button went down on it and is still down over it
  bool hot = false;       // pointer over it
  bool captured = false;  // holds the mouse since the press
  bool clicked = false;   // released over it while captured; consumed by click processing
  bool AnyFlag() const { return pressed || hot || captured || clicked; }
};

enum FontStyle : uint8_t { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

struct SkinFont {
  int size = 8;         // points
  uint8_t style = 0;    // FontStyle bits
  uint32_t colour = 0;  // 0xBBGGRR
  bool operator==(const SkinFont&) const = default;
};

enum FontLook { FontNormal = 0, FontHot = 1, FontPressed = 2, FontDisabled = 3 };

enum ItemKind : uint8_t {
  KindButton = 0,
  KindCheck = 1,
  KindSwatch = 2,
  KindColour = 3,
  KindSpin = 4,
  KindSlider = 5,
  KindProgress = 6,
  KindPicture = 7,
};

enum ThumbPairs { ThumbUp = 0, ThumbDown = 1, ThumbLeft = 2, ThumbRight = 3 };
enum PictureSlot { SlotNormal = 0, SlotHover = 1, SlotPressed = 2, SlotDisabled = 3 };

struct PixelRun;

// What the last whole draw of a colour item left under its tint, while
// nothing has drawn over its rectangle since: a new colour then needs only
// the tinted pixels blended again. look is null when that is not known.
struct TintBaseState {
  const RgbBitmap* look = nullptr;
  IntRect rect, part;  // the item's rectangle and main part when drawn
  // The tinted pixels (the skin's runs for the main part, which stay while
  // the base is kept), and the look's pixels under them one after another,
  // so the blend reads them in one stream.
  const std::vector<PixelRun>* runs = nullptr;
  std::vector<uint8_t> pixels;
  // The last area that cleared its neighbours' bases; while cleared holds,
  // no base has been kept there since.
  IntRect clearedArea;
  bool cleared = false;
};

class SkinItem {
 public:
  SkinItem() = default;
  SkinItem(const SkinItem&) = delete;
  SkinItem& operator=(const SkinItem&) = delete;

  // Enabled, and not a once-item whose event is being handled.
  bool IsLive() const { return Enabled && !(Once && !Armed); }

  QString Caption;
  uint8_t Kind = KindButton;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  SkinPart* CapturedPart = nullptr;  // one of this item's sub-parts
  QString HintText;
  bool HintEnabled = false;
  bool HintIsCaption = false;
  int Group = -1;
  QString Name;
  uint32_t BackgroundColour = 0;
  int Alignment = 0;
  bool MultiLine = false;
  std::array<SkinFont, 4> Fonts;
  SkinPart MainPart;
  bool Changed = false;
  uint32_t Colour = 0;
  bool TintWhite = false;
  bool Spectrum = false;
  int SpinMin = -1, SpinMax = -1, SpinValue = -1;
  bool SpinShowsNumber = true;
  bool SpinValueClicked = false;
  SkinPart SpinValuePart, SpinUpPart, SpinDownPart;
  int SliderMin = -1, SliderMax = -1, SliderPosition = -1;
  bool SliderReversed = false;
  bool SliderVertical = false;
  bool SliderAlwaysFilled = false;
  bool SliderUsesThumb = true;
  int ThumbPair = ThumbUp;
  IntPoint ThumbOrigin;
  SkinPart ThumbPart;
  SkinPart TrackPart;
  IntRect FillOffsets;  // left, top, right, bottom relative to the thumb
  int ProgressMin = 0, ProgressMax = 100, ProgressValue = -1;
  int ProgressThreshold = 0;
  bool ProgressShowsText = false;
  bool ProgressReversed = false;
  IntRect LinkRect;
  QString LinkName;
  SkinItem* LinkedItem = nullptr;
  bool LinkHit = false;
  IntRect CaptionRect;
  int LeftSlant = 0, RightSlant = 0;
  int Opacity = -1;
  IntRect PictureSourceRect;
  QString PictureFile;
  IntRect ItemRect;
  bool AutoSize = false;
  bool DrawWhenHidden = false;
  bool Once = false;
  bool Armed = true;
  bool NoHoverLook = false;
  bool CheckedLooksNormal = false;
  bool HintWhenCut = true;
  bool CaptionCut = false;
  std::array<QString, 4> PictureFiles;  // PictureSlot order
  TintBaseState TintBase;               // kept by the skin
  // When the skin last composed the item (0: never) and whether in its
  // hidden look; a skin whose pictures come later composes them in this order.
  uint64_t DrawOrder = 0;
  bool DrawnHidden = false;
};

}  // namespace q905
