// The macro manager (mode 3) and macro selection (mode 4) of MacroWindow.
#include "macro/window/MacroWindow.h"

#include "skin/CaptionLook.h"
#include "skin/widget/WidgetSkin.h"
#include "sys/Trace.h"
#include "text/Texts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>

namespace q905 {

namespace {

constexpr uint32_t Fuchsia = 0xFF00FF;
constexpr TextId InsertModeTexts[] = {TextId::StartRecordBefore, TextId::StartRecordAfter, TextId::InsertDelayBefore,
                                      TextId::InsertDelayAfter};
// Where the insert page and its delay part lie on the manager's skin.
constexpr int InsertLeft = 724, InsertTop = 160, InsertDelayTop = 210;

struct ItemText {
  const char* item;
  TextId text;
};
constexpr ItemText ManagerCaptions[] = {
    {"Caption Macro Select", TextId::MacroSelect},
    {"Caption Macro Name", TextId::AssignMacroTitle},
    {"Caption Insert Option", TextId::PlaybackOption},
    {"Caption Delay Time", TextId::DelayTime},
    {"Caption Record Mode", TextId::RecordMode},
    {"Caption Macro Data", TextId::KeyCombination},
    {"Caption Edit Times", TextId::Repeat},
    {"Caption BUTTON_LoopTimes_Until_Press", TextId::RepeatUntilKeyPress},
    {"Caption BUTTON_LoopTimes_Until_Release", TextId::RepeatUntilKeyRelease},
    {"Caption Delay On", TextId::RecordDelay},
    {"Caption Delay Off", TextId::WithoutDelay},
    {"Caption Delay Fixed", TextId::Delay},
    {"Caption Record Before", TextId::StartRecordBefore},
    {"Caption Record After", TextId::StartRecordAfter},
    {"Caption Key SeqEx NO", TextId::ColumnNumber},
    {"Caption Key SeqEx Device", TextId::ColumnDevice},
    {"Caption Key SeqEx Action", TextId::ColumnAction},
    {"Caption Key SeqEx Key", TextId::ColumnKey},
};

const QStringList DelayRadios = {QStringLiteral("BUTTON_Delay_ON"), QStringLiteral("BUTTON_Delay_OFF"),
                                 QStringLiteral("BUTTON_Delay_ON_FIXED")};
const QStringList LoopRadios = {QStringLiteral("BUTTON_LoopTimes"), QStringLiteral("BUTTON_LoopTimes_Until_Press"),
                                QStringLiteral("BUTTON_LoopTimes_Until_Release")};
const QStringList RepeatRadios = {QStringLiteral("Repeat Times"), QStringLiteral("Repeat Always"),
                                  QStringLiteral("Repeat Break")};
const QStringList RecordRadios = {QStringLiteral("Record After"), QStringLiteral("Record Before")};

// The "DELAY TIME" box and the delay radios as the recording flags say.
void ShowDelayChecks(q905::Skin& s, uint8_t flags) {
  s.SetItemChecked(QStringLiteral("BUTTON_Delay_ON_OFF"), flags & RecordDelays);
  s.SetItemChecked(QStringLiteral("BUTTON_Delay_ON"), (flags & RecordDelays) && !(flags & RecordFixedDelay));
  s.SetItemChecked(QStringLiteral("BUTTON_Delay_OFF"), !(flags & (RecordDelays | RecordFixedDelay)));
  s.SetItemChecked(QStringLiteral("BUTTON_Delay_ON_FIXED"), flags & RecordFixedDelay);
}

// A click on the "DELAY TIME" box or a delay radio: the new flags.
uint8_t DelayFlagsAfterClick(uint8_t flags, const QString& name, bool boxChecked) {
  if (name == QStringLiteral("BUTTON_Delay_ON_OFF"))
    return uint8_t((flags & ~RecordDelays) | (boxChecked ? RecordDelays : 0));
  flags &= uint8_t(~(RecordDelays | RecordFixedDelay));
  if (name == QStringLiteral("BUTTON_Delay_ON")) flags |= RecordDelays;
  if (name == QStringLiteral("BUTTON_Delay_ON_FIXED")) flags |= RecordDelays | RecordFixedDelay;
  return flags;
}
const QStringList RecordButtons = {QStringLiteral("BUTTON_Start_Record"), QStringLiteral("BUTTON_Record_Start"),
                                   QStringLiteral("BUTTON_Record_Stop")};

QColor ColourOf(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

// Header bytes 38..40 (times, until press, until release): the chosen one set.
void ChooseRepeatMode(MacroHeader& h, int index) {
  h.modeTimes = index == 0;
  h.modeUntilPress = index == 1;
  h.modeUntilRelease = index == 2;
}

}  // namespace

void MacroWindow::BuildManager() {
  eventMenu_->clear();
  const auto entry = [this](TextId text, auto action) {
    QAction* a = eventMenu_->addAction(GetText(text));
    connect(a, &QAction::triggered, this, action);
    return a;
  };
  entry(TextId::StartRecordBefore, [this] {
    editing_.StartRecordBefore();
  })->setObjectName(QStringLiteral("StartRecordBefore"));
  entry(TextId::StartRecordAfter, [this] {
    editing_.StartRecordAfter();
  })->setObjectName(QStringLiteral("StartRecordAfter"));
  entry(TextId::InsertDelayBefore, [this] {
    EditDelayInPlace(editing_.InsertDelayBeforeRow());
  })->setObjectName(QStringLiteral("InsertDelay"));
  entry(TextId::InsertDelayAfter, [this] {
    EditDelayInPlace(editing_.InsertDelayAfterRow());
  })->setObjectName(QStringLiteral("InsertDelay1"));
  entry(TextId::EditDelay, [this] {
    EditDelayInPlace(editing_.Rows().Current());
  })->setObjectName(QStringLiteral("EditDelay"));
  entry(TextId::DeleteEvent, [this] { editing_.DeleteSelected(); })->setObjectName(QStringLiteral("Delete"));

  skin_->MakeCheckItem(QStringLiteral("BUTTON_Start_Record"), -1, false);
  Caption(QStringLiteral("BUTTON_Start_Record"), TextId::StartRecord);
  skin_->SetItemCaption(QStringLiteral("Macro_Select"), QString());
  skin_->MakeCheckGroup(LoopRadios, 1);
  skin_->MakeCheckGroup(DelayRadios, 2);
  skin_->MakeCheckGroup(RecordRadios, 3);
  // The "DELAY TIME" box toggles on its own.
  skin_->MakeCheckItem(QStringLiteral("BUTTON_Delay_ON_OFF"), -1, false);
  skin_->MakeCheckItem(QStringLiteral("Macro_Item_Insert"), -1, false);

  SkinItem* nameItem = skin_->FindItem(QStringLiteral("Edit_Macro_Name"));
  fixedName_ = nameItem != nullptr;
  nameColour_ = nameItem ? nameItem->Fonts[FontNormal].colour : 0;
  if (fixedName_) {
    skin_->SetItemCaption(QStringLiteral("Edit_Macro_Name"), QString());
    Place(QStringLiteral("Edit_Macro_Name"), nameEdit_);
  }
  Place(QStringLiteral("Edit_Times"), repeatEdit_);
  Place(QStringLiteral("Edit_Fixed_Delay"), fixedDelayEdit_);
  for (const char* item : {"Edit_Times", "Edit_Fixed_Delay"}) skin_->SetItemCaption(QLatin1String(item), QString());

  int rowHeight = 16;
  if (SkinItem* height = skin_->FindItem(QStringLiteral("BUTTON_List_MacroName ItemHeight"))) {
    rowHeight = std::max(8, height->MainPart.rect.bottom - height->MainPart.rect.top);
    skin_->SetItemVisible(QStringLiteral("BUTTON_List_MacroName ItemHeight"), false);
  }
  macroDelegate_->SetRowHeight(rowHeight);
  Place(QStringLiteral("BUTTON_List_MacroName"), macroList_);
  Place(QStringLiteral("BUTTON_List_key_sequence_ex"), eventList_);

  EventColumns columns;
  int listHeight = 20;
  if (SkinItem* list = skin_->FindItem(QStringLiteral("BUTTON_List_key_sequence_ex"))) {
    const IntRect& lr = list->MainPart.rect;
    const auto column = [&](const char* name, int& left, int& width) {
      SkinItem* item = skin_->FindItem(QLatin1String(name));
      if (!item) return;
      skin_->SetItemEnabled(QLatin1String(name), false);
      left = item->MainPart.rect.left - lr.left;
      width = item->MainPart.rect.right - item->MainPart.rect.left;
      listHeight = item->MainPart.rect.bottom - item->MainPart.rect.top;
    };
    column("BUTTON_List_key_sequence_ex_No", columns.numberLeft, columns.numberWidth);
    column("BUTTON_List_key_sequence_ex_Device", columns.deviceLeft, columns.deviceWidth);
    column("BUTTON_List_key_sequence_ex_Action", columns.actionLeft, columns.actionWidth);
    column("BUTTON_List_key_sequence_ex_Key", columns.keyLeft, columns.keyWidth);
  }
  eventDelegate_->SetColumns(columns, std::clamp(listHeight, 12, 40));
  // After the column items, whose disabled look is drawn where the column heads' captions lie.
  for (const ItemText& c : ManagerCaptions) Caption(QLatin1String(c.item), c.text);
  skin_->SetItemCaption(QStringLiteral("Caption Edit Delay"), QStringLiteral("ms"));
  editing_.Rows().SetVisibleRows(std::max(1, eventList_->height() / std::clamp(listHeight, 12, 40)));
}

void MacroWindow::BuildSelect() {
  skin_->MakeCheckGroup(RepeatRadios, 1);
  for (const ItemText& c : ManagerCaptions) Caption(QLatin1String(c.item), c.text);
  Place(QStringLiteral("Edit_Times"), repeatEdit_);
  skin_->SetItemCaption(QStringLiteral("Edit_Times"), QString());
}

void MacroWindow::ShowManager() {
  editing_.ShowWorkingRecord();
  const MacroHeader& h = store_.Working().header;
  repeatEdit_->setText(QString::number(h.repeatCount));
  fixedDelayEdit_->setText(QString::number(h.fixedDelay.Get()));
  QPalette palette = nameEdit_->palette();
  palette.setColor(QPalette::Text, ColourOf(nameColour_));
  nameEdit_->setPalette(palette);
  const QString name = store_.Working().Name();
  if (fixedName_ || !nameEdit_->isVisible()) nameEdit_->setText(name);
  skin_->SetItemCaption(QStringLiteral("Macro_Select"), name);
  const uint8_t f = h.recordFlags;
  skin_->SetItemChecked(QStringLiteral("Repeat Always"), h.modeUntilPress);
  skin_->SetItemChecked(QStringLiteral("Repeat Times"), h.modeTimes);
  skin_->SetItemChecked(QStringLiteral("Repeat Break"), h.modeUntilRelease);
  ShowDelayChecks(*skin_, f);
  skin_->SetItemChecked(QStringLiteral("Record After"), f & RecordAfter);
  skin_->SetItemChecked(QStringLiteral("Record Before"), !(f & RecordAfter));
  skin_->SetItemChecked(QStringLiteral("BUTTON_LoopTimes"), h.modeTimes);
  skin_->SetItemChecked(QStringLiteral("BUTTON_LoopTimes_Until_Press"), h.modeUntilPress);
  skin_->SetItemChecked(QStringLiteral("BUTTON_LoopTimes_Until_Release"), h.modeUntilRelease);
}

void MacroWindow::OnManagerItem(const QString& name, SkinItem* item) {
  MacroHeader& h = store_.Working().header;
  if (mode_ == DialogMacroSelect) {
    if (name == QStringLiteral("Macro Select")) {
      if (hooks_.popupAtItem)
        hooks_.popupAtItem(choice_, skin_.get(), item);
      else
        choice_->exec(QCursor::pos());
    } else if (const int i = int(RepeatRadios.indexOf(name)); i >= 0) {
      ChooseRepeatMode(h, i);
    }
    return;
  }
  if (name == QStringLiteral("BUTTON_New")) {
    NewMacro();
  } else if (name == QStringLiteral("BUTTON_Delete")) {
    DeleteMacro();
  } else if (name == QStringLiteral("BUTTON_Copy")) {
    CopyMacro();
  } else if (name == QStringLiteral("BUTTON_ExportMacro")) {
    ExportMacro();
  } else if (name == QStringLiteral("BUTTON_ImportMacro")) {
    ImportMacro();
  } else if (RecordButtons.contains(name)) {
    StartRecording();
  } else if (name == QStringLiteral("BUTTON_Delay_ON_OFF") || DelayRadios.contains(name)) {
    h.recordFlags = DelayFlagsAfterClick(h.recordFlags, name, item->Checked);
    ShowDelayChecks(*skin_, h.recordFlags);
  } else if (RecordRadios.contains(name)) {
    const bool after = skin_->IsItemChecked(QStringLiteral("Record After"));
    h.recordFlags = uint8_t((h.recordFlags & ~RecordAfter) | (after ? RecordAfter : 0));
  } else if (const int loop = int(LoopRadios.indexOf(name)); loop >= 0) {
    ChooseRepeatMode(h, loop);
  } else if (name == QStringLiteral("Macro_Select")) {
    if (hooks_.popupAtItem)
      hooks_.popupAtItem(choice_, skin_.get(), item);
    else
      choice_->exec(QCursor::pos());
  } else if (name == QStringLiteral("Insert_Delay")) {
    EditDelayInPlace(editing_.InsertDelayBeforeRow());
  } else if (name == QStringLiteral("Macro_Item_Delete")) {
    editing_.DeleteSelected();
  } else if (name == QStringLiteral("Macro_Item_Delete_All")) {
    if (!hooks_.messageBox ||
        hooks_.messageBox(QStringLiteral("skin_message.ini"), GetText(TextId::SureDeleteMacroContent)) == 1)
      editing_.DeleteAll();
  } else if (name == QStringLiteral("Macro_Item_Insert")) {
    if (item->Checked && !editing_.InsertPageOpen()) {
      ChooseInsertMode();
    } else if (editing_.InsertPageOpen()) {
      editing_.InsertCancel();
      CloseInsertPage();
    }
  } else if (name == QStringLiteral("Macro_Item_Up")) {
    editing_.Move(-1);
  } else if (name == QStringLiteral("Macro_Item_Down")) {
    editing_.Move(+1);
  }
  UpdateEventButtons();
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
  skin_->SetItemTextColour(QStringLiteral("Caption Record Status"), text.isEmpty() ? 0x808080 : 0x00FFFF, false);
  skin_->SetItemCaption(QStringLiteral("Caption Record Status"), text);
  skin_->Flush(true);
}

void MacroWindow::RecordingChanged(bool on, bool full) {
  if (!skin_ || mode_ != DialogMacroManagement) return;
  if (on) ShowRecordStatus(QString());
  if (editing_.InsertPageOpen()) {
    if (!insertSkin_) return;
    insertSkin_->SetItemChecked(QStringLiteral("BUTTON_Start_Record"), on);
    insertSkin_->SetItemCaption(QStringLiteral("BUTTON_Start_Record"),
                                GetText(on ? TextId::StopRecord : TextId::StartRecord));
    insertSkin_->SetItemEnabled(QStringLiteral("Ok"), !on);
    insertSkin_->Flush(true);
    return;
  }
  skin_->SetItemChecked(QStringLiteral("BUTTON_Start_Record"), on);
  Caption(QStringLiteral("BUTTON_Start_Record"), on ? TextId::StopRecord : TextId::StartRecord);
  skin_->SetItemChecked(QStringLiteral("BUTTON_Record_Start"), on);
  skin_->SetItemEnabled(QStringLiteral("BUTTON_Record_Start"), !on);
  skin_->SetItemEnabled(QStringLiteral("BUTTON_Record_Stop"), on);
  if (!full) {
    const bool selected = editing_.MacroSelected();
    skin_->SetItemEnabled(QStringLiteral("BUTTON_Start_Record"), on || selected);
    skin_->SetItemEnabled(QStringLiteral("BUTTON_Record_Start"), !on && selected);
    skin_->SetItemEnabled(QStringLiteral("BUTTON_Record_Stop"), on);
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
  QStringList items = {QStringLiteral("BUTTON_Delay_ON_OFF"), QStringLiteral("Repeat Always"),
                       QStringLiteral("Macro_Select"), QStringLiteral("Ok")};
  items << DelayRadios << RecordRadios << LoopRadios;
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
  skin_->SetItemEnabled(QStringLiteral("BUTTON_New"), enabled && room);
  skin_->SetItemEnabled(QStringLiteral("BUTTON_ImportMacro"), enabled && room);
  const bool valid = enabled && !building_ && editing_.MacroSelected();
  skin_->SetItemEnabled(QStringLiteral("BUTTON_Delete"), valid);
  skin_->SetItemEnabled(QStringLiteral("BUTTON_ExportMacro"), valid && !store_.Working().Name().isEmpty());
  skin_->SetItemEnabled(QStringLiteral("BUTTON_Copy"), valid && store_.RowCount() < MacroStoreCapacity);
}

void MacroWindow::UpdateEventButtons() {
  if (!skin_ || mode_ != DialogMacroManagement) return;
  if (editing_.InsertPageOpen()) {
    skin_->SetItemsEnabled(
        {QStringLiteral("Insert_Delay"), QStringLiteral("Macro_Item_Delete"), QStringLiteral("Macro_Item_Up"),
         QStringLiteral("Macro_Item_Down"), QStringLiteral("Macro_Item_Delete_All")},
        false);
    return;
  }
  const EventMenuState state = editing_.MenuState(insertSkin_ != nullptr);
  skin_->SetItemEnabled(QStringLiteral("Macro_Item_Insert"), state.insertPage);
  skin_->SetItemEnabled(QStringLiteral("Insert_Delay"), state.insertDelay);
  skin_->SetItemEnabled(QStringLiteral("Macro_Item_Delete"), state.remove);
  skin_->SetItemEnabled(QStringLiteral("Macro_Item_Up"), state.up);
  skin_->SetItemEnabled(QStringLiteral("Macro_Item_Down"), state.down);
  skin_->SetItemEnabled(QStringLiteral("Macro_Item_Delete_All"), state.deleteAll);
  const bool selected = editing_.MacroSelected();
  if (!editing_.Recording()) {
    skin_->SetItemEnabled(QStringLiteral("BUTTON_Start_Record"), selected);
    skin_->SetItemEnabled(QStringLiteral("BUTTON_Record_Start"), selected);
    skin_->SetItemEnabled(QStringLiteral("BUTTON_Record_Stop"), false);
  }
  for (QWidget* w : {static_cast<QWidget*>(repeatEdit_), static_cast<QWidget*>(fixedDelayEdit_)})
    w->setEnabled(selected && !editing_.Recording());
  skin_->SetItemsEnabled(DelayRadios + RecordRadios + LoopRadios + QStringList{QStringLiteral("BUTTON_Delay_ON_OFF")},
                         selected && !editing_.Recording());
  skin_->SetItemEnabled(QStringLiteral("Macro_Select"), store_.RowCount() > 0 && !editing_.Recording());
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
      SkinItem* newItem = skin_ ? skin_->FindItem(QStringLiteral("BUTTON_New")) : nullptr;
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

void MacroWindow::BuildInsertPage(const QString& folder) {
  insertMenu_->clear();
  for (int mode = 0; mode < 4; ++mode) {
    QAction* a = insertMenu_->addAction(GetText(InsertModeTexts[mode]));
    a->setData(mode);
    connect(a, &QAction::triggered, this, [this, mode] { ShowInsertPage(mode); });
  }
  const auto handler = [this](q905::Skin&, SkinItem* item) { OnInsertItem(item); };
  insertSkin_ = CreateWidgetSkin(folder, QStringLiteral("skin_macro_insert.ini"), this, insertSurface_, handler,
                                 InsertLeft, InsertTop);
  insertDelaySkin_ = CreateWidgetSkin(folder, QStringLiteral("skin_macro_insert_delay.ini"), this, insertDelaySurface_,
                                      handler, InsertLeft, InsertDelayTop);
  insertSurface_->hide();
  insertDelaySurface_->hide();
  if (!insertSkin_ || !insertDelaySkin_) {
    insertSkin_.reset();
    insertDelaySkin_.reset();
    skin_->SetItemEnabled(QStringLiteral("Macro_Item_Insert"), false);
    return;
  }
  q905::Skin& s = *insertSkin_;
  DressButtonCaptions(s, {QStringLiteral("Ok"), QStringLiteral("Cancel"), QStringLiteral("BUTTON_Start_Record"),
                          QStringLiteral("Insert Mode Select")});
  s.SetItemCaption(QStringLiteral("Ok"), GetText(TextId::SaveButton));
  s.SetItemCaption(QStringLiteral("Cancel"), GetText(TextId::CancelButton));
  s.MakeCheckItem(QStringLiteral("BUTTON_Start_Record"), -1, false);
  s.SetItemCaption(QStringLiteral("BUTTON_Start_Record"), GetText(TextId::StartRecord));
  s.MakeCheckGroup(DelayRadios, 2);
  s.MakeCheckItem(QStringLiteral("BUTTON_Delay_ON_OFF"), -1, false);
  s.SetItemCaption(QStringLiteral("Caption Delay On"), GetText(TextId::RecordDelay));
  s.SetItemCaption(QStringLiteral("Caption Delay Off"), GetText(TextId::WithoutDelay));
  s.SetItemCaption(QStringLiteral("Caption Delay Fixed"), GetText(TextId::Delay));
  s.SetItemCaption(QStringLiteral("Edit_Fixed_Delay"), QString());
  insertDelaySkin_->SetItemCaption(QStringLiteral("Caption Delay Fixed"), GetText(TextId::InsertDelay));
  insertDelaySkin_->SetItemCaption(QStringLiteral("Edit_Fixed_Delay"), QString());
}

// An item of a skin laid at (left, top) on the window, as a window rectangle.
static QRect ItemRect(q905::Skin* skin, const QString& name, int left, int top) {
  SkinItem* item = skin ? skin->FindItem(name) : nullptr;
  if (!item) return {};
  const IntRect& r = item->MainPart.rect;
  return {left + r.left, top + r.top, r.right - r.left, r.bottom - r.top};
}

void MacroWindow::ChooseInsertMode() {
  insertMenu_->exec(QCursor::pos());
  if (!editing_.InsertPageOpen()) {
    skin_->SetItemChecked(QStringLiteral("Macro_Item_Insert"), false);
    skin_->Flush(true);
  }
}

void MacroWindow::ShowInsertPage(int mode) {
  if (!insertSkin_ || !insertDelaySkin_ || !editing_.MacroSelected()) return;
  editing_.OpenInsertPage(mode);
  const bool delay = mode == InsertDelayBefore || mode == InsertDelayAfter;
  EnableControls(false);
  skin_->SetItemChecked(QStringLiteral("Macro_Item_Insert"), true);
  skin_->SetItemsEnabled(RecordButtons, false);
  Caption(QStringLiteral("Caption Insert Option"), TextId::Insert);
  q905::Skin& s = *insertSkin_;
  s.SetItemCaption(QStringLiteral("Insert Mode Select"), GetText(InsertModeTexts[editing_.InsertModeChosen()]));
  s.SetItemEnabled(QStringLiteral("Ok"), delay);
  s.SetItemEnabled(QStringLiteral("BUTTON_Start_Record"), !delay);
  const MacroHeader& h = editing_.InsertSettings();
  ShowDelayChecks(s, h.recordFlags);
  insertSurface_->show();
  insertSurface_->raise();
  s.Flush(true);
  // The page's edits look like the main page's delay edit, which sits on its item.
  for (QLineEdit* edit : {insertFixedEdit_, insertDelayEdit_}) {
    edit->setPalette(fixedDelayEdit_->palette());
    edit->setFont(fixedDelayEdit_->font());
  }
  insertFixedEdit_->setText(QString::number(std::max(1, h.fixedDelay.Get())));
  insertFixedEdit_->setGeometry(ItemRect(insertSkin_.get(), QStringLiteral("Edit_Fixed_Delay"), InsertLeft, InsertTop));
  insertFixedEdit_->setVisible(!delay);
  insertFixedEdit_->raise();
  if (delay) {
    insertDelaySurface_->show();
    insertDelaySurface_->raise();
    insertDelaySkin_->Flush(true);
    insertDelayEdit_->setGeometry(
        ItemRect(insertDelaySkin_.get(), QStringLiteral("Edit_Fixed_Delay"), InsertLeft, InsertDelayTop));
    insertDelayEdit_->show();
    insertDelayEdit_->raise();
  }
  repeatEdit_->hide();
  fixedDelayEdit_->hide();
  skin_->Flush(true);
}

void MacroWindow::CloseInsertPage() {
  insertSurface_->hide();
  insertDelaySurface_->hide();
  insertFixedEdit_->hide();
  insertDelayEdit_->hide();
  Caption(QStringLiteral("Caption Insert Option"), TextId::PlaybackOption);
  skin_->SetItemChecked(QStringLiteral("Macro_Item_Insert"), false);
  Place(QStringLiteral("Edit_Times"), repeatEdit_);
  Place(QStringLiteral("Edit_Fixed_Delay"), fixedDelayEdit_);
  EnableControls(true);
  ShowWorkingRecord();
  eventList_->setFocus();
}

void MacroWindow::OnInsertItem(SkinItem* item) {
  if (!item || !insertSkin_) return;
  const QString name = item->Name;
  MacroHeader& h = editing_.InsertSettings();
  if (name == QStringLiteral("Ok")) {
    editing_.InsertOk(insertDelayEdit_->text());
    CloseInsertPage();
  } else if (name == QStringLiteral("Cancel") || name == QStringLiteral("Exit")) {
    editing_.InsertCancel();
    CloseInsertPage();
  } else if (name == QStringLiteral("BUTTON_Start_Record")) {
    editing_.InsertToggleRecording();
    eventList_->setFocus();
  } else if (name == QStringLiteral("BUTTON_Delay_ON_OFF") || DelayRadios.contains(name)) {
    h.recordFlags = DelayFlagsAfterClick(h.recordFlags, name, item->Checked);
    ShowDelayChecks(*insertSkin_, h.recordFlags);
  }
}

void MacroWindow::RowsChanged() {
  macroModel_->Reload();
  SelectMacroRow(store_.Selected());
}

void MacroWindow::WorkingNameShown(const QString& name) {
  if (skin_) skin_->SetItemCaption(QStringLiteral("Macro_Select"), name);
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
