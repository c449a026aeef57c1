#include "app/MessageBox.h"

#include "skin/SkinItems.h"
#include "skin/widget/SkinnedModal.h"
#include "text/Texts.h"

#include <QHideEvent>
#include <QPointer>

namespace q905 {

// skin_message_hint.ini has the same items, less Cancel.
namespace items = skin_items::message;

namespace {

constexpr uint32_t White = 0xFFFFFF;
constexpr int ResultOk = 1;
constexpr int ResultNo = 2;

// Button captions: grey, light grey on hover, white pressed, dark disabled.
constexpr uint32_t ButtonNormal = 0x808080, ButtonHot = 0xC0C0C0, ButtonPressed = 0xFFFFFF, ButtonDisabled = 0x4B4B4B;

}  // namespace

MessageBox::MessageBox(MessageBoxHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), hooks_(std::move(hooks)), surface_(new SkinSurface(this)) {
  setWindowModality(Qt::ApplicationModal);
  // The program lives on in the tray after its last visible window closes.
  setAttribute(Qt::WA_QuitOnClose, false);
}

MessageBox::~MessageBox() { skin_.reset(); }

int MessageBox::ShowMessageBox(const QString& skinFile, const QString& message, const QString& title,
                               const QString& message1) {
  if (busy_) return ResultNo;
  busy_ = true;
  // Copied, so the counter is balanced even when the box is destroyed inside its modal loop.
  const auto markDialogOpen = hooks_.markDialogOpen;
  if (markDialogOpen) markDialogOpen(true);
  if (hooks_.hideEditControls) hooks_.hideEditControls(this);

  const QString folder = SkinsFolderOr(hooks_.skinsFolder);
  int result = ResultNo;
  if (ReloadWindowSkin(skin_, *this, surface_, folder, skinFile, [this](SkinItem* item) { OnItem(item); })) {
    QPointer<MessageBox> self(this);
    Place();
    Dress(message, title, message1);
    result = RunModal();
    if (!self) {
      if (markDialogOpen) markDialogOpen(false);
      return ResultNo;
    }
  }
  skin_.reset();
  busy_ = false;
  if (markDialogOpen) markDialogOpen(false);
  return result;
}

void MessageBox::Place() {
  PlaceSkinnedWindow(*this, *skin_, hooks_.mainWindowRect ? hooks_.mainWindowRect() : QRect());
}

void MessageBox::Dress(const QString& message, const QString& title, const QString& message1) {
  const QString shownTitle = title.isEmpty() ? GetText(TextId::Warning) : title;
  setWindowTitle(shownTitle);
  q905::Skin& s = *skin_;
  s.DressItemPlain(items::CaptionTitle, shownTitle, 0, 16, White, StyleBold, false, false, false, {});
  // Long questions wrap onto further lines instead of being cut.
  s.DressItemPlain(items::CaptionMessage, message, -1, 12, White, StyleBold, false, true, false, {});
  s.DressItemPlain(items::CaptionMessage1, message1, 0, 8, White, 0, false, false, false, {});
  s.DressItemFourColours(items::Ok, GetText(TextId::OkButton), 0, 10, ButtonNormal, ButtonHot, ButtonPressed,
                         ButtonDisabled, StyleBold, false, false, false, {});
  s.DressItemFourColours(items::Cancel, GetText(TextId::CancelButton), 0, 10, ButtonNormal, ButtonHot, ButtonPressed,
                         ButtonDisabled, StyleBold, false, false, false, {});
  s.RefreshCaptions({}, false);
}

int MessageBox::RunModal() {
  return modal_.ShowAndExec(*this, ResultNo, QEventLoop::DialogExec) == ResultOk ? ResultOk : ResultNo;
}

void MessageBox::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Closed or hidden by the program or the window manager: not confirmed.
  if (!event->spontaneous()) Finish(ResultNo);
}

void MessageBox::OnItem(SkinItem* item) {
  if (!item) return;
  if (item->Name == items::Ok)
    Finish(ResultOk);
  else if (item->Name == items::Cancel || item->Name == items::Exit)
    Finish(ResultNo);
}

void MessageBox::Finish(int result) {
  // The first answer counts: the box hides at once.
  if (!modal_.Waiting()) return;
  modal_.Finish(result);
  hide();
}

}  // namespace q905
