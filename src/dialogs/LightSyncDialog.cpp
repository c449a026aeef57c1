#include "dialogs/SettingDialog.h"

#include "dialogs/HsvPanel.h"
#include "skin/SkinItems.h"
#include "text/Texts.h"

#include <QMenu>

#include <algorithm>

namespace q905 {

namespace items = skin_items::synchronize;

namespace {

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t ButtonNormal = 0x808080, ButtonHot = 0xC0C0C0, ButtonPressed = 0xFFFFFF, ButtonDisabled = 0x4B4B4B;
constexpr int ModeGroup = 2, ColourKindGroup = 3, CellGroup = 4, UserGroup = 5;
// Indexed by the record's effect, 0 to 3.
constexpr int EffectTexts[4] = {127, 128, 129, 125};
constexpr int ColourfulCycle = 2;

constexpr QLatin1StringView DeviceIcons[LightSyncDeviceTypes] = {
    items::DeviceIconKeyboard, items::DeviceIconMouse,   items::DeviceIconMousePad, items::DeviceIconHeadset,
    items::DeviceIconSpeaker,  items::DeviceIconChassis, items::DeviceIconFan,      items::DeviceIconHub};
constexpr QLatin1StringView Channels[3] = {items::Red, items::Green, items::Blue};
constexpr QLatin1StringView ChannelEdits[3] = {items::RedEdit, items::GreenEdit, items::BlueEdit};

// Item names count from 1 and slots from 0: slot 0 is UserDef1.
QString UserItem(int i) { return QStringLiteral("UserDef%1").arg(i + 1); }

// Three rows of eight and one of five make 29 cells. basicCell_ is a position in this list, so
// [1][0] is cell 8.
QStringList BasicCells() {
  QStringList cells;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < (row < 3 ? 8 : 5); ++column) cells << QStringLiteral("[%1][%2]").arg(row).arg(column);
  return cells;
}

int Channel(uint32_t colour, int channel) { return int(colour >> (8 * channel) & 0xFF); }

// Replaces one byte and leaves the others: colour 0x00FF0000 with channel 1 and value 300 is
// clamped to 255 and gives 0x00FFFF00.
uint32_t WithChannel(uint32_t colour, int channel, int value) {
  const uint32_t shift = uint32_t(8 * channel);
  return (colour & ~(0xFFu << shift)) | uint32_t(std::clamp(value, 0, 255)) << shift;
}

}  // namespace

int SettingDialog::OpenLightSyncDialog(const QString& skinFile, LightSyncRecord& record) {
  if (IsShowing()) return 2;
  const auto markDialogOpen = hooks_.markDialogOpen;
  const auto setGameSwitching = hooks_.setGameSwitching;
  if (markDialogOpen) markDialogOpen(true);
  lightSyncOpen_ = true;
  if (setGameSwitching) setGameSwitching(false, false);
  use_ = Use::LightSync;
  working_ = record;
  colour_ = record.colour;
  customColour_ = true;
  basicCell_ = 0;
  int result = 2;
  if (BuildSkin(skinFile, QRect())) {
    DressLightSync();
    for (int c = 0; c < 3; ++c) PlaceEdit(colourEdits_[size_t(c)], ChannelEdits[c]);
    PlaceOnItem(colourPanel_, items::ColorSelect);
    PlaceOnItem(colourBar_, items::ColorSelectBar);
    RefreshLightSyncDevices(hooks_.lightSyncDevices ? hooks_.lightSyncDevices() : 0, false);
    ShowEffectSettings();
    skin_->RefreshCaptions({}, false);
    SendPreview();
    if (hooks_.sendTickCount) hooks_.sendTickCount(-1);
    result = RunModal();
  }
  lightSyncOpen_ = false;
  previewTimer_.Stop();
  skin_.reset();
  for (QWidget* control :
       std::initializer_list<QWidget*>{colourEdits_[0], colourEdits_[1], colourEdits_[2], colourPanel_, colourBar_}) {
    control->hide();
    control->setEnabled(true);
  }
  if (result == 1) {
    working_.colour = colour_;
    record = working_;
  } else if (hooks_.sendLightSync) {
    hooks_.sendLightSync(nullptr, 0, 0, -1);
  }
  use_ = Use::None;
  if (setGameSwitching) setGameSwitching(true, false);
  if (markDialogOpen) markDialogOpen(false);
  return result;
}

void SettingDialog::DressLightSync() {
  q905::Skin& s = *skin_;
  setWindowTitle(GetText(TextId::LightingSynchronization));
  s.DressItemPlain(items::CaptionTitle, GetText(TextId::LightingSynchronization), 0, 16, White, StyleBold, false, false,
                   false, {});
  const std::pair<QLatin1StringView, TextId> captions[] = {
      {items::LightEffectCaption, TextId::BacklightEffect}, {items::LightSpeedCaption, TextId::Speed},
      {items::LightSpeedSlowCaption, TextId::Slow},         {items::LightSpeedFastCaption, TextId::Fast},
      {items::LightBrightCaption, TextId::Brightness},      {items::LightBrightOffCaption, TextId::Dim},
      {items::LightBrightBrightCaption, TextId::Bright},    {items::CaptionUserDef, TextId::BasicColor},
      {items::CaptionCurrentColor, TextId::Preview}};
  for (const auto& [name, text] : captions)
    s.DressItemPlain(name, GetText(text), 0, 10, White, 0, false, false, false, {});
  const std::pair<QLatin1StringView, const char*> letters[] = {
      {items::ColorPreviewRCaption, "R:"}, {items::ColorPreviewGCaption, "G:"}, {items::ColorPreviewBCaption, "B:"}};
  for (const auto& [name, text] : letters)
    s.DressItemPlain(name, QLatin1String(text), 0, 10, White, 0, false, false, false, {});
  for (QLatin1StringView name : {items::LedSetupCaption, items::LedRgbModeCaption, items::LedSingleModeCaption})
    s.DressItemPlain(name, QString(), 0, 10, White, 0, false, false, false, {});
  s.DressItemFourColours(items::Ok, GetText(TextId::SaveButton), 0, 10, ButtonNormal, ButtonHot, ButtonPressed,
                         ButtonDisabled, StyleBold, false, false, false, {});
  s.DressItemFourColours(items::Cancel, GetText(TextId::CancelButton), 0, 10, ButtonNormal, ButtonHot, ButtonPressed,
                         ButtonDisabled, StyleBold, false, false, false, {});
  s.DressItemFourColours(items::LightEffectSelect, QString(), 0, 10, White, White, White, ButtonDisabled, StyleBold,
                         false, false, false, {});
  for (QLatin1StringView icon : DeviceIcons) {
    s.MakeCheckItem(icon, -1, false);
    s.SetItemEnabled(icon, false);
  }
  s.MakeCheckGroup({items::LedRgbMode, items::LedSingleMode}, ModeGroup);
  s.SetItemChecked(working_.modeFlag ? items::LedRgbMode : items::LedSingleMode, true);
  s.MakeCheckGroup({items::StandardColor, items::CustomColor}, ColourKindGroup);
  s.MakeCheckGroup(BasicCells(), CellGroup);
  QStringList users;
  for (int i = 0; i < 9; ++i) users << UserItem(i);
  s.MakeCheckGroup(users, UserGroup);
  for (const QString& user : users) s.MakeColourItem(user, 255);
  s.MakeColourItem(items::CurrentColor, 255);
  for (QLatin1StringView channel : Channels)
    s.MakeSliderItem(channel, 0, 255, 0, false, true, false, 0, 0, 0, 0, false);
  s.MakeSliderItem(items::LightSpeedTrackBar, 0, 3, working_.speed, false, true, false, 0, 0, 0, 0, false);
  s.MakeSliderItem(items::LightBrightTrackBar, 0, 3, working_.brightness, false, true, false, 0, 0, 0, 0, false);
  s.SetItemEnabled(items::AppendToUser, false);
}

void SettingDialog::RefreshLightSyncDevices(int presentMask, bool sendPreview) {
  if (!lightSyncOpen_ || !skin_) return;
  presentMask_ = presentMask;
  for (int type = 0; type < LightSyncDeviceTypes; ++type) {
    const bool present = (presentMask >> type & 1) != 0;
    skin_->SetItemEnabled(DeviceIcons[type], present);
    skin_->SetItemChecked(DeviceIcons[type], present && (working_.deviceMask >> type & 1) != 0);
  }
  if (sendPreview) SendPreview();
}

void SettingDialog::ShowEffectSettings() {
  if (!skin_) return;
  q905::Skin& s = *skin_;
  s.SetSliderPosition(items::LightBrightTrackBar, working_.brightness);
  s.SetItemCaption(items::LightEffectSelect, GetText(EffectTexts[std::min<int>(working_.effect, 3)]));
  s.SetSliderPosition(items::LightSpeedTrackBar, working_.speed);
  s.SetItemEnabled(items::LightSpeedTrackBar, working_.modeFlag != 0 || working_.effect != 0);
  ShowColourPart();
}

bool SettingDialog::ColourActive() const { return working_.modeFlag == 0 && working_.effect != ColourfulCycle; }

void SettingDialog::ShowColourPart() {
  if (!skin_) return;
  q905::Skin& s = *skin_;
  const bool active = ColourActive();
  for (int i = 0; i < 9; ++i) {
    const uint32_t slot = working_.userColours[size_t(i)];
    // An empty slot (or an inactive part) stays unpainted.
    s.SetItemColour(UserItem(i), slot == LightSyncEmptyColour ? 0 : slot,
                    active && slot != LightSyncEmptyColour ? 255 : 0, false);
    s.SetItemEnabled(UserItem(i), active);
  }
  guard_ = true;
  for (int c = 0; c < 3; ++c) {
    s.SetSliderPosition(Channels[c], Channel(colour_, c));
    s.SetItemEnabled(Channels[c], active);
    QLineEdit* edit = colourEdits_[size_t(c)];
    edit->setText(QString::number(Channel(colour_, c)));
    edit->setEnabled(active);
    edit->setVisible(active && s.FindItem(ChannelEdits[c]));
  }
  guard_ = false;
  for (HsvPanel* control : {colourPanel_, colourBar_}) {
    control->setEnabled(active);
    control->setVisible(active && control->property("hasItem").toBool());
  }
  if (movePanel_) {
    colourPanel_->SetColour(colour_);
    colourBar_->SetColour(colour_);
  }
  s.SetItemColour(items::CurrentColor, colour_, active ? 255 : 0, false);
  s.SetItemChecked(customColour_ ? items::CustomColor : items::StandardColor, true);
  const QStringList cells = BasicCells();
  s.SetItemChecked(cells.value(basicCell_), true);
  s.SetItemsEnabled(cells, !customColour_);
  s.Flush(false);
}

void SettingDialog::SendPreview() {
  if (!lightSyncOpen_ || !hooks_.sendLightSync) return;
  LightSyncRecord preview = working_;
  preview.colour = colour_;
  hooks_.sendLightSync(&preview, 0, 1, -1);
}

void SettingDialog::OpenEffectMenu() {
  SkinItem* item = skin_->FindItem(items::LightEffectSelect);
  if (!item) return;
  QMenu menu(this);
  for (int effect = 0; effect < 4; ++effect) menu.addAction(GetText(EffectTexts[effect]))->setData(effect);
  const IntRect& r = item->MainPart.rect;
  QAction* chosen = menu.exec(surface_->mapToGlobal(QPoint(r.left, r.bottom)));
  if (!chosen || !skin_) return;
  working_.effect = uint8_t(chosen->data().toInt());
  ShowEffectSettings();
  SendPreview();
}

void SettingDialog::OnLightSyncItem(const QString& name) {
  q905::Skin& s = *skin_;
  const SkinItem* item = s.FindItem(name);
  if (name == items::LightEffectSelect) {
    OpenEffectMenu();
  } else if (name == items::LedRgbMode || name == items::LedSingleMode) {
    working_.modeFlag = name == items::LedRgbMode ? 1 : 0;
    ShowEffectSettings();
    SendPreview();
  } else if (name == items::LightSpeedTrackBar || name == items::LightBrightTrackBar) {
    const auto position = uint8_t(std::clamp(item->SliderPosition, 0, 3));
    (name == items::LightSpeedTrackBar ? working_.speed : working_.brightness) = position;
    ShowEffectSettings();
    SendPreview();
  } else if (name == items::StandardColor || name == items::CustomColor) {
    customColour_ = name == items::CustomColor;
    ShowColourPart();
  } else if (name == items::AppendToUser) {
    int slot = -1;
    for (int i = 0; i < 9 && slot < 0; ++i)
      if (s.IsItemChecked(UserItem(i))) slot = i;
    for (int i = 0; i < 9 && slot < 0; ++i)
      if (working_.userColours[size_t(i)] == LightSyncEmptyColour) slot = i;
    if (slot < 0) {
      s.SetItemEnabled(items::AppendToUser, false);
      return;
    }
    working_.userColours[size_t(slot)] = colour_;
    s.SetItemChecked(UserItem(slot), true);
    ShowColourPart();
  } else {
    for (int type = 0; type < LightSyncDeviceTypes; ++type) {
      if (name != DeviceIcons[type]) continue;
      working_.deviceMask = item->Checked ? working_.deviceMask | 1u << type : working_.deviceMask & ~(1u << type);
      SendPreview();
      return;
    }
    const int cell = BasicCells().indexOf(name);
    if (cell >= 0) {
      basicCell_ = cell;
      ShowColourPart();
      return;
    }
    for (int c = 0; c < 3; ++c) {
      if (name != Channels[c]) continue;
      colour_ = WithChannel(colour_, c, item->SliderPosition);
      ShowColourPart();
      SendPreview();
      return;
    }
    for (int i = 0; i < 9; ++i) {
      if (name != UserItem(i)) continue;
      const bool ctrl = hooks_.ctrlDown && hooks_.ctrlDown();
      uint32_t& slot = working_.userColours[size_t(i)];
      if (ctrl) slot = colour_;
      colour_ = slot == LightSyncEmptyColour ? 0 : slot;
      s.SetItemEnabled(items::AppendToUser, true);
      ShowColourPart();
      if (!ctrl) SendPreview();
      return;
    }
  }
}

void SettingDialog::OnPanelPick(uint32_t colour) {
  if (!customColour_ || colour == colour_ || !skin_) return;
  colour_ = colour;
  movePanel_ = false;
  ShowColourPart();
  movePanel_ = true;
  RestartTimer(previewTimer_, true);
}

void SettingDialog::OnColourEdit(int channel) {
  if (guard_ || !skin_) return;
  QLineEdit* edit = colourEdits_[size_t(channel)];
  bool ok = false;
  const int value = std::clamp(edit->text().toInt(&ok), 0, 255);
  const QString clamped = QString::number(ok ? value : 0);
  if (edit->text() != clamped) edit->setText(clamped);
  if (skin_->FindItem(Channels[channel])) {
    skin_->SetSliderPosition(Channels[channel], ok ? value : 0);
    skin_->Flush(false);
  }
  // The colour follows the edits; a burst of typing sends one preview.
  RestartTimer(previewTimer_, true);
}

void SettingDialog::OnPreviewTimer() {
  previewTimer_.Stop();
  uint32_t colour = 0;
  for (int c = 0; c < 3; ++c) colour = WithChannel(colour, c, colourEdits_[size_t(c)]->text().toInt());
  colour_ = colour;
  if (!lightSyncOpen_) return;
  ShowColourPart();
  SendPreview();
}

}  // namespace q905
