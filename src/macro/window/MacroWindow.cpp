/*
 * Runs the macro dialog as a modal call that edits a copy of the caller's record. OpenMacroWindow
 * copies the record into the store's working record, makes the page for the mode, loads the skin
 * and blocks in the modal loop; only an Ok result copies the working record back. Meanwhile skin
 * clicks arrive in OnItem, which handles the closing items itself and gives the rest to the page,
 * and keys arrive through OnHookKey. The entries and lists are made once and shared by all modes,
 * so each page places the ones it needs and the end of the call hides them again.
 */
#include "macro/window/MacroWindow.h"

#include "macro/AssignmentDialogs.h"
#include "macro/DescribeAssignment.h"
#include "macro/MacroEditing.h"
#include "macro/MacroRecord.h"
#include "macro/RecordSettings.h"
#include "skin/CaptionLook.h"
#include "skin/SkinItems.h"
#include "skin/widget/SkinnedModal.h"
#include "text/Texts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace q905 {

namespace {

constexpr int ResultOk = 1;
constexpr int ResultNo = 2;

// Indexed by the mode, 0 to 4.
constexpr TextId TitleTexts[] = {TextId::ComboKey, TextId::MouseClick, TextId::KeyboardKeys, TextId::MenuMacroManager,
                                 TextId::MenuSelectMacro};

// Every mode's skin has these; the manager's names them all.
namespace shell = skin_items::macro_manager;
namespace shortcut = skin_items::shortcut;
namespace fire = skin_items::fire_button;
namespace select = skin_items::select_macro;

}  // namespace

// The callbacks given to editing_ use controls that are only created in the body below, so they
// must not be called before construction is over. The controls are children of the window, and Qt
// deletes them with it.
MacroWindow::MacroWindow(MacroStore& store, MacroWindowHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint),
      store_(store),
      hooks_(std::move(hooks)),
      editing_(store, MacroEditingHooks{[this](bool on) { SetKeyboardHook(on); },
                                        {},
                                        [this] { return repeatEdit_->text(); },
                                        [this](bool on, bool full) { RecordingChanged(on, full); },
                                        [this](bool on) { EnableControls(on); }}),
      surface_(new SkinSurface(this)) {
  setWindowModality(Qt::ApplicationModal);
  // Closing this dialog must not end the application, even when no other window is visible.
  setAttribute(Qt::WA_QuitOnClose, false);

  macroModel_ = new MacroNameModel(store_, this);
  eventModel_ = new EventRowModel(editing_.Rows(), this);
  macroList_ = new QListView(this);
  macroList_->setModel(macroModel_);
  macroDelegate_ = new MacroNameDelegate(16, macroList_);
  macroList_->setItemDelegate(macroDelegate_);
  macroList_->setUniformItemSizes(true);
  macroList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  eventList_ = new QListView(this);
  eventList_->setModel(eventModel_);
  eventDelegate_ = new EventRowDelegate(editing_.Rows(), eventList_);
  eventList_->setItemDelegate(eventDelegate_);
  eventList_->setUniformItemSizes(true);
  eventList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  eventList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  eventList_->setContextMenuPolicy(Qt::CustomContextMenu);
  for (QListView* list : {macroList_, eventList_}) {
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->hide();
  }

  // NewEntry makes entries for digits. The name, delay and key entries hold other text too, so
  // their validator is taken off.
  nameEdit_ = NewEntry(MacroNameMaxChars);
  nameEdit_->setValidator(nullptr);
  nameEdit_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  delayEdit_ = NewEntry(16);
  delayEdit_->setValidator(nullptr);
  delayEdit_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  repeatEdit_ = NewEntry(3);
  fixedDelayEdit_ = NewEntry(4);
  speedEdit_ = NewEntry(3);
  keyEdit_ = NewEntry(32);
  keyEdit_->setValidator(nullptr);
  // The user cannot type here: OnHookKey and the pages write the key's name.
  keyEdit_->setReadOnly(true);

  choice_ = new QMenu(this);
  eventMenu_ = new QMenu(this);

  connect(macroList_, &QListView::clicked, this, [this](const QModelIndex& index) {
    // The selected row has to be noted before the load below can change it.
    previousRow_ = store_.Selected();
    store_.LoadSelectedMacro(index.row());
  });
  // Loads the row and begins renaming it. previousRow_ is left as it is.
  connect(macroList_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    store_.LoadSelectedMacro(index.row());
    StartNaming();
  });
  connect(nameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    QPalette palette = nameEdit_->palette();
    palette.setColor(QPalette::Text, NameColour(text));
    nameEdit_->setPalette(palette);
  });
  connect(repeatEdit_, &QLineEdit::textEdited, this, [this] {
    // The repeat entry serves several modes, and the manager has its own range, so the range is
    // looked up at each edit.
    const EntryRange range = RepeatRange(mode_ == DialogMacroManagement);
    ClampEdit(repeatEdit_, range.minimum, range.maximum);
  });
  connect(speedEdit_, &QLineEdit::textEdited, this, [this] { ClampEdit(speedEdit_, 1, 255); });
  connect(fixedDelayEdit_, &QLineEdit::textEdited, this, [this] {
    const EntryRange range = FixedDelayRange(mode_ == DialogMacroManagement);
    ClampEdit(fixedDelayEdit_, range.minimum, range.maximum);
    // Read back after the clamp, so the header gets the corrected number and not the typed one.
    store_.Working().header.fixedDelay.Set(fixedDelayEdit_->text().toInt());
  });
  connect(eventList_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { OpenEventMenu(eventList_->viewport()->mapToGlobal(at)); });
  // Copies the view's selection into the rows. Changing the rows can call their changed callback,
  // which would write the selection back into the view in the middle of the loop; syncing_ stops
  // that echo.
  connect(eventList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (syncing_) return;
    syncing_ = true;
    MacroEventRows& rows = editing_.Rows();
    for (int row = 0; row < rows.Count(); ++row)
      rows.SetSelected(row, eventList_->selectionModel()->isRowSelected(row, {}));
    syncing_ = false;
    UpdateEventButtons();
  });
  connect(eventList_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (syncing_) return;
    syncing_ = true;
    // The rows use -1 for no current row.
    editing_.Rows().SetCurrent(current.isValid() ? current.row() : -1);
    syncing_ = false;
  });
  // The other direction, from the rows to the view, skipped when the view caused the change.
  editing_.Rows().changed = [this] {
    if (!syncing_) SyncEventSelection();
  };
  for (QObject* edit : {static_cast<QObject*>(nameEdit_), static_cast<QObject*>(delayEdit_)})
    edit->installEventFilter(this);
  // Other programs' keystrokes are never taken: the hook goes with the focus.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (open_) editing_.ApplicationActive(state == Qt::ApplicationActive);
  });
}

// The store and the callback must not keep a pointer to a window that is gone. The page refers to
// the window and its skin, so it goes before the skin.
MacroWindow::~MacroWindow() {
  store_.SetView(nullptr);
  editing_.Rows().changed = nullptr;
  page_.reset();
  skin_.reset();
}

// Makes a hidden, centred entry that takes digits only and may be empty. It is a child of the
// window; the insert page also holds its two in unique_ptrs and deletes them earlier.
QLineEdit* MacroWindow::NewEntry(int maxLength) {
  auto* edit = new QLineEdit(this);
  edit->setFrame(false);
  edit->setMaxLength(maxLength);
  edit->setAlignment(Qt::AlignCenter);
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->hide();
  return edit;
}

// The hook has the first say. If there is none or it declines, the control goes on the item's
// rectangle; an item the skin lacks leaves the control as it was, which for a fresh entry means
// hidden.
void MacroWindow::Place(const QString& item, QWidget* control, bool focus) {
  if (hooks_.placeOnItem && hooks_.placeOnItem(skin_.get(), item, control, focus, KeepColour, KeepColour)) return;
  // Without the shell: the item's rectangle in the window.
  if (!PlaceOnSkinItem(skin_.get(), item, *control)) return;
  control->raise();
  if (focus) control->setFocus();
}

void MacroWindow::Caption(const QString& item, TextId text) { skin_->SetItemCaption(item, GetText(text)); }

void MacroWindow::ClampEdit(QLineEdit* edit, int minimum, int maximum) {
  const QString text = QString::number(ClampEntry(edit->text(), minimum, maximum));
  // Set only when the text differs, because setText moves the cursor to the end. The comparison is
  // by text and not by value, so a leading zero is rewritten too.
  if (edit->text() != text) edit->setText(text);
}

// Returns ResultNo without touching the record when the window is already open or the mode is
// outside 0 to 4. It does the same after a failed skin load or a cancel.
int MacroWindow::OpenMacroWindow(const QString& skinFile, int mode, MacroRecord& record) {
  if (open_ || mode < 0 || mode > 4) return ResultNo;
  // Copied to a local so that it can still be called on the early return after the modal loop,
  // which uses no members.
  const auto markDialogOpen = hooks_.markDialogOpen;
  if (markDialogOpen) markDialogOpen(true);
  open_ = true;
  store_.Working() = record;
  mode_ = mode;
  building_ = true;
  keyWord_ = 0;
  editedRow_ = -1;
  // The page has to exist before BuildChoiceList, which asks it for the entries.
  page_ = MakeMacroPage(mode, *this);
  BuildChoiceList();

  const QString folder = SkinsFolderOr(hooks_.skinsFolder);
  int result = ResultNo;
  if (ReloadWindowSkin(skin_, *this, surface_, folder, skinFile, [this](SkinItem* item) { OnItem(item); })) {
    if (hooks_.hideEditControls) hooks_.hideEditControls(this);
    for (QWidget* w : {static_cast<QWidget*>(macroList_), static_cast<QWidget*>(eventList_)}) w->hide();
    editing_.Rows().Clear();
    AlignLabelsBesideBoxes(*skin_);
    DressTitleCaption(*skin_, shell::CaptionTitle);
    DressButtonCaptions(*skin_, {shell::Ok, shell::Cancel, shell::ButtonStartRecord, fire::Btn, select::MacroSelect,
                                 shell::MacroSelect});
    DressKeyCapCaption(*skin_, shortcut::None, 12);
    Caption(shell::Ok, mode == DialogMacroManagement ? TextId::SaveButton : TextId::OkButton);
    Caption(shell::Cancel, TextId::CancelButton);
    page_->Build(folder);
    Caption(shell::CaptionTitle, TitleTexts[mode]);
    setWindowTitle(GetText(TitleTexts[mode]));
    // The keyboard hook stays off while the window is being built. The key capturing modes switch
    // it on just before the window is shown.
    editing_.SetHooks(false);
    bool shown = true;
    if (mode >= DialogMacroManagement) {
      // A key that never held a macro brings no playback settings: it gets
      // the defaults, so what is saved or exported can be read back.
      MacroRecord& working = store_.Working();
      if (!MacroRecordRangeProblem(working).isEmpty()) {
        // Only the name and the image are carried over into the defaults.
        MacroRecord defaults = MakeDefaultMacroRecord();
        defaults.CopyNameFrom(working);
        defaults.image = working.image;
        working = defaults;
      }
      store_.SetView(this);
      store_.LoadMacroStore(true);
      macroModel_->Reload();
      // Built a second time because the names come from the store, which has only now been loaded.
      BuildChoiceList();
      // There is nothing to select from an empty store, so the window is not shown and the call
      // ends with ResultNo.
      if (mode == DialogMacroSelect && store_.Count() == 0) {
        shown = false;
      } else {
        // An unknown name gives -1 and empty captions, and the load is still called with that row.
        // Both caption names are set so that the same lines serve the selection page and the
        // manager.
        const int row = store_.FindMacroByName(store_.Working().Name());
        const QString name = row >= 0 ? store_.RowText(row) : QString();
        skin_->SetItemCaption(select::MacroSelect, name);
        skin_->SetItemCaption(shell::MacroSelect, name);
        nameEdit_->setText(name);
        store_.LoadSelectedMacro(row);
        UpdateNewButtons();
      }
    }
    if (shown) {
      building_ = false;
      // The file and copy buttons waited for the building to end.
      UpdateNewButtons();
      ShowWorkingRecord();
      if (mode == DialogKeyCombination || mode == DialogKeyboardFire) editing_.SetHooks(true);
      PlaceSkinnedWindow(*this, *skin_, hooks_.mainWindowRect ? hooks_.mainWindowRect() : QRect());
      if (mode >= DialogMacroManagement) UpdateEventButtons();
      skin_->Flush(true);

      const bool capturesKey = mode == DialogKeyCombination || mode == DialogKeyboardFire;
      const std::optional<int> answer = modal_.ShowAndExecWatching(*this, ResultNo, capturesKey ? keyEdit_ : nullptr);
      // Without an answer the call ends here and skips the cleanup below, touching nothing but
      // locals.
      if (!answer) {
        if (markDialogOpen) markDialogOpen(false);
        return ResultNo;
      }
      result = *answer;
      // The one place where the caller's record is changed.
      if (result == ResultOk) record = store_.Working();
    }
  }
  // Reached after the loop, but also when the skin did not load or there was nothing to select.
  // The hook is therefore switched off here as well, although Finish has done it for a closed
  // dialog.
  editing_.SetHooks(false);
  editing_.Recorder().SetRecordingFlag(false);
  store_.SetView(nullptr);
  // The next opening may be for another mode, so no control may stay visible from this one. The
  // surface is the exception.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != surface_) w->hide();
  // The page's own skins and controls go with it.
  page_.reset();
  skin_.reset();
  open_ = false;
  building_ = false;
  if (markDialogOpen) markDialogOpen(false);
  return result;
}

// Does nothing unless the loop runs, so a second call is harmless. A recording is stopped before
// the hook goes, and ending the loop returns control to OpenMacroWindow, which cleans up.
void MacroWindow::Finish(int result) {
  if (!modal_.Running()) return;
  if (editing_.Recording()) editing_.SetRecording(false, false);
  editing_.SetHooks(false);
  modal_.Finish(result);
}

// An open delay entry is closed first, then the page is told, and only then does the loop end,
// while page and skin still exist.
void MacroWindow::Cancel() {
  if (!modal_.Running()) return;
  if (editedRow_ >= 0) FinishDelayEdit(true);
  if (page_) page_->Cancelling();
  Finish(ResultNo);
}

// A hide made by the program itself is not spontaneous and does not end the dialog.
void MacroWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Closed by the window system: the same as "Cancel".
  if (modal_.Running() && event->spontaneous()) Finish(ResultNo);
}

void MacroWindow::SetKeyboardHook(bool on) {
  if (hooks_.keyboardHook) hooks_.keyboardHook(on);
  // Keys the desktop would take (Alt+Tab, Super, Print) come to the window
  // while it records or captures a key.
  if (on && isVisible()) {
    grabKeyboard();
    // The grab's focus change must not make the skin take the window for a
    // background one, which would ignore the click on the stop button.
    if (!isActiveWindow()) QApplication::setActiveWindow(this);
  } else {
    releaseKeyboard();
  }
}

bool MacroWindow::OnHookKey(const RecordedKey& key) {
  if (!open_) return false;
  HookSituation situation;
  // Any one of the three counts as active. The window can hold the keyboard grab without being
  // reported as the active window.
  situation.windowActive = isActiveWindow() || QApplication::activeWindow() == this || keyboardGrabber() == this;
  situation.keyCapture = keyEdit_->isVisible() && (keyEdit_->hasFocus() || focusWidget() == keyEdit_);
  const HookOutcome outcome = editing_.OnHookKey(key, situation);
  if (outcome.pressDropped) ShowRecordStatus(kPressLeftOut);
  // A captured key without a name empties the field and sets keyWord_ to 0, so the two stay in
  // step for the page's Ok.
  if (outcome.captured) {
    keyEdit_->setText(outcome.captureName);
    keyWord_ = outcome.captureName.isEmpty() ? 0 : outcome.captureWord;
  }
  // Tells the caller whether the key is to be kept from going further.
  return outcome.swallow;
}

// Refills the menu from the current page, which may add nothing. Each action keeps its tag by
// value, and clearing the menu removes the old actions along with their connections.
void MacroWindow::BuildChoiceList() {
  choice_->clear();
  if (!page_) return;
  page_->FillChoices([this](const QString& caption, int tag) {
    QAction* action = choice_->addAction(caption);
    action->setData(tag);
    connect(action, &QAction::triggered, this, [this, tag] { Choose(tag); });
  });
}

void MacroWindow::FillMacroChoices(const MacroPage::AddChoice& add) {
  for (int slot = 0; slot < store_.Count(); ++slot) {
    QString caption = store_.Slot(slot).Name();
    // A single & in a menu caption marks a shortcut letter and is not shown, so "A&B" has to go in
    // as "A&&B". A name that is only a dash gets a trailing &, so its caption is not a bare dash.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (caption == QStringLiteral("-")) caption = QStringLiteral("-&");
    add(caption, slot);
  }
}

void MacroWindow::Choose(int tag) {
  if (skin_ && page_) page_->Choose(tag);
}

void MacroWindow::ChooseMacro(int slot) {
  // A slot outside the store is ignored and the current macro stays loaded.
  if (slot < 0 || slot >= store_.Count()) return;
  const QString name = store_.Slot(slot).Name();
  skin_->SetItemCaption(select::MacroSelect, name);
  skin_->SetItemCaption(shell::MacroSelect, name);
  // Setting the text in code does not send textEdited, so the name's colour is not worked out
  // again here.
  nameEdit_->setText(name);
  store_.LoadSelectedMacro(slot);
}

// Without a hook the menu opens at the pointer, not at the item.
void MacroWindow::PopupChoices(SkinItem& item) {
  if (hooks_.popupAtItem)
    hooks_.popupAtItem(choice_, skin_.get(), &item);
  else
    choice_->exec(QCursor::pos());
}

void MacroWindow::ShowWorkingRecord() {
  if (page_) page_->Show();
  if (skin_) skin_->Flush(true);
}

void MacroWindow::OnItem(SkinItem* item) {
  if (!item || !skin_ || !page_) return;
  // An open delay entry is finished before the item acts, so that Ok does not build the record
  // with an edit still pending.
  if (editedRow_ >= 0) FinishDelayEdit(false);
  if (item->Name == shell::Ok) {
    // The window closes even if the page could not build its record. The result is then ResultNo
    // and the caller's record stays as it was.
    Finish(page_->Ok() ? ResultOk : ResultNo);
  } else if (item->Name == shell::Cancel || item->Name == shell::Exit) {
    Finish(ResultNo);
  } else {
    page_->OnItem(*item);
  }
}

}  // namespace q905
