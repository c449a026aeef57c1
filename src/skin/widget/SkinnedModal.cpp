/*
 * Gives modal windows their skin, shape and controls, and blocks in a nested event loop until an
 * answer comes. Exec runs the loop on its own stack frame while loop_ points at it; Finish stores
 * the answer and wakes it. Begin must come before Finish, which ignores answers outside a run.
 */
#include "skin/widget/SkinnedModal.h"

#include "skin/widget/WidgetSkin.h"
#include "sys/Paths.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace q905 {

namespace {
// The colour the skins' mask pictures mark their cut-out parts with.
constexpr uint32_t MaskColour = 0xFFFFFF;
}  // namespace

QString SkinsFolderOr(const QString& configured) {
  return configured.isEmpty() ? GetSkinsFolder() : WithTrailingSlash(configured);
}

bool ReloadWindowSkin(std::unique_ptr<Skin>& skin, QWidget& window, SkinSurface* surface, const QString& folder,
                      const QString& skinFile, std::function<void(SkinItem* item)> onItem) {
  // The old skin's host clears the surface's mouse handler as it dies, so dying after the new skin
  // was built would leave that one deaf to the mouse.
  skin.reset();
  window.clearMask();
  skin = CreateWidgetSkin(
      folder, skinFile, &window, surface, [onItem = std::move(onItem)](Skin&, SkinItem* item) { onItem(item); }, 0, 0);
  return skin != nullptr;
}

void PlaceSkinnedWindow(QWidget& window, Skin& skin, QRect target) {
  window.resize(skin.Width(), skin.Height());
  if (target.isEmpty())
    if (QScreen* screen = QGuiApplication::primaryScreen()) target = screen->availableGeometry();
  // Right and bottom are exclusive here: left 100 and width 300 give 400, where QRect::right()
  // would say 399.
  skin.PlaceWindow({target.left(), target.top(), target.left() + target.width(), target.top() + target.height()}, true,
                   MaskColour);
}

bool PlaceOnSkinItem(const Skin* skin, const QString& item, QWidget& control) {
  const SkinItem* button = skin ? skin->FindItem(item) : nullptr;
  if (!button) {
    control.hide();
    return false;
  }
  const IntRect& r = button->MainPart.rect;
  control.setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  control.show();
  return true;
}

ModalLoop::~ModalLoop() {
  if (loop_) loop_->exit();
}

void ModalLoop::Begin() {
  running_ = true;
  answer_.reset();
}

std::optional<int> ModalLoop::Exec(QWidget& window, int unanswered, QEventLoop::ProcessEventsFlags flags) {
  if (!answer_) {
    const QPointer<QWidget> alive(&window);
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(flags);
    // The window took this object with it, so no member may be touched from here on.
    if (!alive) return std::nullopt;
    loop_ = nullptr;
  }
  running_ = false;
  // No answer is stored when the application's quit ended the loop.
  return answer_.value_or(unanswered);
}

std::optional<int> ModalLoop::ShowAndExec(QWidget& window, int unanswered, QEventLoop::ProcessEventsFlags flags) {
  Begin();
  window.show();
  window.raise();
  window.activateWindow();
  const std::optional<int> answer = Exec(window, unanswered, flags);
  if (answer) window.hide();
  return answer;
}

std::optional<int> ModalLoop::ShowAndExecWatching(QWidget& window, int unanswered, QWidget* focus) {
  QCoreApplication::instance()->installEventFilter(&window);
  window.show();
  window.activateWindow();
  window.raise();
  if (focus) focus->setFocus();
  // Begun after the showing, so a Finish called by the show or focus events is ignored;
  // ShowAndExec would accept it.
  Begin();
  const std::optional<int> answer = Exec(window, unanswered);
  // Qt drops a destroyed object from the filter list itself.
  if (!answer) return std::nullopt;
  QCoreApplication::instance()->removeEventFilter(&window);
  window.hide();
  return answer;
}

void ModalLoop::Finish(int result) {
  if (!running_) return;
  answer_ = result;
  if (loop_) loop_->exit();
}

}  // namespace q905
