// The main window's item click dispatch and the small menus it opens.

#include "app/MainWindow.h"

#include "app/ShellMenus.h"
#include "app/ShellState.h"
#include "device/DeviceTable.h"
#include "skin/SkinItems.h"
#include "sys/SystemHelpers.h"
#include "text/Language.h"
#include "text/Texts.h"

#include <cstdio>
#include <iterator>

namespace q905 {

namespace items = skin_items::main;

namespace {

// The dispatched names, in the order of the dispatch.
enum class Click {
  // The numeric value of each entry is its index in DispatchedNames, so both lists must keep the
  // same order and change together.
  Min,
  Exit,
  Ok,
  Apply,
  Cancel,
  Help,
  Web,
  PagePos,
  Language,
  PrevDevice,
  NextDevice,
  ProfileSelect,
  ProfileManagement,
  UpdateTool,
  DeviceSelectPopup,
  ResetDefault,
  Reset,
  Import,
  Export,
  LightSync,
  UpdateButton,
  ModeSelect,
  // Stays last and has no name in the table: its value is 22, one past the last index, so no match
  // can produce it.
  None
};

// Paired with Click by position alone. The third entry, items::Ok, has index 2, and Click(2) is
// Click::Ok; a name inserted in only one list would shift every later click to the wrong action.
constexpr QLatin1StringView DispatchedNames[] = {items::Min,
                                                 items::Exit,
                                                 items::Ok,
                                                 items::Apply,
                                                 items::Cancel,
                                                 items::Help,
                                                 items::Web,
                                                 items::PagePos,
                                                 items::Language,
                                                 items::PrevDevicePage,
                                                 items::NextDevicePage,
                                                 items::ProfileSelect,
                                                 items::ProfileManagement,
                                                 items::UpdateTool,
                                                 items::DeviceSelectPopup,
                                                 items::ResetDefault,
                                                 items::Reset,
                                                 items::Import,
                                                 items::Export,
                                                 items::LightSync,
                                                 items::UpdateButton,
                                                 items::ModeSelect};

// Compares the names from the front and casts the matching index to Click; a name outside the
// table, such as that of a page tab, gives None.
Click ClickOf(const QString& name) {
  for (int i = 0; i < int(std::size(DispatchedNames)); ++i)
    if (name == DispatchedNames[i]) return Click(i);
  return Click::None;
}

}  // namespace

// Fixed names are handled in the switch, where each case returns. Only Click::None breaks out of
// it and reaches the page tab test at the end.
void MainWindow::OnItemClick(SkinItem* item) {
  if (!item || !skin_) return;
  DeviceModel* device = devices_.Current();
  switch (ClickOf(item->Name)) {
    case Click::Min: showMinimized(); return;
    case Click::Exit:
    // Closes without calling ApplyChanges, unlike OK.
    case Click::Cancel: close(); return;
    case Click::Ok: ApplyAll(true); return;
    case Click::Apply: ApplyAll(false); return;
    case Click::Help:
    case Click::Web:
    // These names are recognised but do nothing, and returning here keeps them from the page tab
    // test.
    case Click::PagePos: return;
    case Click::Language: OpenLanguageMenu(); return;
    case Click::PrevDevice: SelectPreviousDevice(); return;
    case Click::NextDevice: SelectNextDevice(); return;
    case Click::ProfileSelect: OpenProfileMenu(); return;
    case Click::ProfileManagement:
      if (hooks_.openProfileManager) hooks_.openProfileManager(frameGeometry());
      return;
    case Click::UpdateTool:
    case Click::UpdateButton:
      // The hook opens the offers, or the file update of an open keyboard when nothing is offered.
      if (hooks_.openUpdateWindow) hooks_.openUpdateWindow(item->Name == items::UpdateButton);
      return;
    case Click::DeviceSelectPopup: OpenDeviceMenu(); return;
    case Click::ResetDefault: ResetDefault(); return;
    case Click::Reset:
      // Every device is told first, not just the current one; the forced selection then applies
      // although the index stays the same.
      for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->OnPagesClosed(false);
      SelectDevice(devices_.CurrentIndex(), true);
      return;
    case Click::Import:
      if (device && hooks_.importProfile) hooks_.importProfile(device->Selection.current);
      return;
    case Click::Export:
      if (device && hooks_.exportProfile) hooks_.exportProfile(device->Selection.current);
      return;
    case Click::LightSync:
      if (device && device->Info().lightSync && hooks_.openLightSync) hooks_.openLightSync();
      return;
    case Click::ModeSelect: OpenModeMenu(); return;
    case Click::None: break;
  }
  // Both the item pointer and its name must match, and names count from one: slot 0 answers only
  // to "Page1".
  for (int page = 0; page < kPageSlotCount; ++page)
    if (item == pageTabs_[size_t(page)] && item->Name == QStringLiteral("Page%1").arg(page + 1)) ShowPage(page);
}

// Changes go to all devices before the hooks run, so afterApply can report on the finished writes.
// Closing comes last.
void MainWindow::ApplyAll(bool closeAfter) {
  for (int i = 0; i < devices_.Count(); ++i) devices_.Get(i)->ApplyChanges(true);
  if (hooks_.sendTickCount) hooks_.sendTickCount(-1);
  if (hooks_.afterApply) hooks_.afterApply();
  if (closeAfter) close();
}

// Shows nothing when the skin is not loaded or lacks the item. The choice receives the integer
// stored as data on the chosen action.
void MainWindow::PopupAtItem(QMenu& menu, const QString& itemName, const std::function<void(int)>& choice) {
  SkinItem* item = skin_ ? skin_->FindItem(itemName) : nullptr;
  if (!item) return;
  // The menu runs the event loop; the window may be gone when it returns.
  QPointer<MainWindow> self(this);
  PopupChoiceMenu(
      &menu, skin_.get(), item,
      [self, choice](int tag) {
        // The choice lambdas capture the raw window pointer, so they must not run once the window
        // is destroyed.
        if (self) choice(tag);
      },
      false);
}

void MainWindow::OpenLanguageMenu() {
  languageMenu_.clear();
  for (const OfferedLanguage& language : GetOfferedLanguages()) {
    QAction* action = languageMenu_.addAction(language.caption);
    action->setData(language.languageId);
  }
  PopupAtItem(languageMenu_, items::Language, [this](int id) {
    // A failed save is only reported; the hook and the redraw still follow.
    if (!SwitchLanguage(id)) std::fprintf(stderr, "q905: the language setting could not be saved\n");
    if (hooks_.afterLanguageSwitch) hooks_.afterLanguageSwitch();
    if (skin_) skin_->Flush(true);
  });
}

// Unlike the other three menus, this one is shown as it stands and not rebuilt on opening.
void MainWindow::OpenProfileMenu() {
  PopupAtItem(profileMenu_, items::ProfileSelect, [this](int profile) { SelectProfile(profile, -1); });
}

void MainWindow::OpenDeviceMenu() {
  deviceMenu_.clear();
  for (int i = 0; i < devices_.Count(); ++i) {
    DeviceModel* device = devices_.Get(i);
    // Skipped devices make menu rows and table indices differ, so the action carries the index.
    // With device 1 of three unusable, the two rows carry 0 and 2.
    if (!device->IsUsable(true)) continue;
    deviceMenu_.addAction(device->Info().name)->setData(i);
  }
  PopupAtItem(deviceMenu_, items::DeviceSelectPopup, [this](int index) {
    // When the chosen device cannot be selected, the next one is tried instead.
    if (!SelectDevice(index, false)) SelectNextDevice();
  });
}

void MainWindow::OpenModeMenu() {
  DeviceModel* device = devices_.Current();
  // With fewer than two modes there is nothing to choose, so no menu opens.
  if (!device || device->Info().modeCount < 2) return;
  modeMenu_.clear();
  const int current = device->GetCurrentMode();
  for (int mode = 0; mode < device->Info().modeCount; ++mode) {
    // Captions count from one while the data stays zero-based: mode 0 is shown with the number 1.
    QAction* action = modeMenu_.addAction(MenuSafeText(GetText(TextId::Mode) + QString::number(mode + 1)));
    action->setData(mode);
    if (mode == current) modeMenu_.setDefaultAction(action);
  }
  PopupAtItem(modeMenu_, items::ModeSelect, [this](int mode) {
    // The current device is fetched again because it may have changed while the menu ran the event
    // loop.
    if (DeviceModel* chosen = devices_.Current()) chosen->SetCurrentMode(mode);
  });
}

// Resets only after the box answers 1; without a messageBox hook nobody can confirm, so nothing is
// reset.
void MainWindow::ResetDefault() {
  if (!hooks_.messageBox) return;
  if (hooks_.messageBox(QStringLiteral("skin_message.ini"), GetText(TextId::ResetProfileQuestion),
                        GetText(TextId::Default), GetText(TextId::ResetProfileAdvice)) != 1)
    return;
  if (DeviceModel* device = devices_.Current()) device->ResetCurrentProfile();
  RefreshProfileSelector();
}

}  // namespace q905
