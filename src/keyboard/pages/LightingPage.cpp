// The lighting page: effect, speed, brightness and basic colour of the
// current profile, each change sent to the keyboard at once.

#include "keyboard/pages/KeyboardPageSet.h"

#include "device/KeyboardLimits.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/LightingTables.h"
#include "macro/DescribeAssignment.h"

#include <algorithm>
#include <optional>

namespace q905 {

namespace {
constexpr uint32_t White = 0xFFFFFF, Grey = 0x808080, DarkGrey = 0x4B4B4B, Swatch9User = 0x323232;
constexpr int Left = -1, Centre = 0;

QString L(const char* name) { return QString::fromLatin1(name); }
QString SwatchName(int i) { return QStringLiteral("Basic Color%1").arg(i); }

const char* const ComponentSliders[3] = {"Color Preview R", "Color Preview G", "Color Preview B"};
const char* const ComponentEdits[3] = {"Color Preview Edit R", "Color Preview Edit G", "Color Preview Edit B"};

void Caption(q905::Skin& s, const char* name, int size, uint32_t colour, int alignment = Left) {
  s.DressItemPlain(L(name), QString(), alignment, size, colour, 0, false, false, false, {});
}
// The page is refreshed at every live change an SDK client makes, up to 20
// a second: what it shows already is not laid out and drawn again.
void Recaption(q905::Skin& s, const char* name, const QString& text) {
  const SkinItem* item = s.FindItem(L(name));
  if (item && item->Caption != text) s.SetItemCaption(L(name), text);
}

void MoveSlider(q905::Skin& s, const char* name, int position) {
  const SkinItem* item = s.FindItem(L(name));
  if (!item || (item->Kind == KindSlider &&
                item->SliderPosition == std::max(item->SliderMin, std::min(position, item->SliderMax))))
    return;
  s.SetSliderPosition(L(name), position);
}

void Recolour(q905::Skin& s, const char* name, uint32_t colour) {
  const SkinItem* item = s.FindItem(L(name));
  if (!item || std::all_of(item->Fonts.begin(), item->Fonts.end(),
                           [colour](const SkinFont& font) { return font.colour == colour; }))
    return;
  s.SetItemTextColour(L(name), colour, true);
}

struct Effect {
  int index;
  const LightingEffect* table;  // none for an index outside the table
};
}  // namespace

void KeyboardPageSet::PrepareLighting(q905::Skin& s) {
  Caption(s, "Backlight Effect Caption", 12, White);
  for (const char* name : {"Basic Color Caption", "Color Preview Caption", "Brightness Caption", "Speed Caption"})
    Caption(s, name, 12, White);
  for (const char* name :
       {"Brightness Dark Caption", "Brightness Light Caption", "Speed Slow Caption", "Speed Fast Caption",
        "Color Preview R Caption", "Color Preview G Caption", "Color Preview B Caption"})
    Caption(s, name, 10, Grey, Centre);
  Caption(s, "Backlight Effect UserMode", 10, White, Centre);
  s.DressItemFourColours(L("Backlight Effect"), QString(), Centre, 12, White, 0xC0C0C0, White, DarkGrey, StyleBold,
                         false, false, false, {});
  s.MakeCheckGroup({L("LightEffect"), L("LightEffect UserMode")}, 1);
  s.DressItemFourColours(L("LightEffect"), QString(), Centre, 10, White, White, White, Grey, 0, true, false, false, {});
  s.DressItemFourColours(L("LightEffect UserMode"), QString(), Centre, 10, White, White, White, Grey, 0, true, false,
                         false, {});
  s.SetItemChecked(L("LightEffect"), true);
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
  s.MakeSwatchItem(L("Color Preview"), false);
  for (const char* name : ComponentSliders) s.MakeSliderItem(L(name), 0, 255, 0, false, true, false, 0, 0, 0, 0, false);
  s.MakeSliderItem(L("Brightness"), 0, MaxBrightness, 0, false, true, false, 0, 0, 0, 0, false);
  s.MakeSliderItem(L("Speed"), 0, MaxEffectSpeed, 0, false, true, false, 0, 0, 0, 0, false);
  CaptionLighting(s);
}

void KeyboardPageSet::CaptionLighting(q905::Skin& s) {
  s.SetItemCaption(L("Backlight Effect Caption"), ProgramText(110));
  s.SetItemCaption(L("LightEffect"), ProgramText(110));
  s.SetItemCaption(L("LightEffect UserMode"), ProgramText(133));
  s.SetItemCaption(L("Basic Color Caption"), ProgramText(109));
  s.SetItemCaption(L("Color Preview Caption"), ProgramText(115));
  s.SetItemCaption(L("Color Preview R Caption"), QStringLiteral("R:"));
  s.SetItemCaption(L("Color Preview G Caption"), QStringLiteral("G:"));
  s.SetItemCaption(L("Color Preview B Caption"), QStringLiteral("B:"));
  s.SetItemCaption(L("Brightness Caption"), ProgramText(111));
  s.SetItemCaption(L("Brightness Dark Caption"), ProgramText(112));
  s.SetItemCaption(L("Brightness Light Caption"), ProgramText(113));
  s.SetItemCaption(L("Speed Caption"), ProgramText(114));
  s.SetItemCaption(L("Speed Slow Caption"), ProgramText(98));
  s.SetItemCaption(L("Speed Fast Caption"), ProgramText(99));
}

void KeyboardPageSet::FillEffectMenu() {
  if (!effectMenu_) return;
  effectMenu_->clear();
  for (size_t i = 0; i < LightingEffects.size(); ++i)
    effectMenu_->addAction(ProgramText(LightingEffects[i].captionText))->setData(int(i));
}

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
  Recaption(s, "Backlight Effect", effect ? ProgramText(effect->captionText) : QString());
  s.SetItemChecked(L("LightEffect"), true);
  Recaption(s, "Backlight Effect UserMode",
            ProgramText(133) + (h[header_byte::UserLayer] == 0 ? QStringLiteral("-1") : QString()));
  s.SetItemEnabled(L("LightEffect"), false);
  s.SetItemEnabled(L("LightEffect UserMode"), false);

  // 2. speed
  std::optional<int> speed;
  if (effect && effect->speedApplies && !userMode) speed = h[header_byte::EffectSpeed];
  Recolour(s, "Speed Caption", speed ? White : DarkGrey);
  Recolour(s, "Speed Slow Caption", speed ? Grey : DarkGrey);
  Recolour(s, "Speed Fast Caption", speed ? Grey : DarkGrey);
  MoveSlider(s, "Speed", speed.value_or(0));
  s.SetItemEnabled(L("Speed"), speed.has_value());
  MoveSlider(s, "Brightness", h[header_byte::Brightness]);

  // 3. colour
  std::optional<int> colour;
  if (effect && effect->colorApplies) colour = h[header_byte::BasicColor];
  if (userMode) colour = record->userColor;
  Recolour(s, "Basic Color Caption", colour ? White : DarkGrey);
  Recolour(s, "Color Preview Caption", colour ? White : DarkGrey);
  for (const char* name : {"Color Preview R Caption", "Color Preview G Caption", "Color Preview B Caption"})
    Recolour(s, name, colour ? Grey : DarkGrey);
  for (const char* name : ComponentSliders) s.SetItemEnabled(L(name), colour.has_value());

  // 4. the picker set
  if (IsActive(LightingPage) && GetKeyboardUi().IsCurrentDevice(device_)) {
    if (!colour) {
      HidePicker();
    } else {
      if (picker_.panel && !picker_.panel->isVisible())
        services_.PlaceOnItemBackdrop(sp, L("Color Select Panel"), picker_.panel);
      if (picker_.bar && !picker_.bar->isVisible())
        services_.PlaceOnItemBackdrop(sp, L("Color Select Panel1"), picker_.bar);
      for (int i = 0; i < 3; ++i)
        if (picker_.edits[size_t(i)] && !picker_.edits[size_t(i)]->isVisible())
          services_.PlaceOnItem(sp, L(ComponentEdits[i]), picker_.edits[size_t(i)], false);
    }
  }

  // 5. swatches
  if (!colour) s.SetItemColour(L("Color Preview"), 0, 0, true);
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
  s->SetItemColour(L("Color Preview"), c.Value(), 100, true);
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
  if (name == QLatin1String("Backlight Effect")) {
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
  } else if (name == QLatin1String("Brightness") || name == QLatin1String("Speed")) {
    h[header_byte::LightingChanged] = 1;
    const bool speed = name == QLatin1String("Speed");
    h[speed ? header_byte::EffectSpeed : header_byte::Brightness] =
        uint8_t(std::clamp(item->SliderPosition, 0, speed ? MaxEffectSpeed : MaxBrightness));
    device_.LiveChange(0, false, false);
  } else if (name.startsWith(QLatin1String("Basic Color")) && name.size() == 12) {
    const int i = name.back().digitValue();
    if (i < 1 || i > 9) return;
    h[header_byte::BasicColor] = uint8_t(i - 1);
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
    s->SetSliderPosition(L(ComponentSliders[i]), ok ? value : 0);
  }
}

}  // namespace q905
