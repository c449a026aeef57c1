#include "dialogs/SettingDialog.h"

#include "dialogs/HsvPanel.h"
#include "skin/SkinItems.h"
#include "skin/widget/SkinnedModal.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace q905 {
namespace {

// Every skin of the dialog has its "Ok", "Cancel" and "Exit" items.
namespace shared_items = skin_items::profile_manager;

constexpr int ResultOk = 1;
constexpr int ResultNo = 2;

}  // namespace

SettingDialog::SettingDialog(SettingDialogHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint),
      hooks_(std::move(hooks)),
      surface_(new SkinSurface(this)),
      nameEdit_(new QLineEdit(surface_)),
      pathEdit_(new QLineEdit(surface_)),
      colourPanel_(new HsvPanel(HsvPanel::Kind::HueSaturation, surface_)),
      colourBar_(new HsvPanel(HsvPanel::Kind::Brightness, surface_)),
      previewTimer_(100, [this] { OnPreviewTimer(); }) {
  colourPanel_->hide();
  colourBar_->hide();
  colourPanel_->SetPartner(colourBar_);
  colourBar_->SetPartner(colourPanel_);
  colourPanel_->SetOnPick([this](uint32_t colour) { OnPanelPick(colour); });
  colourBar_->SetOnPick([this](uint32_t colour) { OnPanelPick(colour); });
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_QuitOnClose, false);
  for (QLineEdit* edit : {nameEdit_, pathEdit_}) {
    edit->hide();
    edit->installEventFilter(this);
    // Their context menus do nothing.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
  }
  nameEdit_->setMaxLength(ProfileNameMaxChars);
  pathEdit_->setMaxLength(PathMaxChars);
  connect(nameEdit_, &QLineEdit::returnPressed, this, [this] { CommitName(); });
  connect(pathEdit_, &QLineEdit::returnPressed, this, [this] { CommitPath(); });
  for (int channel = 0; channel < 3; ++channel) {
    auto* edit = new QLineEdit(surface_);
    edit->hide();
    edit->setMaxLength(3);
    edit->setAlignment(Qt::AlignCenter);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setValidator(nullptr);
    connect(edit, &QLineEdit::textEdited, this, [this, channel] { OnColourEdit(channel); });
    colourEdits_[size_t(channel)] = edit;
  }
  surface_->installEventFilter(this);
}

SettingDialog::~SettingDialog() { skin_.reset(); }

bool SettingDialog::BuildSkin(const QString& skinFile, const QRect& rect) {
  for (QLineEdit* edit : {nameEdit_, pathEdit_}) edit->hide();
  for (QLineEdit* edit : colourEdits_) edit->hide();
  colourPanel_->hide();
  colourBar_->hide();
  if (!ReloadWindowSkin(skin_, *this, surface_, SkinsFolderOr(hooks_.skinsFolder), skinFile,
                        [this](SkinItem* item) { OnItem(item); }))
    return false;
  PlaceSkinnedWindow(*this, *skin_,
                     !rect.isEmpty() ? rect : (hooks_.mainWindowRect ? hooks_.mainWindowRect() : QRect()));
  return true;
}

void SettingDialog::PlaceOnItem(QWidget* control, const QString& itemName) {
  const SkinItem* item = skin_ ? skin_->FindItem(itemName) : nullptr;
  // A control without its item stays hidden.
  control->setProperty("hasItem", item != nullptr);
  if (!item) {
    control->hide();
    return;
  }
  const IntRect& r = item->MainPart.rect;
  control->setGeometry(r.left + 2, r.top + 2, std::max(1, r.right - r.left - 4), std::max(1, r.bottom - r.top - 4));
  control->show();
  control->raise();
}

void SettingDialog::PlaceEdit(QLineEdit* edit, const QString& itemName) {
  PlaceOnItem(edit, itemName);
  if (!edit->property("hasItem").toBool()) return;
  edit->setFrame(false);
  edit->setStyleSheet(QStringLiteral("QLineEdit { background: #202020; color: white; }"));
}

int SettingDialog::RunModal() {
  return modal_.ShowAndExec(*this, ResultNo, QEventLoop::DialogExec) == ResultOk ? ResultOk : ResultNo;
}

void SettingDialog::Finish(int result) {
  // The first answer counts: the dialog hides at once.
  if (!modal_.Waiting()) return;
  modal_.Finish(result);
  hide();
}

void SettingDialog::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) Finish(ResultNo);
}

void SettingDialog::OnItem(SkinItem* item) {
  if (!item || !modal_.Waiting()) return;
  const QString& name = item->Name;
  if (name == shared_items::Ok) {
    Finish(ResultOk);
    return;
  }
  if (name == shared_items::Cancel || name == shared_items::Exit) {
    Finish(ResultNo);
    return;
  }
  if (use_ == Use::ProfileManager)
    OnProfileItem(name);
  else if (use_ == Use::LightSync)
    OnLightSyncItem(name);
}

bool SettingDialog::eventFilter(QObject* watched, QEvent* event) {
  if (use_ == Use::ProfileManager) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        (watched == nameEdit_ || watched == pathEdit_)) {
      // Esc reverts the edit to the stored text.
      ShowProfile(scratch_.selected);
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == surface_) {
      // A press anywhere outside the edits commits them (left) or reverts them (right).
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        CommitName();
        CommitPath();
      } else if (mouse->button() == Qt::RightButton) {
        ShowProfile(scratch_.selected);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace q905
