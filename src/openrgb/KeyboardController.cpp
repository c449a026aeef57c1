#include "openrgb/KeyboardController.h"

#include "keyboard/LightingTables.h"
#include "text/Texts.h"

#include <algorithm>

namespace q905::sdk {
namespace {
constexpr int RainbowSwatch = 8;
}

Controller DescribeKeyboard(const KeyboardStatus& status, const QString& location) {
  Controller c;
  c.type = DeviceTypeKeyboard;
  c.name = QStringLiteral("Q905");
  c.vendor = QStringLiteral("Q905");
  c.description = status.productName.isEmpty() ? QStringLiteral("Q905 gaming keyboard") : status.productName;
  c.version = status.firmwareVersion;
  c.serial = status.deviceName;
  c.location = location;
  c.activeMode = status.lighting.effect;
  const int colour = std::clamp(status.lighting.colour, 0, int(BasicColors.size()) - 1);
  const uint32_t colourValue = BasicColors[size_t(colour)].Value();
  for (size_t i = 0; i < LightingEffects.size(); ++i) {
    const LightingEffect& effect = LightingEffects[i];
    Mode mode;
    mode.name = GetText(effect.captionText);
    mode.value = int32_t(i);
    mode.flags = HasBrightness | ManualSave;
    mode.brightnessMax = MaxBrightness;
    mode.brightness = uint32_t(status.lighting.brightness);
    if (effect.speedApplies) {
      mode.flags |= HasSpeed;
      mode.speedMax = MaxEffectSpeed;
      mode.speed = uint32_t(status.lighting.speed);
    }
    if (effect.colorApplies) {
      mode.flags |= HasModeSpecificColor | HasRandomColor;
      mode.colorsMin = mode.colorsMax = 1;
      mode.colorMode = colour == RainbowSwatch ? ColorRandom : ColorModeSpecific;
      mode.colors = {colourValue};
    }
    c.modes.push_back(std::move(mode));
  }
  c.zoneName = QStringLiteral("Keyboard");
  c.ledName = QStringLiteral("Keyboard");
  c.ledColor = colourValue;
  return c;
}

int NearestBasicColor(uint32_t color) {
  const int r = int(color & 0xFF), g = int((color >> 8) & 0xFF), b = int((color >> 16) & 0xFF);
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < RainbowSwatch; ++i) {
    const BasicColor& c = BasicColors[size_t(i)];
    const long distance =
        long(r - c.red) * (r - c.red) + long(g - c.green) * (g - c.green) + long(b - c.blue) * (b - c.blue);
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

std::optional<LightingChange> ChangeOfMode(const ModeUpdate& update) {
  if (update.index < 0 || update.index >= int32_t(LightingEffects.size())) return std::nullopt;
  const LightingEffect& effect = LightingEffects[size_t(update.index)];
  LightingChange change;
  change.effect = update.index;
  if (update.brightness) change.brightness = int(std::min<uint32_t>(*update.brightness, MaxBrightness));
  if (effect.speedApplies) change.speed = int(std::min<uint32_t>(update.speed, MaxEffectSpeed));
  if (effect.colorApplies) {
    if (update.colorMode == ColorRandom)
      change.colour = RainbowSwatch;
    else if (update.color)
      change.colour = NearestBasicColor(*update.color);
  }
  return change;
}

LightingChange ChangeOfColor(uint32_t color) {
  LightingChange change;
  change.colour = NearestBasicColor(color);
  return change;
}

}  // namespace q905::sdk
