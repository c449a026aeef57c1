#pragma once
// TextDialog, the setting dialog's text entry (apart from the setting
// dialog's other pages, which live in src/dialogs): a program to launch or a
// string to send for a key, at most PathMaxChars UTF-16 units, with a browse button
// on the program skin. Modal; 1 when confirmed, 2 otherwise.

#include "device/KeyboardLimits.h"
#include "skin/Skin.h"
#include "skin/widget/SkinSurface.h"
#include "skin/widget/SkinnedModal.h"

#include <QLineEdit>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

namespace q905 {

struct TextDialogHooks : SkinnedWindowHooks {
  // A program file chosen from the current path; empty when cancelled.
  std::function<QString(const QString& current)> browseProgram;
};

// The file dialog's choice of programs: files with the execute bit, and
// Windows programs (*.exe) that run through Wine.
bool IsOfferedProgram(const QString& path);

class TextDialog : public QWidget {
  Q_OBJECT
 public:
  explicit TextDialog(TextDialogHooks hooks, QWidget* parent = nullptr);
  ~TextDialog() override;

  // name: the text of the name edit, or none.
  int OpenTextDialog(const QString& skinFile, const QString* name, const QString& text, const QString& title,
                     const QString& prompt, const QString& note);
  // The confirmed text, cut to PathMaxChars units.
  QString Text() const { return exeEdit_->text().left(PathMaxChars); }

  q905::Skin* Skin() const { return skin_.get(); }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QLineEdit* ExeNameEdit() const { return exeEdit_; }
  void Finish(int result);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void OnItem(SkinItem* item);
  void Place(const QString& item, QWidget* control);
  void EndEditing(bool apply);

  TextDialogHooks hooks_;
  SkinSurface* surface_;
  std::unique_ptr<q905::Skin> skin_;
  ModalLoop modal_;
  QString before_;  // the edit's text when editing began, for Esc
  quint64 lastPress_ = 0;
  QLineEdit* nameEdit_;
  QLineEdit* exeEdit_;
};

}  // namespace q905
