#pragma once
// The program's one skinned message box: a question with OK and CANCEL or a
// plain notice, chosen by the skin file. It loads its skin for each call,
// runs modally over the whole program and answers 1 for OK, 2 otherwise.

#include "skin/Skin.h"
#include "skin/widget/SkinSurface.h"
#include "skin/widget/SkinnedModal.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace q905 {

// What the box needs of the shell. Empty hooks do nothing.
struct MessageBoxHooks {
  // The dialog counter: true before the box shows, false after.
  std::function<void(bool open)> markDialogOpen;
  // Hides the edit-like controls the window owns.
  std::function<void(QWidget* window)> hideEditControls;
  // The main window's rectangle on the screen; an empty one centres the
  // box on the primary screen instead.
  std::function<QRect()> mainWindowRect;
  // Where the skin files lie; empty for the program's skins folder.
  QString skinsFolder;
};

class MessageBox : public QWidget {
  Q_OBJECT
 public:
  explicit MessageBox(MessageBoxHooks hooks, QWidget* parent = nullptr);
  ~MessageBox() override;

  // 1 when "Ok" was clicked; 2 for "Cancel", "Exit", a closed box, a skin
  // that cannot be loaded, or a call while a box is already showing.
  int ShowMessageBox(const QString& skinFile, const QString& message, const QString& title, const QString& message1);

  bool IsShowing() const { return modal_.Waiting(); }
  // The skin of the showing box; nullptr between calls.
  q905::Skin* Skin() const { return skin_.get(); }
  SkinSurface* Surface() const { return surface_; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void Place();
  void Dress(const QString& message, const QString& title, const QString& message1);
  int RunModal();
  void OnItem(SkinItem* item);
  void Finish(int result);

  MessageBoxHooks hooks_;
  SkinSurface* surface_;  // owned by this window
  std::unique_ptr<q905::Skin> skin_;
  ModalLoop modal_;
  // Set for a whole call; a call from inside the modal loop answers 2 at once.
  bool busy_ = false;
};

}  // namespace q905
