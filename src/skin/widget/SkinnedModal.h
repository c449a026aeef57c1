#pragma once
// What the skinned modal windows share: a skin built anew for each opening,
// the window sized and centred over its target, controls laid over items,
// and the nested event loop of the modal run.

#include "skin/Skin.h"
#include "skin/widget/SkinSurface.h"

#include <QEventLoop>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace q905 {

// What a skinned modal window needs of the shell; empty hooks do nothing.
struct SkinnedWindowHooks {
  // The dialog counter: true before the window shows, false after.
  std::function<void(bool open)> markDialogOpen;
  std::function<void(QWidget* window)> hideEditControls;
  // Lays a control over a skin item (item colours when KeepColour).
  std::function<bool(Skin* skin, const QString& item, QWidget* control, bool focus, uint32_t font, uint32_t background)>
      placeOnItem;
  // The main window's rectangle; an empty one centres on the primary screen.
  std::function<QRect()> mainWindowRect;
  QString skinsFolder;  // empty: the program's skins folder
};

// The configured skins folder with its trailing slash; the program's own when empty.
QString SkinsFolderOr(const QString& configured);

// Replaces the window's skin with one from the file; false (and no skin) when
// it cannot be loaded. The old skin goes first, and so does its shape, which
// must not cut the new one.
bool ReloadWindowSkin(std::unique_ptr<Skin>& skin, QWidget& window, SkinSurface* surface, const QString& folder,
                      const QString& skinFile, std::function<void(SkinItem* item)> onItem);

// Sizes the window to the skin and centres it over the target (the primary
// screen's free area when the target is empty), shaped by the skin's mask.
void PlaceSkinnedWindow(QWidget& window, Skin& skin, QRect target);

// Lays the control over the item's rectangle and shows it; false, with the
// control hidden, when there is no such item.
bool PlaceOnSkinItem(const Skin* skin, const QString& item, QWidget& control);

// The nested event loop of a window's modal run. The window holds it as a
// member: destroyed during the run, it ends the loop on its way out.
class ModalLoop {
 public:
  ModalLoop() = default;
  ModalLoop(const ModalLoop&) = delete;
  ModalLoop& operator=(const ModalLoop&) = delete;
  ~ModalLoop();

  // From Begin until Exec returns.
  bool Running() const { return running_; }
  // Running, and no answer yet.
  bool Waiting() const { return running_ && !answer_; }

  // Starts a run: from here Finish answers, even before Exec.
  void Begin();
  // Blocks until an answer (at once when one came already) or the
  // application's quit; the answer, or `unanswered`. nullopt when the window
  // was destroyed meanwhile, and this object with it.
  std::optional<int> Exec(QWidget& window, int unanswered,
                          QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
  // Begin, the window shown raised and active, Exec, and the window hidden
  // again unless it is gone.
  std::optional<int> ShowAndExec(QWidget& window, int unanswered,
                                 QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
  // The same for a window that filters the whole application's events while
  // it runs: shown active, raised and with the focus on `focus` (when given)
  // before the run begins.
  std::optional<int> ShowAndExecWatching(QWidget& window, int unanswered, QWidget* focus);
  // Answers the running run; a later answer before Exec returns replaces it.
  void Finish(int result);

 private:
  QEventLoop* loop_ = nullptr;
  bool running_ = false;
  std::optional<int> answer_;
};

}  // namespace q905
