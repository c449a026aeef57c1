// The performance page: the repeat delay and speed of a profile, tried out
// in the system while the sliders move.

#include "keyboard/pages/KeyboardPageSet.h"

#include "keyboard/KeyboardDevice.h"
#include "macro/DescribeAssignment.h"
#include "sys/RepeatSettings.h"
#include "text/Texts.h"
#include "skin/SkinItems.h"

namespace q905 {

namespace {

namespace items = skin_items::q905_performance;
constexpr uint32_t White = 0xFFFFFF, Grey = 0x808080;
constexpr int Centre = 0, Left = -1;

void Caption(q905::Skin& s, QLatin1StringView name, int size, uint32_t colour, int alignment = Left) {
  s.DressItemPlain(QString(name), QString(), alignment, size, colour, 0, false, false, false, {});
}
}  // namespace

QString KeyboardPageSet::RepeatDelayCaption(int delay) {
  const float seconds = float(RepeatDelaySeconds(delay));
  return GetText(TextId::RepeatDelay) + QStringLiteral("...") + ShownDecimal(double(seconds), 2) +
         QStringLiteral(" Sec.");
}

QString KeyboardPageSet::RepeatSpeedCaption(int speed) {
  const float perSecond = float(RepeatCharactersPerSecond(speed));
  return GetText(TextId::RepeatSpeed) + QStringLiteral("...") + ShownDecimal(double(perSecond), 2) +
         QStringLiteral(" T/S.");
}

void KeyboardPageSet::PreparePerformance(q905::Skin& s) {
  Caption(s, items::RepeatDelayCaption, 12, White);
  Caption(s, items::RepeatSpeedCaption, 12, White);
  for (QLatin1StringView name :
       {items::SlowCaption, items::FastCaption, items::RepeatSpeedSlowCaption, items::RepeatSpeedFastCaption})
    Caption(s, name, 10, Grey, Centre);
  Caption(s, items::TestRepeatCaption, 10, Grey);
  // A short delay is the fast end: the delay slider runs from its maximum
  // beside "slow" to 0 beside "fast", as the speed slider runs from slow to fast.
  s.MakeSliderItem(items::RepeatDelay, 0, MaxRepeatDelay, 0, true, true, false, 0, 0, 0, 0, false);
  s.MakeSliderItem(items::RepeatSpeed, 0, MaxRepeatSpeed, 0, false, true, false, 0, 0, 0, 0, false);
  CaptionPerformance(s);
}

void KeyboardPageSet::CaptionPerformance(q905::Skin& s) {
  s.SetItemCaption(items::SlowCaption, GetText(TextId::Slow));
  s.SetItemCaption(items::FastCaption, GetText(TextId::Fast));
  s.SetItemCaption(items::RepeatSpeedSlowCaption, GetText(TextId::Slow));
  s.SetItemCaption(items::RepeatSpeedFastCaption, GetText(TextId::Fast));
  s.SetItemCaption(items::TestRepeatCaption, GetText(TextId::TestRepeatDelaySpeed));
}

void KeyboardPageSet::RefreshRepeat() {
  q905::Skin* s = pages_[PerformancePage];
  const ProfileRecord* record = Current();
  if (!s || !record) return;
  const int delay = int(record->repeatDelay.Get());
  const int speed = int(record->repeatSpeed.Get());
  s->SetSliderPosition(items::RepeatDelay, delay);
  s->SetSliderPosition(items::RepeatSpeed, speed);
  s->SetItemCaption(items::RepeatDelayCaption, RepeatDelayCaption(delay));
  s->SetItemCaption(items::RepeatSpeedCaption, RepeatSpeedCaption(speed));
}

void KeyboardPageSet::OnPerformanceItem(SkinItem* item) {
  ProfileRecord* record = Current();
  q905::Skin* s = pages_[PerformancePage];
  if (!record || !s) return;
  // Tried in the system for the session only; nothing goes to the keyboard.
  if (item->Name == items::RepeatDelay) {
    const int delay = item->SliderPosition;
    record->repeatDelay.Set(delay);
    model_.SetShownRepeat(delay, model_.ShownSpeed());
    s->SetItemCaption(items::RepeatDelayCaption, RepeatDelayCaption(delay));
    model_.SetWindowsRepeat(RepeatValue::Delay, delay, false, false);
  } else if (item->Name == items::RepeatSpeed) {
    const int speed = item->SliderPosition;
    record->repeatSpeed.Set(speed);
    model_.SetShownRepeat(model_.ShownDelay(), speed);
    s->SetItemCaption(items::RepeatSpeedCaption, RepeatSpeedCaption(speed));
    model_.SetWindowsRepeat(RepeatValue::Speed, speed, false, false);
  }
}

}  // namespace q905
