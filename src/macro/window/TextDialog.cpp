#include "macro/window/TextDialog.h"

#include "skin/CaptionLook.h"
#include "skin/SkinItems.h"
#include "skin/widget/SkinnedModal.h"
#include "text/Texts.h"

#include <QFileInfo>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace q905 {

// skin_send_string.ini has the same items, less the browse button.
namespace items = skin_items::lanuch_program;

namespace {
constexpr int ResultOk = 1, ResultNo = 2;
constexpr uint32_t White = 0xFFFFFF;
}  // namespace

// A directory is turned down first, since directories usually carry the execute bit too. Only the
// part after the last dot counts as suffix, so setup.v2.EXE passes without that bit.
bool IsOfferedProgram(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return false;
  return info.isExecutable() || info.suffix().compare(QStringLiteral("exe"), Qt::CaseInsensitive) == 0;
}

TextDialog::TextDialog(TextDialogHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), hooks_(std::move(hooks)), surface_(new SkinSurface(this)) {
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_QuitOnClose, false);
  for (QLineEdit** edit : {&nameEdit_, &exeEdit_}) {
    *edit = new QLineEdit(this);
    (*edit)->setFrame(false);
    (*edit)->setContextMenuPolicy(Qt::NoContextMenu);
    (*edit)->hide();
    (*edit)->installEventFilter(this);
  }
  nameEdit_->setMaxLength(20);
  // Longer texts are taken over cut to PathMaxChars units; the edit holds what was pasted.
  exeEdit_->setMaxLength(32767);
}

TextDialog::~TextDialog() { skin_.reset(); }

void TextDialog::Place(const QString& item, QWidget* control) {
  if (hooks_.placeOnItem && hooks_.placeOnItem(skin_.get(), item, control, false, KeepColour, KeepColour)) return;
  PlaceOnSkinItem(skin_.get(), item, *control);
}

int TextDialog::OpenTextDialog(const QString& skinFile, const QString* name, const QString& text, const QString& title,
                               const QString& prompt, const QString& note) {
  if (modal_.Running()) return ResultNo;
  const auto markDialogOpen = hooks_.markDialogOpen;
  if (markDialogOpen) markDialogOpen(true);
  if (hooks_.hideEditControls) hooks_.hideEditControls(this);
  int result = ResultNo;
  if (ReloadWindowSkin(skin_, *this, surface_, SkinsFolderOr(hooks_.skinsFolder), skinFile,
                       [this](SkinItem* item) { OnItem(item); })) {
    q905::Skin& s = *skin_;
    s.DressItemPlain(items::CaptionTitle, title, 0, 16, White, StyleBold, false, false, false, {});
    setWindowTitle(title);
    s.DressItemPlain(items::HintCaption, prompt, -1, 12, White, 0, false, false, false, {});
    s.DressItemPlain(items::Hint1Caption, note, -1, 8, White, 0, false, true, false, {});
    s.SetItemCaption(QStringLiteral("Profile name"), QString());
    s.SetItemCaption(items::GamingPathToExecuteable, QString());
    DressButtonCaptions(s, {items::Ok, items::Cancel});
    s.SetItemCaption(items::Ok, GetText(TextId::OkButton));
    s.SetItemCaption(items::Cancel, GetText(TextId::CancelButton));
    Place(QStringLiteral("Profile name"), nameEdit_);
    Place(items::GamingPathToExecuteable, exeEdit_);
    nameEdit_->setText(name ? *name : QString());
    exeEdit_->setText(text);
    before_ = text;

    PlaceSkinnedWindow(*this, s, hooks_.mainWindowRect ? hooks_.mainWindowRect() : QRect());
    s.Flush(true);

    const std::optional<int> answer = modal_.ShowAndExecWatching(*this, ResultNo, nullptr);
    if (!answer) {
      if (markDialogOpen) markDialogOpen(false);
      return ResultNo;
    }
    result = *answer;
  }
  nameEdit_->hide();
  exeEdit_->hide();
  skin_.reset();
  if (markDialogOpen) markDialogOpen(false);
  return result;
}

void TextDialog::Finish(int result) { modal_.Finish(result); }

void TextDialog::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (modal_.Running() && event->spontaneous()) Finish(ResultNo);
}

void TextDialog::EndEditing(bool apply) {
  QLineEdit* edit = qobject_cast<QLineEdit*>(focusWidget());
  if (edit == exeEdit_) {
    if (!apply) exeEdit_->setText(before_);
    exeEdit_->setText(exeEdit_->text().left(PathMaxChars));
    before_ = exeEdit_->text();
  }
  if (edit == exeEdit_ || edit == nameEdit_) setFocus();
}

void TextDialog::OnItem(SkinItem* item) {
  if (!item) return;
  const QString name = item->Name;
  if (name == items::Ok) {
    Finish(ResultOk);
  } else if (name == items::Cancel || name == items::Exit) {
    Finish(ResultNo);
  } else if (name == items::Browser && hooks_.browseProgram) {
    const QString chosen = hooks_.browseProgram(exeEdit_->text());
    if (!chosen.isEmpty()) {
      exeEdit_->setText(chosen.left(PathMaxChars));
      before_ = exeEdit_->text();
    }
  }
}

bool TextDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == exeEdit_ || watched == nameEdit_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      EndEditing(key != Qt::Key_Escape);
      return true;
    }
    return false;
  }
  if (event->type() == QEvent::FocusIn && watched == exeEdit_) before_ = exeEdit_->text();
  if (event->type() == QEvent::MouseButtonPress && modal_.Running()) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->timestamp() == lastPress_) return false;
    lastPress_ = mouse->timestamp();
    QWidget* focused = focusWidget();
    if ((focused == exeEdit_ || focused == nameEdit_) && widget != focused)
      EndEditing(mouse->button() != Qt::RightButton);
  }
  return false;
}

}  // namespace q905
