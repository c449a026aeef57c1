// The performance page: the repeat delay and speed of a profile, tried out
// in the system while the sliders move.

#include "keyboard/pages/KeyboardPageSet.h"

#include "keyboard/KeyboardDevice.h"
#include "macro/DescribeAssignment.h"
#include "sys/RepeatSettings.h"
#include "text/Texts.h"

namespace q905 {

namespace {
constexpr uint32_t White = 0xFFFFFF, Grey = 0x808080;
constexpr int Centre = 0, Left = -1;

void Caption(q905::Skin& s, const char* name, int size, uint32_t colour, int alignment = Left) {
  s.DressItemPlain(QString::fromLatin1(name), QString(), alignment, size, colour, 0, false, false, false, {});
}
}  // namespace

QString KeyboardPageSet::RepeatDelayCaption(int delay) {
  const float seconds = float(RepeatDelaySeconds(delay));
  return ProgramText(95) + QStringLiteral("...") + ShownDecimal(double(seconds), 2) + QStringLiteral(" Sec.");
}

QString KeyboardPageSet::RepeatSpeedCaption(int speed) {
  const float perSecond = float(RepeatCharactersPerSecond(speed));
  return ProgramText(100) + QStringLiteral("...") + ShownDecimal(double(perSecond), 2) + QStringLiteral(" T/S.");
}

void KeyboardPageSet::PreparePerformance(q905::Skin& s) {
  Caption(s, "Repeat Delay Caption", 12, White);
  Caption(s, "Repeat Speed Caption", 12, White);
  for (const char* name : {"Slow Caption", "Fast Caption", "Repeat Speed Slow Caption", "Repeat Speed Fast Caption"})
    Caption(s, name, 10, Grey, Centre);
  Caption(s, "Test Repeat Caption", 10, Grey);
  // A short delay is the fast end: the delay slider runs from its maximum
  // beside "slow" to 0 beside "fast", as the speed slider runs from slow to fast.
  s.MakeSliderItem(QStringLiteral("Repeat Delay"), 0, MaxRepeatDelay, 0, true, true, false, 0, 0, 0, 0, false);
  s.MakeSliderItem(QStringLiteral("Repeat Speed"), 0, MaxRepeatSpeed, 0, false, true, false, 0, 0, 0, 0, false);
  CaptionPerformance(s);
}

void KeyboardPageSet::CaptionPerformance(q905::Skin& s) {
  s.SetItemCaption(QStringLiteral("Slow Caption"), ProgramText(98));
  s.SetItemCaption(QStringLiteral("Fast Caption"), ProgramText(99));
  s.SetItemCaption(QStringLiteral("Repeat Speed Slow Caption"), ProgramText(98));
  s.SetItemCaption(QStringLiteral("Repeat Speed Fast Caption"), ProgramText(99));
  s.SetItemCaption(QStringLiteral("Test Repeat Caption"), ProgramText(85));
}

void KeyboardPageSet::RefreshRepeat() {
  q905::Skin* s = pages_[PerformancePage];
  const ProfileRecord* record = Current();
  if (!s || !record) return;
  const int delay = int(record->repeatDelay.Get());
  const int speed = int(record->repeatSpeed.Get());
  s->SetSliderPosition(QStringLiteral("Repeat Delay"), delay);
  s->SetSliderPosition(QStringLiteral("Repeat Speed"), speed);
  s->SetItemCaption(QStringLiteral("Repeat Delay Caption"), RepeatDelayCaption(delay));
  s->SetItemCaption(QStringLiteral("Repeat Speed Caption"), RepeatSpeedCaption(speed));
}

void KeyboardPageSet::OnPerformanceItem(SkinItem* item) {
  ProfileRecord* record = Current();
  q905::Skin* s = pages_[PerformancePage];
  if (!record || !s) return;
  // Tried in the system for the session only; nothing goes to the keyboard.
  if (item->Name == QLatin1String("Repeat Delay")) {
    const int delay = item->SliderPosition;
    record->repeatDelay.Set(delay);
    model_.SetShownRepeat(delay, model_.ShownSpeed());
    s->SetItemCaption(QStringLiteral("Repeat Delay Caption"), RepeatDelayCaption(delay));
    model_.SetWindowsRepeat(RepeatValue::Delay, delay, false, false);
  } else if (item->Name == QLatin1String("Repeat Speed")) {
    const int speed = item->SliderPosition;
    record->repeatSpeed.Set(speed);
    model_.SetShownRepeat(model_.ShownDelay(), speed);
    s->SetItemCaption(QStringLiteral("Repeat Speed Caption"), RepeatSpeedCaption(speed));
    model_.SetWindowsRepeat(RepeatValue::Speed, speed, false, false);
  }
}

}  // namespace q905
