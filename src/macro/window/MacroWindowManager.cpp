// The macro manager page (mode 3) of MacroWindow, with its insert page, and
// the parts it shares with macro selection (mode 4).
#include "macro/window/MacroWindow.h"

#include "macro/RecordSettings.h"
#include "macro/window/MacroInsertPage.h"
#include "macro/window/MacroManagerItems.h"
#include "skin/CaptionLook.h"
#include "skin/SkinItems.h"
#include "sys/Trace.h"
#include "text/Texts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>

#include <optional>

namespace q905 {

namespace {

constexpr uint32_t Fuchsia = 0xFF00FF;

namespace manager = skin_items::macro_manager;
namespace select = skin_items::select_macro;

struct ItemText {
  QLatin1StringView item;
  TextId text;
};
constexpr ItemText ManagerCaptions[] = {
    {manager::CaptionMacroSelect, TextId::MacroSelect},
    {manager::CaptionMacroName, TextId::AssignMacroTitle},
    {manager::CaptionInsertOption, TextId::PlaybackOption},
    {manager::CaptionDelayTime, TextId::DelayTime},
    {manager::CaptionRecordMode, TextId::RecordMode},
    {manager::CaptionMacroData, TextId::KeyCombination},
    {manager::CaptionEditTimes, TextId::Repeat},
    {manager::CaptionButtonLoopTimesUntilPress, TextId::RepeatUntilKeyPress},
    {manager::CaptionButtonLoopTimesUntilRelease, TextId::RepeatUntilKeyRelease},
    {manager::CaptionDelayOn, TextId::RecordDelay},
    {manager::CaptionDelayOff, TextId::WithoutDelay},
    {manager::CaptionDelayFixed, TextId::Delay},
    {manager::CaptionRecordBefore, TextId::StartRecordBefore},
    {manager::CaptionRecordAfter, TextId::StartRecordAfter},
    {manager::CaptionKeySeqExNo, TextId::ColumnNumber},
    {manager::CaptionKeySeqExDevice, TextId::ColumnDevice},
    {manager::CaptionKeySeqExAction, TextId::ColumnAction},
    {manager::CaptionKeySeqExKey, TextId::ColumnKey},
};

const QStringList LoopRadios = {manager::ButtonLoopTimes, manager::ButtonLoopTimesUntilPress,
                                manager::ButtonLoopTimesUntilRelease};
const QStringList RecordRadios = {manager::RecordAfter, manager::RecordBefore};

// Takes the colour with red in the lowest byte. 0xFF0000 therefore gives QColor(0, 0, 255), which
// is blue.
QColor ColourOf(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

}  // namespace

// The macro store's list, the selected macro's events and its record and
// playback settings, with the insert page beside the events.
class MacroManagerPage : public MacroPage {
 public:
  explicit MacroManagerPage(MacroWindow& window) : MacroPage(window) {
    MacroWindow& w = window_;
    On(manager::ButtonNew, [&w](SkinItem&) { w.NewMacro(); });
    On(manager::ButtonDelete, [&w](SkinItem&) { w.DeleteMacro(); });
    On(manager::ButtonCopy, [&w](SkinItem&) { w.CopyMacro(); });
    On(manager::ButtonExportMacro, [&w](SkinItem&) { w.ExportMacro(); });
    On(manager::ButtonImportMacro, [&w](SkinItem&) { w.ImportMacro(); });
    for (const QString& name : MacroRecordButtons) On(name, [&w](SkinItem&) { w.StartRecording(); });
    for (const QString& name : MacroDelayRadios + QStringList{manager::ButtonDelayOnOff})
      On(name, [&w](SkinItem& item) {
        MacroHeader& h = w.store_.Working().header;
        h.recordFlags = DelayFlagsAfterClick(h.recordFlags, *DelayChoiceOf(item.Name), item.Checked);
        ShowDelayChecks(*w.skin_, h.recordFlags);
      });
    for (const QString& name : RecordRadios)
      On(name, [&w](SkinItem&) {
        MacroHeader& h = w.store_.Working().header;
        h.recordFlags = RecordFlagsWithAfter(h.recordFlags, w.skin_->IsItemChecked(manager::RecordAfter));
      });
    for (int loop = 0; loop < LoopRadios.size(); ++loop)
      On(LoopRadios[loop], [&w, loop](SkinItem&) { ChooseRepeatMode(w.store_.Working().header, loop); });
    On(manager::MacroSelect, [&w](SkinItem& item) { w.PopupChoices(item); });
    On(manager::InsertDelay, [&w](SkinItem&) { w.EditDelayInPlace(w.editing_.InsertDelayBeforeRow()); });
    On(manager::MacroItemDelete, [&w](SkinItem&) { w.editing_.DeleteSelected(); });
    On(manager::MacroItemDeleteAll, [&w](SkinItem&) {
      if (!w.hooks_.messageBox ||
          w.hooks_.messageBox(QStringLiteral("skin_message.ini"), GetText(TextId::SureDeleteMacroContent)) == 1)
        w.editing_.DeleteAll();
    });
    On(manager::MacroItemInsert, [this, &w](SkinItem& item) {
      if (!insert_) return;
      if (item.Checked && !w.editing_.InsertPageOpen()) {
        insert_->ChooseMode();
      } else if (w.editing_.InsertPageOpen()) {
        w.editing_.InsertCancel();
        insert_->Close();
      }
    });
    On(manager::MacroItemUp, [&w](SkinItem&) { w.editing_.Move(-1); });
    On(manager::MacroItemDown, [&w](SkinItem&) { w.editing_.Move(+1); });
  }

  void Build(const QString& folder) override;
  void Show() override { window_.ShowMacroSettings(); }
  bool Ok() override;
  // Every item may change what the event buttons allow.
  void OnItem(SkinItem& item) override {
    MacroPage::OnItem(item);
    window_.UpdateEventButtons();
  }
  void FillChoices(const AddChoice& add) override { window_.FillMacroChoices(add); }
  void Choose(int tag) override { window_.ChooseMacro(tag); }
  MacroInsertPage* InsertPage() const override { return insert_.get(); }
  // An open insert page keeps nothing of what it recorded.
  void Cancelling() override {
    if (!window_.editing_.InsertPageOpen()) return;
    window_.editing_.InsertCancel();
    if (insert_) insert_->Close();
  }

 private:
  std::unique_ptr<MacroInsertPage> insert_;
};

void MacroManagerPage::Build(const QString& folder) {
  MacroWindow& w = window_;
  q905::Skin& s = *w.skin_;
  w.eventMenu_->clear();
  const auto entry = [&w](TextId text, auto action) {
    QAction* a = w.eventMenu_->addAction(GetText(text));
    QObject::connect(a, &QAction::triggered, &w, action);
    return a;
  };
  entry(TextId::StartRecordBefore, [&w] {
    w.editing_.StartRecordBefore();
  })->setObjectName(QStringLiteral("StartRecordBefore"));
  entry(TextId::StartRecordAfter, [&w] {
    w.editing_.StartRecordAfter();
  })->setObjectName(QStringLiteral("StartRecordAfter"));
  entry(TextId::InsertDelayBefore, [&w] {
    w.EditDelayInPlace(w.editing_.InsertDelayBeforeRow());
  })->setObjectName(QStringLiteral("InsertDelay"));
  entry(TextId::InsertDelayAfter, [&w] {
    w.EditDelayInPlace(w.editing_.InsertDelayAfterRow());
  })->setObjectName(QStringLiteral("InsertDelay1"));
  entry(TextId::EditDelay, [&w] {
    w.EditDelayInPlace(w.editing_.Rows().Current());
  })->setObjectName(QStringLiteral("EditDelay"));
  entry(TextId::DeleteEvent, [&w] { w.editing_.DeleteSelected(); })->setObjectName(QStringLiteral("Delete"));

  s.MakeCheckItem(manager::ButtonStartRecord, -1, false);
  w.Caption(manager::ButtonStartRecord, TextId::StartRecord);
  s.SetItemCaption(manager::MacroSelect, QString());
  s.MakeCheckGroup(LoopRadios, 1);
  s.MakeCheckGroup(MacroDelayRadios, 2);
  s.MakeCheckGroup(RecordRadios, 3);
  // The "DELAY TIME" box toggles on its own.
  s.MakeCheckItem(manager::ButtonDelayOnOff, -1, false);
  s.MakeCheckItem(manager::MacroItemInsert, -1, false);

  SkinItem* nameItem = s.FindItem(manager::EditMacroName);
  w.fixedName_ = nameItem != nullptr;
  w.nameColour_ = nameItem ? nameItem->Fonts[FontNormal].colour : 0;
  if (w.fixedName_) {
    s.SetItemCaption(manager::EditMacroName, QString());
    w.Place(manager::EditMacroName, w.nameEdit_);
  }
  w.Place(manager::EditTimes, w.repeatEdit_);
  w.Place(manager::EditFixedDelay, w.fixedDelayEdit_);
  for (QLatin1StringView item : {manager::EditTimes, manager::EditFixedDelay}) s.SetItemCaption(item, QString());

  int rowHeight = 16;
  if (SkinItem* height = s.FindItem(manager::ButtonListMacroNameItemHeight)) {
    rowHeight = std::max(8, height->MainPart.rect.bottom - height->MainPart.rect.top);
    s.SetItemVisible(manager::ButtonListMacroNameItemHeight, false);
  }
  w.macroDelegate_->SetRowHeight(rowHeight);
  w.Place(manager::ButtonListMacroName, w.macroList_);
  w.Place(manager::ButtonListKeySequenceEx, w.eventList_);

  EventColumns columns;
  int listHeight = 20;
  if (SkinItem* list = s.FindItem(manager::ButtonListKeySequenceEx)) {
    const IntRect& lr = list->MainPart.rect;
    const auto column = [&](QLatin1StringView name, int& left, int& width) {
      SkinItem* item = s.FindItem(name);
      if (!item) return;
      s.SetItemEnabled(name, false);
      left = item->MainPart.rect.left - lr.left;
      width = item->MainPart.rect.right - item->MainPart.rect.left;
      listHeight = item->MainPart.rect.bottom - item->MainPart.rect.top;
    };
    column(manager::ButtonListKeySequenceExNo, columns.numberLeft, columns.numberWidth);
    column(manager::ButtonListKeySequenceExDevice, columns.deviceLeft, columns.deviceWidth);
    column(manager::ButtonListKeySequenceExAction, columns.actionLeft, columns.actionWidth);
    column(manager::ButtonListKeySequenceExKey, columns.keyLeft, columns.keyWidth);
  }
  w.eventDelegate_->SetColumns(columns, std::clamp(listHeight, 12, 40));
  // After the column items, whose disabled look is drawn where the column heads' captions lie.
  w.CaptionManagerItems();
  s.SetItemCaption(manager::CaptionEditDelay, QStringLiteral("ms"));
  w.editing_.Rows().SetVisibleRows(std::max(1, w.eventList_->height() / std::clamp(listHeight, 12, 40)));
  insert_ = std::make_unique<MacroInsertPage>(w);
  if (!insert_->Build(folder)) s.SetItemEnabled(manager::MacroItemInsert, false);
}

bool MacroManagerPage::Ok() {
  MacroWindow& w = window_;
  const bool built = w.store_.BuildMacroImage(w.editing_.Rows().Words(), w.repeatEdit_->text());
  w.store_.NameUnnamedMacros(true);
  // Written atomically: a failed write leaves the previous file as it was.
  if (!w.store_.SaveMacroStore() && w.hooks_.messageBox)
    w.hooks_.messageBox(
        QStringLiteral("skin_message_hint.ini"),
        QStringLiteral("The macros could not be saved to %1; the previous file is kept.").arg(MacroStore::FilePath()));
  return built;
}

std::unique_ptr<MacroPage> MakeMacroManagerPage(MacroWindow& window) {
  return std::make_unique<MacroManagerPage>(window);
}

q905::Skin* MacroWindow::InsertSkin() const {
  MacroInsertPage* insert = InsertPage();
  return insert ? insert->Skin() : nullptr;
}

QMenu* MacroWindow::InsertMenu() const {
  MacroInsertPage* insert = InsertPage();
  return insert ? insert->Menu() : nullptr;
}

void MacroWindow::OpenInsertPage(int mode) {
  if (MacroInsertPage* insert = InsertPage()) insert->Show(mode);
}

void MacroWindow::CaptionManagerItems() {
  for (const ItemText& c : ManagerCaptions) Caption(c.item, c.text);
}

void MacroWindow::ShowMacroSettings() {
  editing_.ShowWorkingRecord();
  const MacroHeader& h = store_.Working().header;
  repeatEdit_->setText(QString::number(h.repeatCount));
  fixedDelayEdit_->setText(QString::number(h.fixedDelay.Get()));
  QPalette palette = nameEdit_->palette();
  palette.setColor(QPalette::Text, ColourOf(nameColour_));
  nameEdit_->setPalette(palette);
  const QString name = store_.Working().Name();
  if (fixedName_ || !nameEdit_->isVisible()) nameEdit_->setText(name);
  skin_->SetItemCaption(manager::MacroSelect, name);
  const uint8_t f = h.recordFlags;
  skin_->SetItemChecked(select::RepeatAlways, h.modeUntilPress);
  skin_->SetItemChecked(select::RepeatTimes, h.modeTimes);
  skin_->SetItemChecked(select::RepeatBreak, h.modeUntilRelease);
  ShowDelayChecks(*skin_, f);
  skin_->SetItemChecked(manager::RecordAfter, f & RecordAfter);
  skin_->SetItemChecked(manager::RecordBefore, !(f & RecordAfter));
  skin_->SetItemChecked(manager::ButtonLoopTimes, h.modeTimes);
  skin_->SetItemChecked(manager::ButtonLoopTimesUntilPress, h.modeUntilPress);
  skin_->SetItemChecked(manager::ButtonLoopTimesUntilRelease, h.modeUntilRelease);
}

void MacroWindow::StartRecording() {
  if (!editing_.Recording() && !editing_.MacroSelected()) {
    if (hooks_.messageBox)
      hooks_.messageBox(QStringLiteral("skin_message_hint.ini"), GetText(TextId::SelectMacroBeforeRecording));
    editing_.SetRecording(false, false);
    if (skin_) skin_->Flush(true);
    return;
  }
  editing_.ToggleFromMainPage();
  eventList_->setFocus();
}

void MacroWindow::ShowRecordStatus(const QString& text) {
  if (!skin_ || mode_ != DialogMacroManagement) return;
  skin_->SetItemTextColour(manager::CaptionRecordStatus, text.isEmpty() ? 0x808080 : 0x00FFFF, false);
  skin_->SetItemCaption(manager::CaptionRecordStatus, text);
  skin_->Flush(true);
}

void MacroWindow::RecordingChanged(bool on, bool full) {
  if (!skin_ || mode_ != DialogMacroManagement) return;
  if (on) ShowRecordStatus(QString());
  if (editing_.InsertPageOpen()) {
    if (MacroInsertPage* insert = InsertPage()) insert->RecordingChanged(on);
    return;
  }
  skin_->SetItemChecked(manager::ButtonStartRecord, on);
  Caption(manager::ButtonStartRecord, on ? TextId::StopRecord : TextId::StartRecord);
  skin_->SetItemChecked(manager::ButtonRecordStart, on);
  skin_->SetItemEnabled(manager::ButtonRecordStart, !on);
  skin_->SetItemEnabled(manager::ButtonRecordStop, on);
  if (!full) {
    const bool selected = editing_.MacroSelected();
    skin_->SetItemEnabled(manager::ButtonStartRecord, on || selected);
    skin_->SetItemEnabled(manager::ButtonRecordStart, !on && selected);
    skin_->SetItemEnabled(manager::ButtonRecordStop, on);
  }
  skin_->Flush(true);
}

void MacroWindow::EnableControls(bool on) {
  if (!skin_ || mode_ < DialogMacroManagement) return;
  // While the insert page is open the main page stays off.
  on = on && !editing_.InsertPageOpen();
  for (QWidget* w :
       {static_cast<QWidget*>(macroList_), static_cast<QWidget*>(eventList_), static_cast<QWidget*>(repeatEdit_),
        static_cast<QWidget*>(fixedDelayEdit_), static_cast<QWidget*>(nameEdit_)})
    w->setEnabled(on);
  QStringList items = {manager::ButtonDelayOnOff, select::RepeatAlways, manager::MacroSelect, manager::Ok};
  items << MacroDelayRadios << RecordRadios << LoopRadios;
  skin_->SetItemsEnabled(items, on);
  for (const char* item : {"BUTTON_New", "BUTTON_Delete", "BUTTON_Copy", "BUTTON_ExportMacro", "BUTTON_ImportMacro"})
    skin_->SetItemEnabled(QLatin1String(item), on);
  if (on) UpdateNewButtons();
  UpdateEventButtons();
}

void MacroWindow::UpdateNewButtons() {
  if (!skin_ || mode_ != DialogMacroManagement) return;
  const bool enabled = !editing_.Recording();
  const bool room = store_.RowCount() < MacroStoreCapacity || store_.FindMacroByName(QString()) != -1;
  skin_->SetItemEnabled(manager::ButtonNew, enabled && room);
  skin_->SetItemEnabled(manager::ButtonImportMacro, enabled && room);
  const bool valid = enabled && !building_ && editing_.MacroSelected();
  skin_->SetItemEnabled(manager::ButtonDelete, valid);
  skin_->SetItemEnabled(manager::ButtonExportMacro, valid && !store_.Working().Name().isEmpty());
  skin_->SetItemEnabled(manager::ButtonCopy, valid && store_.RowCount() < MacroStoreCapacity);
}

void MacroWindow::UpdateEventButtons() {
  if (!skin_ || mode_ != DialogMacroManagement) return;
  if (editing_.InsertPageOpen()) {
    skin_->SetItemsEnabled({manager::InsertDelay, manager::MacroItemDelete, manager::MacroItemUp,
                            manager::MacroItemDown, manager::MacroItemDeleteAll},
                           false);
    return;
  }
  const EventMenuState state = editing_.MenuState(InsertSkin() != nullptr);
  skin_->SetItemEnabled(manager::MacroItemInsert, state.insertPage);
  skin_->SetItemEnabled(manager::InsertDelay, state.insertDelay);
  skin_->SetItemEnabled(manager::MacroItemDelete, state.remove);
  skin_->SetItemEnabled(manager::MacroItemUp, state.up);
  skin_->SetItemEnabled(manager::MacroItemDown, state.down);
  skin_->SetItemEnabled(manager::MacroItemDeleteAll, state.deleteAll);
  const bool selected = editing_.MacroSelected();
  if (!editing_.Recording()) {
    skin_->SetItemEnabled(manager::ButtonStartRecord, selected);
    skin_->SetItemEnabled(manager::ButtonRecordStart, selected);
    skin_->SetItemEnabled(manager::ButtonRecordStop, false);
  }
  for (QWidget* w : {static_cast<QWidget*>(repeatEdit_), static_cast<QWidget*>(fixedDelayEdit_)})
    w->setEnabled(selected && !editing_.Recording());
  skin_->SetItemsEnabled(MacroDelayRadios + RecordRadios + LoopRadios + QStringList{manager::ButtonDelayOnOff},
                         selected && !editing_.Recording());
  skin_->SetItemEnabled(manager::MacroSelect, store_.RowCount() > 0 && !editing_.Recording());
}

void MacroWindow::SelectMacroRow(int row) {
  macroList_->setCurrentIndex(macroModel_->index(row, 0));
  if (row < 0) macroList_->clearSelection();
}

void MacroWindow::NewMacro() {
  const QString name = nameEdit_->text().trimmed();
  int slot = -1;
  if (!name.isEmpty() && store_.FindMacroByName(name) == -1) {
    slot = store_.FindMacroByName(QString());
    if (slot >= 0) {
      ResetMacroRecord(store_.Working());
      store_.SetWorkingNameAndCommit(slot, name);
    } else {
      slot = store_.AppendMacro(name);
    }
  } else {
    slot = store_.FindMacroByName(QString());
    if (slot < 0) slot = store_.AppendMacro(QString());
  }
  if (slot < 0) return;
  BuildChoiceList();
  previousRow_ = store_.Selected();
  store_.LoadSelectedMacro(slot);
  EnableControls(true);
  StartNaming();
}

void MacroWindow::CopyMacro() {
  QString candidate;
  for (int k = 0; k < MacroStoreCapacity && candidate.isEmpty(); ++k) {
    const QString name = QStringLiteral("Copy-%1").arg(k, 5, 10, QLatin1Char('0'));
    if (store_.FindMacroByName(name) == -1) candidate = name;
  }
  if (candidate.isEmpty()) return;
  const MacroRecord copy = store_.Working();
  const int slot = store_.AppendMacro(QString());
  if (slot < 0) return;
  store_.Working() = copy;
  store_.SetWorkingNameAndCommit(slot, candidate);
  previousRow_ = store_.Selected();
  store_.LoadSelectedMacro(slot);
  BuildChoiceList();
  StartNaming();
  UpdateNewButtons();
}

void MacroWindow::DeleteMacro() {
  if (!editing_.MacroSelected()) return;
  if (hooks_.messageBox && hooks_.messageBox(QStringLiteral("skin_message.ini"), GetText(TextId::SureDeleteMacro)) != 1)
    return;
  store_.DeleteMacro(store_.Selected());
  BuildChoiceList();
  UpdateNewButtons();
}

void MacroWindow::WaitForLeftButtonUp() {
  // The release that closed the dialog must not reach the skin below.
  QElapsedTimer waited;
  waited.start();
  while ((QGuiApplication::mouseButtons() & Qt::LeftButton) && waited.elapsed() < 10000) {
    QApplication::processEvents();
    QThread::msleep(0);
  }
}

void MacroWindow::ExportMacro() {
  if (!store_.CanExportMacro(editing_.Rows().Count()) || !hooks_.macroFile) return;
  const QString path = hooks_.macroFile(true, store_.Working().Name());
  WaitForLeftButtonUp();
  if (path.isEmpty()) return;
  QString why;
  if (store_.ExportMacro(path, &why)) return;
  TraceEvent(lcMacro(), QStringLiteral("the macro was not exported: %1").arg(why));
  if (hooks_.messageBox)
    hooks_.messageBox(QStringLiteral("skin_message_hint.ini"),
                      QStringLiteral("The macro was not exported: %1.").arg(why));
}

void MacroWindow::ImportMacro() {
  if (!store_.CanImportMacro() || !hooks_.macroFile) return;
  const QString path = hooks_.macroFile(false, QString());
  WaitForLeftButtonUp();
  if (path.isEmpty()) return;
  QString why;
  const std::optional<MacroRecord> record = ReadMacroExportFile(path, &why);
  if (!record) {
    TraceEvent(lcMacro(), QStringLiteral("macro file %1 refused: %2").arg(path, why));
    return;
  }
  const int slot = store_.ImportMacroRecord(*record);
  if (slot < 0) return;
  store_.LoadSelectedMacro(slot);
  BuildChoiceList();
  UpdateNewButtons();
}

void MacroWindow::StartNaming() {
  const int row = store_.Selected();
  if (row < 0) return;
  nameEdit_->setText(store_.RowText(row));
  if (fixedName_) {
    nameEdit_->setFocus();
    nameEdit_->selectAll();
    return;
  }
  const QRect rect = macroList_->visualRect(macroModel_->index(row, 0));
  nameEdit_->setFont(macroList_->font());
  nameEdit_->setGeometry(QRect(macroList_->mapTo(this, rect.topLeft()), rect.size()));
  QPalette palette = nameEdit_->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, ColourOf(nameColour_));
  nameEdit_->setPalette(palette);
  nameEdit_->show();
  nameEdit_->raise();
  nameEdit_->setFocus();
  nameEdit_->selectAll();
}

QColor MacroWindow::NameColour(const QString& text) const {
  const int row = store_.FindMacroByName(text);
  const int selected = store_.Selected();
  const bool own = selected >= 0 && selected < store_.RowCount() && store_.RowText(selected) == text;
  return row != -1 && !own ? ColourOf(Fuchsia) : ColourOf(nameColour_);
}

void MacroWindow::NameEditEnter() {
  const QString text = nameEdit_->text();
  const int selected = store_.Selected();
  const int owner = store_.FindMacroByName(text);
  if (text.isEmpty()) {
    store_.NameUnnamedMacros(false);
  } else if (owner == -1) {
    store_.SetWorkingNameAndCommit(selected, text);
  } else if (owner != selected) {
    if (selected >= 0 && store_.RowText(selected).isEmpty()) {
      store_.DeleteMacro(selected);
      store_.LoadSelectedMacro(store_.FindMacroByName(text));
    } else {
      store_.LoadSelectedMacro(owner);
    }
  }
  BuildChoiceList();
  if (!fixedName_) nameEdit_->hide();
  QPalette palette = nameEdit_->palette();
  palette.setColor(QPalette::Text, ColourOf(nameColour_));
  nameEdit_->setPalette(palette);
  UpdateNewButtons();
}

void MacroWindow::NameEditEscape() {
  const int selected = store_.Selected();
  if (selected >= 0 && store_.RowText(selected).isEmpty()) {
    store_.DeleteMacro(selected);
    store_.LoadSelectedMacro(std::min(previousRow_, store_.RowCount() - 1));
    BuildChoiceList();
  }
  if (!fixedName_) nameEdit_->hide();
  nameEdit_->setText(store_.Working().Name());
  UpdateNewButtons();
}

void MacroWindow::OpenEventMenu(const QPoint& global) {
  const QModelIndex at = eventList_->indexAt(eventList_->viewport()->mapFromGlobal(global));
  if (at.isValid() && !editing_.Rows().IsSelected(at.row())) editing_.Rows().SelectOnly(at.row());
  eventList_->setFocus();
  const EventMenuState state = editing_.MenuState(false);
  if (!state.menu) return;
  for (QAction* a : eventMenu_->actions()) {
    const QString n = a->objectName();
    if (n == QStringLiteral("EditDelay"))
      a->setVisible(state.editDelay);
    else if (n == QStringLiteral("Delete"))
      a->setVisible(state.remove);
    else
      a->setVisible(state.insertDelay);
  }
  eventMenu_->exec(global);
  if (!editing_.Recording()) editing_.AfterMenuAction();
  UpdateEventButtons();
}

void MacroWindow::EditDelayInPlace(int row) {
  if (!editing_.Rows().IsRow(row) || !eventList_->isVisible()) return;
  editedRow_ = row;
  const QRect rect = eventList_->visualRect(eventModel_->index(row, 0));
  const int keyLeft = eventDelegate_->Columns().keyWidth > 0 ? eventDelegate_->Columns().keyLeft : 0;
  const QPoint topLeft = eventList_->viewport()->mapTo(this, rect.topLeft());
  const int line = delayEdit_->fontMetrics().height() + 2;
  delayEdit_->setGeometry(topLeft.x() + keyLeft, topLeft.y() + (rect.height() - line) / 2, rect.width() - keyLeft,
                          line);
  delayEdit_->setText(editing_.Rows().Row(row).text);
  QPalette palette = delayEdit_->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
  delayEdit_->setPalette(palette);
  delayEdit_->show();
  delayEdit_->raise();
  delayEdit_->setFocus();
  eventList_->setEnabled(false);
}

void MacroWindow::FinishDelayEdit(bool cancel) {
  const int row = editedRow_;
  editedRow_ = -1;
  if (delayEdit_->isVisible()) editing_.FinishDelayEdit(row, delayEdit_->text(), cancel);
  delayEdit_->hide();
  eventList_->setEnabled(!editing_.Recording());
  eventList_->setFocus();
}

void MacroWindow::SyncEventSelection() {
  syncing_ = true;
  const MacroEventRows& rows = editing_.Rows();
  eventModel_->Reload();
  QItemSelection selection;
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.IsSelected(row)) selection.select(eventModel_->index(row, 0), eventModel_->index(row, 0));
  QItemSelectionModel* model = eventList_->selectionModel();
  model->select(selection, QItemSelectionModel::ClearAndSelect);
  if (rows.Current() >= 0) model->setCurrentIndex(eventModel_->index(rows.Current(), 0), QItemSelectionModel::NoUpdate);
  if (rows.Count() > 0)
    eventList_->scrollTo(eventModel_->index(std::min(rows.TopRow(), rows.Count() - 1), 0),
                         QAbstractItemView::PositionAtTop);
  syncing_ = false;
  UpdateEventButtons();
}

bool MacroWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == nameEdit_ || watched == delayEdit_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter || key == Qt::Key_Escape) {
      if (watched == delayEdit_)
        FinishDelayEdit(!enter);
      else if (enter)
        NameEditEnter();
      else
        NameEditEscape();
      return true;
    }
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress && open_) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    if (keyboardGrabber() == this && !isActiveWindow()) QApplication::setActiveWindow(this);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A press a child leaves comes again to its parents: act on it once.
    if (mouse->timestamp() == lastPress_) return false;
    lastPress_ = mouse->timestamp();
    const QPoint at = widget->mapTo(this, mouse->position().toPoint());
    const bool left = mouse->button() == Qt::LeftButton;
    if (delayEdit_->isVisible() && !delayEdit_->geometry().contains(at)) FinishDelayEdit(!left);
    if (mode_ == DialogMacroManagement && nameEdit_->isVisible() && nameEdit_->hasFocus() &&
        !nameEdit_->geometry().contains(at)) {
      const bool onList = macroList_->geometry().contains(at) || eventList_->geometry().contains(at);
      SkinItem* newItem = skin_ ? skin_->FindItem(manager::ButtonNew) : nullptr;
      const bool onNew = newItem && QRect(newItem->MainPart.rect.left, newItem->MainPart.rect.top,
                                          newItem->MainPart.rect.right - newItem->MainPart.rect.left,
                                          newItem->MainPart.rect.bottom - newItem->MainPart.rect.top)
                                        .contains(at);
      const bool idle = store_.Selected() < 0 && nameEdit_->text().isEmpty();
      if (!(fixedName_ && onList) && !idle && !(left && onNew)) {
        if (left)
          NameEditEnter();
        else
          NameEditEscape();
      }
    }
  }
  return false;
}

void MacroWindow::RowsChanged() {
  macroModel_->Reload();
  SelectMacroRow(store_.Selected());
}

void MacroWindow::WorkingNameShown(const QString& name) {
  if (skin_) skin_->SetItemCaption(manager::MacroSelect, name);
}

void MacroWindow::MacroPopupListChanged() { BuildChoiceList(); }

void MacroWindow::WorkingRecordLoaded() {
  if (!skin_ || building_) return;
  ShowWorkingRecord();
  UpdateNewButtons();
}

void MacroWindow::RefreshMacroWindow() {
  if (!open_ || mode_ < DialogMacroManagement) return;
  macroModel_->Reload();
  SelectMacroRow(store_.Selected());
  if (skin_) ShowWorkingRecord();
}

}  // namespace q905
