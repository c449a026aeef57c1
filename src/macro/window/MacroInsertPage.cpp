/*
 * Lays the insert page over the macro manager's skin and hands its work to the window's editing_
 * object. Build loads both skins and fills the menu. A menu entry calls Show, which opens the
 * insert page in editing_, hides the manager's own entries and puts this page's surfaces and edits
 * in front. Clicks on either skin arrive in OnItem and are looked up by item name in one handler
 * table. Finish reports the outcome to editing_ and then calls Close, which gives the panel back
 * to the manager. Show does nothing until Build has succeeded.
 */
#include "macro/window/MacroInsertPage.h"

#include "macro/RecordSettings.h"
#include "macro/window/MacroManagerItems.h"
#include "macro/window/MacroWindow.h"
#include "skin/CaptionLook.h"
#include "skin/SkinItems.h"
#include "skin/widget/WidgetSkin.h"
#include "text/Texts.h"

#include <QCursor>

namespace q905 {

namespace {

// Indexed by the insert mode, 0 to 3. Build passes the same index on to Show, so the order must
// follow the mode numbers.
constexpr TextId InsertModeTexts[] = {TextId::StartRecordBefore, TextId::StartRecordAfter, TextId::InsertDelayBefore,
                                      TextId::InsertDelayAfter};
// Where the page and its delay part lie on the manager's skin.
constexpr int InsertLeft = 724, InsertTop = 160, InsertDelayTop = 210;

namespace manager = skin_items::macro_manager;
namespace insert = skin_items::macro_insert;
namespace insert_delay = skin_items::macro_insert_delay;

// An item of a skin laid at (left, top) on the window, as a window rectangle.
QRect ItemRect(q905::Skin* skin, const QString& name, int left, int top) {
  // Without a skin, or when the skin lacks the item, the result is an empty rectangle.
  SkinItem* item = skin ? skin->FindItem(name) : nullptr;
  if (!item) return {};
  // The skin gives edges relative to itself, QRect wants a corner and a size. An item from left 10
  // to right 60 on a page at 724 starts at 734 and is 50 wide.
  const IntRect& r = item->MainPart.rect;
  return {left + r.left, top + r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

// The edits and the menu have the window as their Qt parent but belong to this page. Deleting them
// here also takes them off the parent's child list, so the window does not delete them again. The
// handlers are registered once, by name, and so work for any skins Build loads later.
MacroInsertPage::MacroInsertPage(MacroWindow& window)
    : window_(window),
      surface_(std::make_unique<SkinSurface>(&window)),
      delaySurface_(std::make_unique<SkinSurface>(&window)),
      menu_(std::make_unique<QMenu>(&window)),
      fixedEdit_(window.NewEntry(4)),
      delayEdit_(window.NewEntry(4)) {
  delayEdit_->setText(QString::number(InsertedDelayMs));
  // textEdited comes from typing only, so the setText inside ClampEdit does not call this again.
  // The clamp runs first so that the header receives the corrected number.
  QObject::connect(fixedEdit_.get(), &QLineEdit::textEdited, &window, [this] {
    window_.ClampEdit(fixedEdit_.get(), 1, MaxFixedDelayMs);
    window_.editing_.InsertSettings().fixedDelay.Set(fixedEdit_->text().toInt());
  });
  // This number is only kept within 1 to 1000 here. Finish reads it from the edit when the page is
  // closed with Ok.
  QObject::connect(delayEdit_.get(), &QLineEdit::textEdited, &window,
                   [this] { window_.ClampEdit(delayEdit_.get(), 1, 1000); });
  surface_->hide();
  delaySurface_->hide();

  MacroWindow& w = window_;
  handlers_.insert(insert::Ok, [this](SkinItem&) { Finish(true); });
  for (const QString& name : {QString(insert::Cancel), QString(manager::Exit)})
    handlers_.insert(name, [this](SkinItem&) { Finish(false); });
  handlers_.insert(insert::ButtonStartRecord, [&w](SkinItem&) {
    w.editing_.InsertToggleRecording();
    w.eventList_->setFocus();
  });
  for (const QString& name : MacroDelayRadios + QStringList{insert::ButtonDelayOnOff})
    handlers_.insert(name, [this](SkinItem& item) {
      MacroHeader& h = window_.editing_.InsertSettings();
      // DelayChoiceOf is dereferenced unchecked, so each name registered in this loop must be one
      // it knows, the insert skin's box included. The checks are then redrawn from the resulting
      // flags, which have the last word over what the click did to the item.
      h.recordFlags = DelayFlagsAfterClick(h.recordFlags, *DelayChoiceOf(item.Name), item.Checked);
      ShowDelayChecks(*skin_, h.recordFlags);
    });
}

MacroInsertPage::~MacroInsertPage() {
  // The skins draw on the surfaces: they go first.
  skin_.reset();
  delaySkin_.reset();
}

// May be called again: the menu is emptied first and the skins are replaced. The surfaces stay
// hidden until Show.
bool MacroInsertPage::Build(const QString& folder) {
  menu_->clear();
  for (int mode = 0; mode < 4; ++mode) {
    QAction* a = menu_->addAction(GetText(InsertModeTexts[mode]));
    a->setData(mode);
    QObject::connect(a, &QAction::triggered, &window_, [this, mode] { Show(mode); });
  }
  const auto handler = [this](q905::Skin&, SkinItem* item) { OnItem(item); };
  skin_ = CreateWidgetSkin(folder, QStringLiteral("skin_macro_insert.ini"), &window_, surface_.get(), handler,
                           InsertLeft, InsertTop);
  delaySkin_ = CreateWidgetSkin(folder, QStringLiteral("skin_macro_insert_delay.ini"), &window_, delaySurface_.get(),
                                handler, InsertLeft, InsertDelayTop);
  surface_->hide();
  delaySurface_->hide();
  // Both skins or neither: if one fails the other is dropped too, so skin_ alone tells the other
  // methods whether the page exists.
  if (!skin_ || !delaySkin_) {
    skin_.reset();
    delaySkin_.reset();
    return false;
  }
  q905::Skin& s = *skin_;
  AlignLabelsBesideBoxes(s);
  DressButtonCaptions(s, {insert::Ok, insert::Cancel, insert::ButtonStartRecord, insert::InsertModeSelect});
  s.SetItemCaption(insert::Ok, GetText(TextId::SaveButton));
  s.SetItemCaption(insert::Cancel, GetText(TextId::CancelButton));
  s.MakeCheckItem(insert::ButtonStartRecord, -1, false);
  s.SetItemCaption(insert::ButtonStartRecord, GetText(TextId::StartRecord));
  s.MakeCheckGroup(MacroDelayRadios, 2);
  s.MakeCheckItem(insert::ButtonDelayOnOff, -1, false);
  s.SetItemCaption(insert::CaptionDelayOn, GetText(TextId::RecordDelay));
  s.SetItemCaption(insert::CaptionDelayOff, GetText(TextId::WithoutDelay));
  s.SetItemCaption(insert::CaptionDelayFixed, GetText(TextId::Delay));
  // The entry items get no caption because Show lays line edits over them.
  s.SetItemCaption(insert::EditFixedDelay, QString());
  delaySkin_->SetItemCaption(insert_delay::CaptionDelayFixed, GetText(TextId::InsertDelay));
  delaySkin_->SetItemCaption(insert_delay::EditFixedDelay, QString());
  return true;
}

// exec blocks until the menu closes, and a chosen entry has run Show by then. If the insert page
// is still not open, the menu was dismissed or Show declined, and the insert button's check is
// taken back.
void MacroInsertPage::ChooseMode() {
  menu_->exec(QCursor::pos());
  if (!window_.editing_.InsertPageOpen()) {
    window_.skin_->SetItemChecked(manager::MacroItemInsert, false);
    window_.skin_->Flush(true);
  }
}

// Needs both skins and a selected macro, otherwise nothing changes.
void MacroInsertPage::Show(int mode) {
  MacroWindow& w = window_;
  if (!skin_ || !delaySkin_ || !w.editing_.MacroSelected()) return;
  // Comes before the reads of InsertModeChosen and InsertSettings below, which ask editing_ about
  // the page being opened.
  w.editing_.OpenInsertPage(mode);
  const bool delay = mode == InsertDelayBefore || mode == InsertDelayAfter;
  w.EnableControls(false);
  w.skin_->SetItemChecked(manager::MacroItemInsert, true);
  w.skin_->SetItemsEnabled(MacroRecordButtons, false);
  w.Caption(manager::CaptionInsertOption, TextId::Insert);
  q905::Skin& s = *skin_;
  s.SetItemCaption(insert::InsertModeSelect, GetText(InsertModeTexts[w.editing_.InsertModeChosen()]));
  // A delay can be confirmed at once. The recording modes begin with Ok disabled, and
  // RecordingChanged enables it when a recording stops.
  s.SetItemEnabled(insert::Ok, delay);
  s.SetItemEnabled(insert::ButtonStartRecord, !delay);
  const MacroHeader& h = w.editing_.InsertSettings();
  ShowDelayChecks(s, h.recordFlags);
  surface_->show();
  surface_->raise();
  s.Flush(true);
  // The page's edits look like the main page's delay edit, which sits on its item.
  for (QLineEdit* edit : {fixedEdit_.get(), delayEdit_.get()}) {
    edit->setPalette(w.fixedDelayEdit_->palette());
    edit->setFont(w.fixedDelayEdit_->font());
  }
  // The entry accepts 1 and up, so a stored 0 is shown as 1. The header itself changes only when
  // the user types.
  fixedEdit_->setText(QString::number(std::max(1, h.fixedDelay.Get())));
  fixedEdit_->setGeometry(ItemRect(skin_.get(), insert::EditFixedDelay, InsertLeft, InsertTop));
  fixedEdit_->setVisible(!delay);
  // Raised after the surface, which would otherwise cover it. The delay surface and its edit
  // follow the same order below.
  fixedEdit_->raise();
  if (delay) {
    delaySurface_->show();
    delaySurface_->raise();
    delaySkin_->Flush(true);
    delayEdit_->setGeometry(ItemRect(delaySkin_.get(), insert_delay::EditFixedDelay, InsertLeft, InsertDelayTop));
    delayEdit_->show();
    delayEdit_->raise();
  }
  // Close puts these two back on their items with Place.
  w.repeatEdit_->hide();
  w.fixedDelayEdit_->hide();
  w.skin_->Flush(true);
}

// Undoes Show, and needs the manager's skin still loaded. The working record is shown last, after
// the entries are back in place and the controls enabled.
void MacroInsertPage::Close() {
  MacroWindow& w = window_;
  surface_->hide();
  delaySurface_->hide();
  fixedEdit_->hide();
  delayEdit_->hide();
  w.Caption(manager::CaptionInsertOption, TextId::PlaybackOption);
  w.skin_->SetItemChecked(manager::MacroItemInsert, false);
  w.Place(manager::EditTimes, w.repeatEdit_);
  w.Place(manager::EditFixedDelay, w.fixedDelayEdit_);
  w.EnableControls(true);
  w.ShowWorkingRecord();
  w.eventList_->setFocus();
}

// One button both starts and stops, so its caption names what the next click does. Ok is locked
// for as long as a recording runs.
void MacroInsertPage::RecordingChanged(bool on) {
  if (!skin_) return;
  skin_->SetItemChecked(insert::ButtonStartRecord, on);
  skin_->SetItemCaption(insert::ButtonStartRecord, GetText(on ? TextId::StopRecord : TextId::StartRecord));
  skin_->SetItemEnabled(insert::Ok, !on);
  skin_->Flush(true);
}

void MacroInsertPage::OnItem(SkinItem* item) {
  // The delay handlers dereference skin_, so nothing is dispatched without it. Names that are not
  // in the table are ignored.
  if (!item || !skin_) return;
  const auto found = handlers_.constFind(item->Name);
  if (found != handlers_.constEnd()) (*found)(*item);
}

// The delay text is passed on in the recording modes as well. The page closes whichever way it was
// ended.
void MacroInsertPage::Finish(bool ok) {
  if (ok)
    window_.editing_.InsertOk(delayEdit_->text());
  else
    window_.editing_.InsertCancel();
  Close();
}

}  // namespace q905
