#pragma once
// MacroWindow, the skinned modal window that edits one key assignment: key
// combination (mode 0), mouse-button fire (1), keyboard fire (2), the macro
// manager (3) and macro selection (4). The window is the shell (skin, modal
// run, the controls the pages place) with one page for the mode opened
// (MacroPages.h). Each opening builds its skins, page and controls anew and
// releases them when the window closes.

#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

#include "macro/MacroEditing.h"
#include "macro/MacroStore.h"
#include "macro/window/MacroLists.h"
#include "macro/window/MacroPages.h"
#include "skin/Skin.h"
#include "skin/widget/SkinSurface.h"
#include "skin/widget/SkinnedModal.h"
#include "text/TextIds.h"

namespace q905 {

// What the window needs of the shell beyond a skinned window's hooks.
struct MacroWindowHooks : SkinnedWindowHooks {
  // The skinned message box: 1 for OK.
  std::function<int(const QString& skinFile, const QString& text)> messageBox;
  // The program's keyboard hook, which feeds OnHookKey.
  std::function<void(bool on)> keyboardHook;
  // Opens the menu at the item; true when an entry was chosen.
  std::function<bool(QMenu* menu, q905::Skin* skin, const SkinItem* item)> popupAtItem;
  // A file dialog: the chosen path, empty when cancelled.
  std::function<QString(bool save, const QString& name)> macroFile;
};

// The status line's text when the recording left a press out.
inline const QString kPressLeftOut =
    QStringLiteral("A key press was not recorded: the 125 rows leave no room for its release.");

class MacroWindow : public QWidget, private MacroStoreView {
  Q_OBJECT
 public:
  MacroWindow(MacroStore& store, MacroWindowHooks hooks, QWidget* parent = nullptr);
  ~MacroWindow() override;

  // 1 when confirmed (the record then holds the result), 2 otherwise.
  int OpenMacroWindow(const QString& skinFile, int mode, MacroRecord& record);
  void RefreshMacroWindow();
  // The keyboard hook's keystroke; true swallows it.
  bool OnHookKey(const RecordedKey& key);

  // The open window's parts, for the shell and for tests.
  bool IsOpen() const { return open_; }
  int Mode() const { return mode_; }
  q905::Skin* Skin() const { return skin_.get(); }
  SkinSurface* Surface() const { return surface_; }
  q905::Skin* InsertSkin() const;
  QMenu* InsertMenu() const;
  // Opens the insert page for the mode, as the insert menu does.
  void OpenInsertPage(int mode);
  MacroEditing& Editing() { return editing_; }
  QListView* MacroList() const { return macroList_; }
  QListView* EventList() const { return eventList_; }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QLineEdit* DelayEdit() const { return delayEdit_; }
  QLineEdit* KeyEdit() const { return keyEdit_; }
  QLineEdit* SpeedEdit() const { return speedEdit_; }
  QLineEdit* RepeatEdit() const { return repeatEdit_; }
  QLineEdit* FixedDelayEdit() const { return fixedDelayEdit_; }
  QMenu* ChoiceList() const { return choice_; }
  uint16_t CapturedKeyWord() const { return keyWord_; }
  // The choice list's entry with the tag, as if the user picked it.
  void Choose(int tag);
  // Finishes the modal run with the result.
  void Finish(int result);
  // Closes the open window as its "Cancel" does, the insert page first.
  void Cancel();
  // The name edit's colour for a typed text (fuchsia when another macro has the name).
  QColor NameColour(const QString& text) const;
  void NameEditEnter();
  void NameEditEscape();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // MacroStoreView
  void RowsChanged() override;
  void WorkingNameShown(const QString& name) override;
  void MacroPopupListChanged() override;
  void WorkingRecordLoaded() override;
  void StoreChangedOutside() override { RefreshMacroWindow(); }

  QLineEdit* NewEntry(int maxLength);
  void Place(const QString& item, QWidget* control, bool focus = false);
  void Caption(const QString& item, TextId text);
  void BuildChoiceList();
  void ShowWorkingRecord();
  void ClampEdit(QLineEdit* edit, int minimum, int maximum);

  // For the pages: the choice list at the item, the macro pages' captions,
  // settings and choices.
  void PopupChoices(SkinItem& item);
  void CaptionManagerItems();
  void ShowMacroSettings();
  void FillMacroChoices(const MacroPage::AddChoice& add);
  void ChooseMacro(int slot);

  void OnItem(SkinItem* item);
  void StartRecording();
  void RecordingChanged(bool on, bool full);
  // The status line under the lists; an empty text clears it.
  void ShowRecordStatus(const QString& text);
  void EnableControls(bool on);
  void UpdateNewButtons();
  void UpdateEventButtons();
  void SelectMacroRow(int row);
  void NewMacro();
  void CopyMacro();
  void DeleteMacro();
  void ExportMacro();
  void ImportMacro();
  void StartNaming();
  void OpenEventMenu(const QPoint& global);
  void EditDelayInPlace(int row);
  void FinishDelayEdit(bool cancel);
  void SyncEventSelection();
  void SetKeyboardHook(bool on);
  void WaitForLeftButtonUp();
  MacroInsertPage* InsertPage() const { return page_ ? page_->InsertPage() : nullptr; }

  friend class MacroKeyCombinationPage;
  friend class MacroFirePage;
  friend class MacroManagerPage;
  friend class MacroSelectPage;
  friend class MacroInsertPage;

  MacroStore& store_;
  MacroWindowHooks hooks_;
  MacroEditing editing_;
  SkinSurface* surface_;
  std::unique_ptr<q905::Skin> skin_;
  ModalLoop modal_;
  std::unique_ptr<MacroPage> page_;
  int mode_ = 0;
  bool open_ = false;
  bool fixedName_ = false;
  bool building_ = false;
  bool syncing_ = false;
  uint32_t nameColour_ = 0;
  int previousRow_ = -1;
  int editedRow_ = -1;
  uint16_t keyWord_ = 0;
  quint64 lastPress_ = 0;

  // Owned by this window.
  QListView* macroList_;
  QListView* eventList_;
  MacroNameModel* macroModel_;
  EventRowModel* eventModel_;
  MacroNameDelegate* macroDelegate_;
  EventRowDelegate* eventDelegate_;
  QLineEdit* nameEdit_;
  QLineEdit* delayEdit_;
  QLineEdit* repeatEdit_;
  QLineEdit* fixedDelayEdit_;
  QLineEdit* speedEdit_;
  QLineEdit* keyEdit_;
  QMenu* choice_;
  QMenu* eventMenu_;
};

}  // namespace q905
