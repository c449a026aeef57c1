#include "dialogs/SettingDialog.h"

#include "skin/SkinItems.h"
#include "text/Texts.h"

namespace q905 {

namespace items = skin_items::profile_manager;

namespace {

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t ButtonNormal = 0x808080, ButtonHot = 0xC0C0C0, ButtonPressed = 0xFFFFFF, ButtonDisabled = 0x4B4B4B;
constexpr int ProfileGroup = 1;

QString ProfileItem(int p) { return QStringLiteral("Profile%1").arg(p + 1); }

}  // namespace

int SettingDialog::OpenProfileManagerDialog(const QString& skinFile, ProfileArea* area, const QRect& rect) {
  if (IsShowing()) return 2;
  const auto markDialogOpen = hooks_.markDialogOpen;
  const auto setGameSwitching = hooks_.setGameSwitching;
  if (markDialogOpen) markDialogOpen(true);
  if (setGameSwitching) setGameSwitching(false, false);
  use_ = Use::ProfileManager;
  callerArea_ = area;
  scratch_ = area ? *area : ProfileArea{};
  if (scratch_.selected < 0 || scratch_.selected >= ProfileCount) scratch_.selected = 0;
  int result = 2;
  if (BuildSkin(skinFile, rect)) {
    DressProfileManager();
    PlaceEdit(nameEdit_, items::ProfileName);
    PlaceEdit(pathEdit_, items::GamingPathToExecuteable);
    ShowProfile(scratch_.selected);
    nameEdit_->setFocus();
    result = RunModal();
  }
  skin_.reset();
  nameEdit_->hide();
  pathEdit_->hide();
  if (result == 1 && callerArea_) *callerArea_ = scratch_;
  use_ = Use::None;
  callerArea_ = nullptr;
  if (setGameSwitching) setGameSwitching(true, false);
  if (markDialogOpen) markDialogOpen(false);
  return result;
}

void SettingDialog::DressProfileManager() {
  q905::Skin& s = *skin_;
  setWindowTitle(GetText(TextId::GameProfileManagement));
  s.DressItemPlain(items::CaptionTitle, GetText(TextId::GameProfileManagement), 0, 16, White, StyleBold, false, false,
                   false, {});
  s.DressItemPlain(items::CaptionProfileList, GetText(TextId::ProfileList), 0, 12, White, StyleBold, false, false,
                   false, {});
  s.DressItemPlain(items::CaptionProfileItem, GetText(TextId::ProfileItem), 0, 12, White, StyleBold, false, false,
                   false, {});
  s.DressItemPlain(items::CaptionProfileName, GetText(TextId::ProfileName), -1, 10, White, 0, false, false, false, {});
  s.DressItemPlain(items::CaptionHintProfileName, GetText(TextId::ProfileName), -1, 8, 0xA0A0A0, 0, false, false, false,
                   {});
  s.DressItemPlain(items::CaptionProfilePath, GetText(TextId::PathToExecutable), -1, 10, White, 0, false, false, false,
                   {});
  const std::pair<QLatin1StringView, TextId> buttons[] = {
      {items::Ok, TextId::OkButton}, {items::Cancel, TextId::CancelButton}, {items::ProfileApply, TextId::ApplyButton}};
  for (const auto& [name, text] : buttons)
    s.DressItemFourColours(name, GetText(text), 0, 10, ButtonNormal, ButtonHot, ButtonPressed, ButtonDisabled,
                           StyleBold, false, false, false, {});
  QStringList group;
  for (int p = 0; p < ProfileCount; ++p) {
    group << ProfileItem(p);
    s.DressItemFourColours(ProfileItem(p), scratch_.Name(p), 0, 12, ButtonNormal, ButtonHot, ButtonPressed,
                           ButtonDisabled, StyleBold, false, false, false, {});
    const QString mirror = ProfileItem(p) + QStringLiteral("_1");
    s.DressItemFourColours(mirror, GetText(TextId::ProfileCaption) + QString::number(p + 1), 0, 12, ButtonNormal,
                           ButtonHot, ButtonPressed, ButtonDisabled, StyleBold, false, false, false, {});
    s.LinkItems(mirror, ProfileItem(p), true, true, false);
  }
  s.MakeCheckGroup(group, ProfileGroup);
  s.RefreshCaptions({}, false);
}

void SettingDialog::ShowProfile(int p) {
  if (p < 0 || p >= ProfileCount) return;
  scratch_.selected = p;
  nameEdit_->setText(scratch_.Name(p));
  pathEdit_->setText(scratch_.Path(p));
  if (!skin_) return;
  skin_->SetItemChecked(ProfileItem(p), true);
  skin_->SetItemCaption(ProfileItem(p), nameEdit_->text());
}

void SettingDialog::CommitName() {
  scratch_.SetName(scratch_.selected, nameEdit_->text());
  ShowProfile(scratch_.selected);
}

void SettingDialog::CommitPath() {
  scratch_.SetPath(scratch_.selected, pathEdit_->text());
  ShowProfile(scratch_.selected);
}

void SettingDialog::OnProfileItem(const QString& name) {
  for (int p = 0; p < ProfileCount; ++p) {
    if (name == ProfileItem(p) || name == ProfileItem(p) + QStringLiteral("_1")) {
      ShowProfile(p);
      return;
    }
  }
  if (name == items::Browser) {
    const QString chosen = hooks_.chooseProgram ? hooks_.chooseProgram(pathEdit_->text()) : QString();
    if (chosen.isEmpty()) return;
    pathEdit_->setText(chosen);
    CommitPath();
  } else if (name == items::ProfileApply) {
    if (callerArea_) *callerArea_ = scratch_;
    if (hooks_.openProfileManager) hooks_.openProfileManager(1);
  } else if (name == items::Import) {
    const int kept = scratch_.selected;
    if (hooks_.importProfile) hooks_.importProfile(kept);
    if (hooks_.openProfileManager) hooks_.openProfileManager(-1);
    if (callerArea_) scratch_ = *callerArea_;
    scratch_.selected = kept;
    ShowProfile(kept);
    if (callerArea_) *callerArea_ = scratch_;
    if (hooks_.openProfileManager) hooks_.openProfileManager(1);
  } else if (name == items::Export) {
    if (hooks_.exportProfile) hooks_.exportProfile(scratch_.selected);
  }
}

}  // namespace q905
