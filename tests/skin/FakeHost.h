/*
 * Runs a skin without a real window: the host answers the skin's questions from plain fields and
 * stores what the skin does in the same fields. The fixture owns that state and the host only
 * refers to it, so a test can script and read it after the skin has taken the host over. Build
 * writes the skin files, creates the skin from them and has to come before the mouse and pixel
 * helpers, which use the skin. Mouse helpers place the scripted cursor and then hand the same
 * point to the skin, whose callback appends item names to the event list.
 */
#pragma once
// A scripted owner window and surface for skin tests, and a shell that
// records what the skin asked of it.

#include "skin/Skin.h"
#include "skin/SkinShell.h"
#include "SkinFixture.h"
#include "sys/VirtualClock.h"

#include <gtest/gtest.h>

#include <QObject>

#include <vector>

namespace q905::test {

// Must outlive the host that refers to it. The owner rectangle is in screen coordinates with
// exclusive right and bottom edges: 100 to 220 by 200 to 280 is 120 x 80, the size of the standard
// pictures.
struct HostState {
  IntRect owner{100, 200, 100 + 120, 200 + 80};
  IntPoint surfacePos{0, 0};
  IntPoint cursor{0, 0};
  bool foreground = true;
  bool leftDown = false;
  bool ctrl = false;
  bool pointerOver = true;
  bool hand = false;
  int shows = 0;
  int bandOutlines = 0;
  IntRect lastBand;
  // Empty both before the first call and after a call that passes no region; shapeCalls tells the
  // two apart.
  std::optional<QRegion> shape;
  int shapeCalls = 0;
  IntPoint screen{1920, 1080};
  QObject ownerObject;
};

class FakeHost : public SkinHost {
 public:
  explicit FakeHost(HostState& s) : s_(s) {}
  bool HasSurface() const override { return true; }
  IntPoint SurfacePosition() const override { return s_.surfacePos; }
  IntPoint SurfaceScreenOrigin() const override {
    // The surface position is relative to the owner: at (5, 6) in an owner at (100, 200) the
    // origin is (105, 206).
    return {s_.owner.left + s_.surfacePos.x, s_.owner.top + s_.surfacePos.y};
  }
  // The picture itself is dropped and only the call counted; tests read pixels from the skin's
  // Composition.
  void ShowComposition(const RgbBitmap&) override { ++s_.shows; }
  void DrawBandOutline(const IntRect& band) override {
    ++s_.bandOutlines;
    s_.lastBand = band;
  }
  bool HasOwner() const override { return true; }
  QObject* OwnerObject() const override { return &s_.ownerObject; }
  IntRect OwnerGeometry() const override { return s_.owner; }
  void SetOwnerGeometry(const IntRect& r) override { s_.owner = r; }
  void SetOwnerShape(const std::optional<QRegion>& region) override {
    s_.shape = region;
    ++s_.shapeCalls;
  }
  bool IsForeground() const override { return s_.foreground; }
  std::optional<IntPoint> CursorPosition() const override { return s_.cursor; }
  bool LeftButtonDown() const override { return s_.leftDown; }
  bool CtrlDown() const override { return s_.ctrl; }
  bool PointerOverSurface() const override { return s_.pointerOver; }
  IntPoint ScreenSize() const override { return s_.screen; }
  void SetHandCursor(bool hand) override { s_.hand = hand; }

 private:
  HostState& s_;
};

class RecordingShell : public SkinShell {
 public:
  void MarkItemHandler(bool running) override {
    // Returns to 0 once each start has had its end, while marks keeps the order of the calls.
    depth += running ? 1 : -1;
    marks.push_back(running);
  }
  void PostWindowMoved(QObject*) override { ++moves; }
  bool BalloonHintShowing() const override { return showing; }
  void ShowBalloonHint(QObject*, int x, int y, const QString& header, bool below) override {
    showing = true;
    hintX = x;
    hintY = y;
    hintText = header;
    hintBelow = below;
    ++hintsShown;
  }
  void CancelBalloonHint() override { showing = false; }

  int depth = 0;
  std::vector<bool> marks;
  int moves = 0;
  bool showing = false;
  int hintX = 0, hintY = 0, hintsShown = 0;
  bool hintBelow = false;
  QString hintText;
};

class ScopedSkinShell {
 public:
  explicit ScopedSkinShell(SkinShell& s) { Installed<SkinShell>::Install(s); }
  // Resets the installed shell, so this object has to be destroyed before the shell it was given.
  ~ScopedSkinShell() { Installed<SkinShell>::Reset(); }
};

// State picture colours of the standard test skin.
inline constexpr uint32_t NormalColour = 0x101010, OverColour = 0x202020, DownColour = 0x303030,
                          DisableColour = 0x404040, HideColour = 0x505050;

// A 120 x 80 skin with every state picture in one flat colour.
inline void WriteStandardSkin(const SkinFolder& folder, const QString& items, const QString& screenExtra = {},
                              bool withOver = true) {
  folder.WriteBmp("n.bmp", Solid(120, 80, NormalColour));
  folder.WriteBmp("o.bmp", Solid(120, 80, OverColour));
  folder.WriteBmp("d.bmp", Solid(120, 80, DownColour));
  folder.WriteBmp("x.bmp", Solid(120, 80, DisableColour));
  folder.WriteBmp("h.bmp", Solid(120, 80, HideColour));
  folder.WriteArrows();
  QString screen = "[SCREEN]\nNormal=n.bmp\nDown=d.bmp\nDisable=x.bmp\nHide=h.bmp\n";
  if (withOver) screen += "Over=o.bmp\n";
  // The extra text goes in before the [BUTTONPOS] heading, so its lines count as entries of
  // [SCREEN].
  folder.Write("skin.ini", (screen + screenExtra + "\n[BUTTONPOS]\n" + items).toUtf8());
}

// Builds the standard skin on a scripted host, on the virtual clock.
class SkinTest : public ::testing::Test {
 protected:
  void Build(const QString& items, const QString& extra = {}, bool withOver = true) {
    WriteStandardSkin(folder, items, extra, withOver);
    skin = Skin::Create(folder.Path(), "skin.ini", std::make_unique<FakeHost>(host), [this](Skin& s, SkinItem* item) {
      events.push_back(item ? item->Name : QStringLiteral("<none>"));
      if (onEvent) onEvent(s, item);
    });
    ASSERT_TRUE(skin);
  }
  // Turns owner coordinates into screen ones: At(10, 5) with the default owner puts the cursor at
  // (110, 205).
  void At(int x, int y) { host.cursor = {host.owner.left + x, host.owner.top + y}; }
  void Move(int x, int y) {
    At(x, y);
    skin->HandleMouse(x, y, false, true);
  }
  void Press(int x, int y) {
    At(x, y);
    // Passes the button state as an argument only; leftDown in the host state stays as the test
    // set it.
    skin->HandleMouse(x, y, true, true);
  }
  void Drag(int x, int y) { Press(x, y); }
  // A release is a move with the button up, just as a drag is another press at a new point.
  void Release(int x, int y) { Move(x, y); }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  uint32_t Pixel(int x, int y) const { return skin->Composition.Pixel(x, y); }

  // Members are destroyed in reverse order, so the skin goes while the host state, the installed
  // shell and the clock still exist.
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  RecordingShell shell;
  ScopedSkinShell installShell{shell};
  HostState host;
  SkinFolder folder;
  std::unique_ptr<Skin> skin;
  QStringList events;
  std::function<void(Skin&, SkinItem*)> onEvent;
};

}  // namespace q905::test
