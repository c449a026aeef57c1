#pragma once
// A skin brought to life on one window: its pictures, its items in file
// order, the composition that shows the window's face, and the tracking
// step that turns mouse events into item states and events.

#include "skin/Bitmap.h"
#include "skin/Compose.h"
#include "skin/ShownPictures.h"
#include "skin/SkinItem.h"
#include "skin/SkinFile.h"
#include "skin/SkinHost.h"
#include "sys/EventPump.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace q905 {

class Skin;
// Called with the item whose click, value change or step finished; nullptr
// when a band selection finished.
using SkinEventCallback = std::function<void(Skin& skin, SkinItem* item)>;

// When a skin decodes its pictures: at once, or when it is first shown
// (Realize); a skin of a window that may never open then costs its items only.
enum class SkinPictures { AtOnce, WhenShown };

class Skin {
 public:
  // nullptr when the skin file or its Normal picture is missing. Without a
  // host the skin runs headless (no owner, no surface).
  struct Token {
   private:
    Token() = default;
    friend class Skin;
  };
  explicit Skin(Token) {}

  static std::unique_ptr<Skin> Create(const QString& skinsFolder, const QString& skinFile,
                                      std::unique_ptr<SkinHost> host, SkinEventCallback onItemEvent, int left = 0,
                                      int top = 0, SkinPictures pictures = SkinPictures::AtOnce);
  ~Skin();
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;

  // Pictures (only NormalPicture is always present).
  RgbBitmap NormalPicture;
  std::optional<RgbBitmap> OverPicture, DownPicture, DisablePicture, HidePicture, ColorMaskPicture;
  SkinEventCallback OnItemEvent;
  std::array<std::optional<RgbBitmap>, ArrowCount> ArrowPictures;
  std::array<uint32_t, ArrowCount> ArrowKeyColours{};
  std::vector<std::unique_ptr<SkinItem>> Items;
  SkinItem* CapturedItem = nullptr;
  IntPoint DragOrigin;  // on the screen
  bool Dragging = false;
  bool Dirty = false;
  bool BandSelection = false;
  bool BandAllowed = false;
  bool DragEnabled = true;
  bool FiredThisPress = false;
  QString MaskPath;
  std::optional<uint32_t> TransparentColour;
  RgbBitmap Composition;
  QString FontFamily;
  int FontCharset = 1;

  SkinHost& Host() { return *host_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Without its pictures the skin keeps its items and their state: every
  // draw only notes the item, and Realize decodes the pictures and composes
  // the noted items in the order they were last drawn, then shows the
  // composition. False when the pictures cannot be read again.
  bool Realized() const { return realized_; }
  bool Realize();
  // Starts reading the pictures the next Realize needs on a worker thread,
  // while this one does other work; Realize takes them (waiting for the
  // worker if it has not finished) and decodes only what they lack. Does
  // nothing for a realized skin or one already preparing. Pictures that no
  // Realize took within PreparedKeepMs are let go.
  void PrepareRealize();
  bool Preparing() const { return prepared_.valid(); }
  static constexpr uint32_t PreparedKeepMs = 10000;
  // Lets the pictures and the composition go (the surface forgets what it
  // showed); the next Realize brings them back. Skins keyed by colour keep them.
  void Release();
  // A pixel of the Normal picture, read from the file when it is not held.
  uint32_t NormalPixel(int x, int y) const;
  bool HoverWatchdogRunning() const { return hoverTimer_.Enabled(); }

  SkinItem* FindItem(const QString& name) const;
  void PlaceWindow(const IntRect& rect, bool centre, uint32_t shapeColour);
  // The window's shape from the mask file and the colour key; nullopt keeps the rectangle.
  std::optional<QRegion> WindowShape(uint32_t shapeColour) const;
  void BringToFront();
  void SetFont(const QString& face, int charset, bool refresh);
  void RefreshCaptions(const QString& name, bool relayout);
  void Flush(bool force);

  void SetItemEnabled(const QString& name, bool enabled);
  void SetItemsEnabled(const QStringList& names, bool enabled);
  void SetItemVisible(const QString& name, bool visible);
  void SetItemsVisible(const QStringList& names, bool visible);
  void SetDrawWhenHidden(const QString& name, bool on);
  void SetItemChecked(const QString& name, bool checked);
  bool IsItemEnabled(const QString& name) const;
  bool IsItemChecked(const QString& name) const;

  void MakeCheckItem(const QString& name, int group, bool noHoverLook);
  void MakeCheckGroup(const QStringList& names, int group);
  void MakeSwatchItem(const QString& name, bool tintWhite);
  void MakeColourItem(const QString& name, int opacity);
  void SetItemColour(const QString& name, uint32_t colour, int opacity, bool show);
  void SetItemSpectrum(const QString& name, bool on);
  void SetItemTextColour(const QString& name, uint32_t colour, bool redraw);

  void MakeSpinItem(const QString& name, int minimum, int maximum, int value, bool showNumber, const QString& text);
  void SetSpinValue(const QString& name, int value, const QString& text);
  void MakeSliderItem(const QString& name, int minimum, int maximum, int position, bool reversed, bool useThumb,
                      bool thumbSide, int fillLeft, int fillTop, int fillRight, int fillBottom, bool alwaysFilled);
  void SetSliderPosition(const QString& name, int position);
  void MakeProgressItem(const QString& name, int minimum, int maximum, int value, int threshold, bool showText,
                        bool reversed);
  void SetProgressRange(const QString& name, int minimum, int maximum, int value);
  void SetProgressValue(const QString& name, int value);
  void MakePictureItem(const QString& name, const QString& sourceName);
  void ShowPicture(const QString& name, const QString& folder, const QString& file);
  bool SetItemPictures(const QString& name, const QString& folder, const QString& normalFile, const QString& hoverFile,
                       const QString& pressedFile, const QString& disabledFile, bool wholeWindow);

  bool SetItemCaption(const QString& name, const QString& text);
  bool SetItemCaption(SkinItem& item, const QString& text);
  void DressItem(SkinItem& item, const QString& text, int alignment, const SkinFont& normal, const SkinFont& hot,
                 const SkinFont& pressed, const SkinFont& disabled, bool disabledItem, bool multiLine, bool autoSize,
                 const IntRect& textRect);
  void DressItemPlain(const QString& name, const QString& text, int alignment, int size, uint32_t colour, uint8_t style,
                      bool disabledItem, bool multiLine, bool autoSize, const IntRect& textRect);
  void DressItemThreeColours(const QString& name, const QString& text, int alignment, int size, uint32_t normal,
                             uint32_t hot, uint32_t pressed, uint8_t style, bool disabledItem, bool multiLine,
                             bool autoSize, const IntRect& textRect);
  void DressItemFourColours(const QString& name, const QString& text, int alignment, int size, uint32_t normal,
                            uint32_t hot, uint32_t pressed, uint32_t disabled, uint8_t style, bool disabledItem,
                            bool multiLine, bool autoSize, const IntRect& textRect);
  void DressItemFourColoursAt(SkinItem& item, const QString& text, int alignment, int size, uint32_t normal,
                              uint32_t hot, uint32_t pressed, uint32_t disabled, uint8_t style, bool disabledItem,
                              bool multiLine, bool autoSize, const IntRect& textRect);
  void SetItemHint(const QString& name, const QString& text, bool enabled, bool useCaptionWhenEmpty);
  void LinkItems(const QString& name, const QString& linkedName, bool linkedVisible, bool linkHit,
                 bool linkedCheckedLooksNormal);
  void FireItem(const QString& name);
  void ResetHover();
  // The tracking step; x and y are surface coordinates.
  void HandleMouse(int x, int y, bool down, bool foreground);

  // Recomposes one item into the composition.
  void DrawItem(SkinItem& item);
  // Every pixel DrawItem may write for the item in its present state.
  IntRect DrawnArea(const SkinItem& item) const;
  // To be called after changing a picture by hand: the next draw of every
  // colour item then copies its look again instead of blending its tint only.
  void ForgetTintBases();

  // Value helpers shared by the tracking and the operations.
  void SetItemChecked(SkinItem& item, bool checked);
  void SetSpinValue(SkinItem& item, int value, const QString& text);
  // Sets the slider position (clamped); false when it did not change.
  bool SetSliderPositionOf(SkinItem& item, int position);
  void LayoutThumb(SkinItem& item);
  int SliderPositionFromPoint(const SkinItem& item, IntPoint point) const;
  bool SetProgressValueOf(SkinItem& item, int value, bool force);
  bool HitTest(const SkinItem& item, const IntRect& rect, IntPoint point) const;
  int CaptionLook(const SkinItem& item) const;
  const RgbBitmap* LookFor(const SkinItem& item, const SkinPart& part) const;
  IntRect SliderFillRect(const SkinItem& item) const;

 private:
  bool TrackPart(SkinItem& item, SkinPart& part, IntPoint point, bool down, bool foreground);
  bool TrackItem(SkinItem& item, IntPoint point, bool down, bool foreground);
  bool ClickFires(SkinItem& item, IntPoint point, bool down, bool foreground);
  void FireEvent(SkinItem* item);
  void BandPass(bool final);
  void SetCursorFor(const SkinItem* item);
  void SettleHint(SkinItem& item);
  void StartHoverWatchdog();
  void HoverTick();
  void DrawCaption(SkinItem& item, const SkinFont* font);
  void DrawSlider(SkinItem& item);
  void DrawThumb(SkinItem& item);
  void DrawProgress(SkinItem& item);
  void CopyLook(const RgbBitmap* picture, const IntRect& rect, int leftSlant, int rightSlant);
  void Tint(const SkinItem& item, const IntRect& rect);
  bool TintOnlyKeepsTheRest(const SkinItem& item, const RgbBitmap* look) const;
  void KeepTintBase(SkinItem& item);
  bool Retint(SkinItem& item);
  void ForgetTintBases(const IntRect& area, const SkinItem* except);
  void DropTintBase(size_t index);
  // nullptr when the tint does not follow the colour mask.
  const std::vector<PixelRun>* TintRunsFor(const IntRect& rect);
  void Changed(const SkinItem& item);
  // Records an area a flush must show.
  void NoteChanged(const IntRect& drawn);
  std::optional<QRegion> ColourKeyRegion() const;
  // Notes the item as drawn now; false while the skin has no pictures.
  bool NoteDrawn(SkinItem& item);
  void DrawPicture(SkinItem& item);
  // A block SetItemPictures copied into a picture, kept so a skin that lets
  // its pictures go puts it back when they are read again.
  struct PictureEdit {
    const SkinItem* item = nullptr;
    int slot = SlotNormal;
    IntRect rect;
    RgbBitmap block;
  };
  void ApplyPictureEdit(const PictureEdit& edit);
  std::optional<RgbBitmap>& StatePicture(size_t index);
  // The state pictures are read by parts: only the areas of the items drawn
  // in their looks are decoded.
  void DecodeStateArea(size_t index, const IntRect& area);
  // Decodes what the item's next draw reads of the state pictures.
  void DecodeForDraw(const SkinItem& item);
  // What Realize's draws will read of the state pictures.
  StatePictureAreas AreasRealizeDraws() const;
  // Lets go of what PrepareRealize read, waiting for the worker while it reads.
  void DropPrepared();

  std::unique_ptr<SkinHost> host_;
  QString skinsFolder_, skinFile_, normalPath_;
  int width_ = 0, height_ = 0;
  bool realized_ = true;
  uint64_t drawCount_ = 0;
  std::vector<PictureEdit> pictureEdits_;
  std::array<StatePictureParts, StatePictureCount> stateParts_;
  // Read on a worker thread that touches nothing but its own copies; taken
  // (joined) on this thread only.
  std::future<std::optional<ShownPictures>> prepared_;
  // Lets go of pictures read for a show that did not come.
  Timer preparedTimer_{PreparedKeepMs};
  // Collected by DrawItem so a flush shows only what was recomposed (the
  // rectangles may overlap); empty when only a whole show is known to be right.
  std::vector<IntRect> changed_;
  // Pixels a colour item's tint may change, by rectangle, for the mask they were found in.
  struct RectHash {
    size_t operator()(const IntRect& r) const {
      return std::hash<uint64_t>()((uint64_t(uint16_t(r.left)) << 48) ^ (uint64_t(uint16_t(r.top)) << 32) ^
                                   (uint64_t(uint16_t(r.right)) << 16) ^ uint64_t(uint16_t(r.bottom)));
    }
  };
  std::unordered_map<IntRect, std::vector<PixelRun>, RectHash> tintRuns_;
  const uint8_t* tintRunsMask_ = nullptr;
  // The items whose tint base is kept, by their rectangle.
  std::vector<std::pair<IntRect, SkinItem*>> tintBased_;
  Timer hoverTimer_{100};
  // Cleared when the skin is destroyed, so a tracking step whose event
  // callback destroyed the skin stops touching it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace q905
