#pragma once
// The few shell services the skin engine calls upwards: the item-handler
// counter, the main window's font, the balloon hint and the note that a
// skinned window was dragged. The program installs its implementation
// (Installed<SkinShell>); without one, a do-nothing shell answers, so skins
// run headless.

#include "sys/Installed.h"
#include <QString>

class QObject;

namespace q905 {

class SkinShell {
 public:
  virtual ~SkinShell() = default;
  // The item-handler counter: in before an item's event callback, out after.
  virtual void MarkItemHandler(bool running) {}
  // Font family of the main window; empty for the toolkit's default.
  virtual QString MainFontName() const { return {}; }
  // The owner window was moved by a window drag (message 1224, posted).
  virtual void PostWindowMoved(QObject* owner) {}
  // The balloon hint: header text at (x, y) in the owner's client
  // coordinates, pointing up from below the point or, with below, down.
  virtual bool BalloonHintShowing() const { return false; }
  virtual void ShowBalloonHint(QObject* owner, int x, int y, const QString& header, bool below) {}
  virtual void CancelBalloonHint() {}
};

// The installed shell, or the do-nothing default.
SkinShell& GetSkinShell();

// Runs an item handler inside the item-handler counter.
class ItemHandlerScope {
 public:
  ItemHandlerScope() { GetSkinShell().MarkItemHandler(true); }
  ~ItemHandlerScope() { GetSkinShell().MarkItemHandler(false); }
  ItemHandlerScope(const ItemHandlerScope&) = delete;
  ItemHandlerScope& operator=(const ItemHandlerScope&) = delete;
};

}  // namespace q905
