// The lighting page: effect, speed, brightness and basic colour of the
// current profile, each change sent to the keyboard at once.

#include "keyboard/pages/KeyboardPageSet.h"

#include "device/KeyboardLimits.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/LightingTables.h"
#include "macro/DescribeAssignment.h"
#include "skin/SkinItems.h"
#include "text/Texts.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace q905 {

namespace {

namespace items = skin_items::q905_backlight;
// Each value has three equal bytes, so it reads the same whether red or blue comes first.
constexpr uint32_t White = 0xFFFFFF, Grey = 0x808080, DarkGrey = 0x4B4B4B, Swatch9User = 0x323232;
constexpr int Left = -1, Centre = 0;

// Swatch i of 1 to 9.
constexpr QLatin1StringView Swatches[9] = {items::BasicColor1, items::BasicColor2, items::BasicColor3,
                                           items::BasicColor4, items::BasicColor5, items::BasicColor6,
                                           items::BasicColor7, items::BasicColor8, items::BasicColor9};
QString SwatchName(int i) { return Swatches[size_t(i - 1)]; }

constexpr QLatin1StringView ComponentSliders[3] = {items::ColorPreviewR, items::ColorPreviewG, items::ColorPreviewB};
constexpr QLatin1StringView ComponentEdits[3] = {items::ColorPreviewEditR, items::ColorPreviewEditG,
                                                 items::ColorPreviewEditB};

void Caption(q905::Skin& s, QLatin1StringView name, int size, uint32_t colour, int alignment = Left) {
  s.DressItemPlain(QString(name), QString(), alignment, size, colour, 0, false, false, false, {});
}
void Recolour(q905::Skin& s, QLatin1StringView name, uint32_t colour) {
  const SkinItem* item = s.FindItem(QString(name));
  if (!item || std::all_of(item->Fonts.begin(), item->Fonts.end(),
                           [colour](const SkinFont& font) { return font.colour == colour; }))
    return;
  s.SetItemTextColour(QString(name), colour, true);
}
// The page is refreshed at every live change an SDK client makes, up to 20
// a second: what it shows already is not laid out and drawn again.
void Recaption(q905::Skin& s, QLatin1StringView name, const QString& text) {
  const SkinItem* item = s.FindItem(QString(name));
  if (item && item->Caption != text) s.SetItemCaption(QString(name), text);
}

void MoveSlider(q905::Skin& s, QLatin1StringView name, int position) {
  const SkinItem* item = s.FindItem(QString(name));
  if (!item || (item->Kind == KindSlider &&
                item->SliderPosition == std::max(item->SliderMin, std::min(position, item->SliderMax))))
    return;
  s.SetSliderPosition(QString(name), position);
}

struct Effect {
  int index;
  const LightingEffect* table;  // none for an index outside the table
};
}  // namespace

void KeyboardPageSet::PrepareLighting(q905::Skin& s) {
  Caption(s, items::BacklightEffectCaption, 12, White);
  for (QLatin1StringView name :
       {items::BasicColorCaption, items::ColorPreviewCaption, items::BrightnessCaption, items::SpeedCaption})
    Caption(s, name, 12, White);
  for (QLatin1StringView name :
       {items::BrightnessDarkCaption, items::BrightnessLightCaption, items::SpeedSlowCaption, items::SpeedFastCaption,
        items::ColorPreviewRCaption, items::ColorPreviewGCaption, items::ColorPreviewBCaption})
    Caption(s, name, 10, Grey, Centre);
  Caption(s, items::BacklightEffectUserMode, 10, White, Centre);
  s.DressItemFourColours(items::BacklightEffect, QString(), Centre, 12, White, 0xC0C0C0, White, DarkGrey, StyleBold,
                         false, false, false, {});
  s.MakeCheckGroup({items::LightEffect, items::LightEffectUserMode}, 1);
  s.DressItemFourColours(items::LightEffect, QString(), Centre, 10, White, White, White, Grey, 0, true, false, false,
                         {});
  s.DressItemFourColours(items::LightEffectUserMode, QString(), Centre, 10, White, White, White, Grey, 0, true, false,
                         false, {});
  s.SetItemChecked(items::LightEffect, true);
  QStringList swatches;
  for (int i = 1; i <= 9; ++i) swatches << SwatchName(i);
  s.MakeCheckGroup(swatches, 2);
  for (int i = 1; i <= 9; ++i) {
    s.MakeSwatchItem(SwatchName(i), false);
    if (i < 9)
      s.SetItemColour(SwatchName(i), BasicColors[size_t(i - 1)].Value(), 100, false);
    else
      s.SetItemSpectrum(SwatchName(i), true);
  }
  s.MakeSwatchItem(items::ColorPreview, false);
  for (QLatin1StringView name : ComponentSliders)
    s.MakeSliderItem(QString(name), 0, 255, 0, false, true, false, 0, 0, 0, 0, false);
  s.MakeSliderItem(items::Brightness, 0, MaxBrightness, 0, false, true, false, 0, 0, 0, 0, false);
  s.MakeSliderItem(items::Speed, 0, MaxEffectSpeed, 0, false, true, false, 0, 0, 0, 0, false);
  CaptionLighting(s);
}

void KeyboardPageSet::CaptionLighting(q905::Skin& s) {
  s.SetItemCaption(items::BacklightEffectCaption, GetText(TextId::BacklightEffect));
  s.SetItemCaption(items::LightEffect, GetText(TextId::BacklightEffect));
  s.SetItemCaption(items::LightEffectUserMode, GetText(TextId::Customize));
  s.SetItemCaption(items::BasicColorCaption, GetText(TextId::BasicColor));
  s.SetItemCaption(items::ColorPreviewCaption, GetText(TextId::Preview));
  s.SetItemCaption(items::ColorPreviewRCaption, QStringLiteral("R:"));
  s.SetItemCaption(items::ColorPreviewGCaption, QStringLiteral("G:"));
  s.SetItemCaption(items::ColorPreviewBCaption, QStringLiteral("B:"));
  s.SetItemCaption(items::BrightnessCaption, GetText(TextId::Brightness));
  s.SetItemCaption(items::BrightnessDarkCaption, GetText(TextId::Dim));
  s.SetItemCaption(items::BrightnessLightCaption, GetText(TextId::Bright));
  s.SetItemCaption(items::SpeedCaption, GetText(TextId::Speed));
  s.SetItemCaption(items::SpeedSlowCaption, GetText(TextId::Slow));
  s.SetItemCaption(items::SpeedFastCaption, GetText(TextId::Fast));
}

void KeyboardPageSet::FillEffectMenu() {
  if (!effectMenu_) return;
  effectMenu_->clear();
  for (size_t i = 0; i < LightingEffects.size(); ++i)
    effectMenu_->addAction(GetText(LightingEffects[i].captionText))->setData(int(i));
}

// The controls are held by QPointer, which turns null when its widget is destroyed, hence the test
// before each hide.
void KeyboardPageSet::HidePicker() {
  for (QWidget* w : {static_cast<QWidget*>(picker_.panel), static_cast<QWidget*>(picker_.bar)})
    if (w) w->hide();
  for (const auto& edit : picker_.edits)
    if (edit) edit->hide();
}

void KeyboardPageSet::RefreshLighting() {
  q905::Skin* sp = pages_[LightingPage];
  const ProfileRecord* record = Current();
  if (!sp || !record) return;
  q905::Skin& s = *sp;
  const uint8_t* h = record->header.settings;
  const int mode = model_.GetCurrentMode();
  const int e = h[header_byte::Effect0 + std::clamp(mode, 0, ModeCount - 1)];
  const LightingEffect* effect = e >= 0 && e < int(LightingEffects.size()) ? &LightingEffects[size_t(e)] : nullptr;
  const bool userMode = h[header_byte::UserMode] != 0;

  // 1. the effect
  Recaption(s, items::BacklightEffect, effect ? GetText(effect->captionText) : QString());
  s.SetItemChecked(items::LightEffect, true);
  Recaption(s, items::BacklightEffectUserMode,
            GetText(TextId::Customize) + (h[header_byte::UserLayer] == 0 ? QStringLiteral("-1") : QString()));
  s.SetItemEnabled(items::LightEffect, false);
  s.SetItemEnabled(items::LightEffectUserMode, false);

  // 2. speed
  std::optional<int> speed;
  if (effect && effect->speedApplies && !userMode) speed = h[header_byte::EffectSpeed];
  Recolour(s, items::SpeedCaption, speed ? White : DarkGrey);
  Recolour(s, items::SpeedSlowCaption, speed ? Grey : DarkGrey);
  Recolour(s, items::SpeedFastCaption, speed ? Grey : DarkGrey);
  MoveSlider(s, items::Speed, speed.value_or(0));
  s.SetItemEnabled(items::Speed, speed.has_value());
  MoveSlider(s, items::Brightness, h[header_byte::Brightness]);

  // 3. colour
  std::optional<int> colour;
  if (effect && effect->colorApplies) colour = h[header_byte::BasicColor];
  if (userMode) colour = record->userColor;
  Recolour(s, items::BasicColorCaption, colour ? White : DarkGrey);
  Recolour(s, items::ColorPreviewCaption, colour ? White : DarkGrey);
  for (QLatin1StringView name : {items::ColorPreviewRCaption, items::ColorPreviewGCaption, items::ColorPreviewBCaption})
    Recolour(s, name, colour ? Grey : DarkGrey);
  for (QLatin1StringView name : ComponentSliders) s.SetItemEnabled(QString(name), colour.has_value());

  // 4. the picker set
  if (IsActive(LightingPage) && GetKeyboardUi().IsCurrentDevice(device_)) {
    if (!colour) {
      HidePicker();
    } else {
      if (picker_.panel && !picker_.panel->isVisible())
        services_.PlaceOnItemBackdrop(sp, items::ColorSelectPanel, picker_.panel);
      if (picker_.bar && !picker_.bar->isVisible())
        services_.PlaceOnItemBackdrop(sp, items::ColorSelectPanel1, picker_.bar);
      for (int i = 0; i < 3; ++i)
        if (picker_.edits[size_t(i)] && !picker_.edits[size_t(i)]->isVisible())
          services_.PlaceOnItem(sp, QString(ComponentEdits[i]), picker_.edits[size_t(i)], false);
    }
  }

  // 5. swatches
  if (!colour) s.SetItemColour(items::ColorPreview, 0, 0, true);
  // Unchecking a group member unchecks the whole group, so the checked swatch comes last.
  for (int i = 1; i <= 9; ++i) {
    if (!colour || *colour != i - 1) s.SetItemChecked(SwatchName(i), false);
    s.SetItemEnabled(SwatchName(i), colour.has_value());
  }
  if (colour && *colour >= 0 && *colour < 9) s.SetItemChecked(SwatchName(*colour + 1), true);
  if (userMode)
    s.SetItemColour(SwatchName(9), Swatch9User, 100, true);
  else
    s.SetItemSpectrum(SwatchName(9), true);

  // 6. the preview of the basic colour
  if (effect && effect->colorApplies) RefreshColourPreview(h[header_byte::BasicColor]);

  // 7. keys of the view take marks only in user mode
  if (IsActive(LightingPage) && view_) {
    if (!userMode) view_->ClearKeyMarks();
    view_->SetKeysEnabled(userMode && device_.KeyMap().Valid());
  }
}

void KeyboardPageSet::RefreshColourPreview(int colourIndex) {
  q905::Skin* s = pages_[LightingPage];
  if (!s || colourIndex < 0 || colourIndex >= int(BasicColors.size())) return;
  const BasicColor& c = BasicColors[size_t(colourIndex)];
  s->SetItemColour(items::ColorPreview, c.Value(), 100, true);
  const int parts[3] = {c.red, c.green, c.blue};
  writingEdits_ = true;
  for (int i = 0; i < 3; ++i) {
    MoveSlider(*s, ComponentSliders[i], parts[i]);
    const QString text = QString::number(parts[i]);
    if (picker_.edits[size_t(i)] && picker_.edits[size_t(i)]->text() != text) picker_.edits[size_t(i)]->setText(text);
  }
  if (picker_.setColour) picker_.setColour(c.Value());
  writingEdits_ = false;
}

void KeyboardPageSet::OnLightingItem(q905::Skin& skin, SkinItem* item) {
  ProfileRecord* record = Current();
  if (!record) return;
  uint8_t* h = record->header.settings;
  const QString& name = item->Name;
  if (name == items::BacklightEffect) {
    const std::weak_ptr<bool> alive = alive_;
    services_.PopupMenu(
        effectMenu_, &skin, item,
        [this, alive](int tag) {
          ProfileRecord* r = alive.expired() || !*alive.lock() ? nullptr : Current();
          if (!r || tag < 0 || tag >= int(LightingEffects.size())) return;
          r->header.settings[header_byte::UserMode] = 0;
          r->header.settings[header_byte::Effect0 + std::clamp(model_.GetCurrentMode(), 0, ModeCount - 1)] =
              uint8_t(tag);
          RefreshLighting();
          device_.LiveChange(0, false, false);
        },
        false);
  } else if (name == items::Brightness || name == items::Speed) {
    h[header_byte::LightingChanged] = 1;
    const bool speed = name == items::Speed;
    h[speed ? header_byte::EffectSpeed : header_byte::Brightness] =
        uint8_t(std::clamp(item->SliderPosition, 0, speed ? MaxEffectSpeed : MaxBrightness));
    device_.LiveChange(0, false, false);
  } else if (const auto swatch = std::find(std::begin(Swatches), std::end(Swatches), name);
             swatch != std::end(Swatches)) {
    h[header_byte::BasicColor] = uint8_t(swatch - std::begin(Swatches));
    RefreshLighting();
    device_.LiveChange(0, false, false);
  }
}

void KeyboardPageSet::OnPickerColourChange() {
  // The picker only previews: the profile keeps its basic colour.
  const ProfileRecord* record = Current();
  if (!record || writingEdits_ || !picker_.colour) return;
  const uint8_t* h = record->header.settings;
  const int e = h[header_byte::Effect0 + std::clamp(model_.GetCurrentMode(), 0, ModeCount - 1)];
  if (e < 0 || e >= int(LightingEffects.size()) || !LightingEffects[size_t(e)].colorApplies) return;
  const int c = h[header_byte::BasicColor];
  if (c >= int(BasicColors.size())) return;
  if (picker_.colour() != BasicColors[size_t(c)].Value()) RefreshColourPreview(c);
}

void KeyboardPageSet::OnPickerEditChange(QLineEdit& edit) {
  q905::Skin* s = pages_[LightingPage];
  if (!s || writingEdits_ || !edit.hasFocus()) return;
  for (int i = 0; i < 3; ++i) {
    if (picker_.edits[size_t(i)] != &edit) continue;
    bool ok = false;
    const int value = edit.text().toInt(&ok);
    s->SetSliderPosition(QString(ComponentSliders[i]), ok ? value : 0);
  }
}

}  // namespace q905
