#pragma once
// The lighting effects (header bytes 8..11) and the basic colours (header
// byte 4) of the keyboard.

#include "text/TextIds.h"

#include <array>
#include <cstdint>

namespace q905 {

// The highest brightness (header byte 2) and effect speed (header byte 5).
inline constexpr int MaxBrightness = 5;
inline constexpr int MaxEffectSpeed = 5;

struct LightingEffect {
  TextId captionText;
  bool speedApplies;
  bool colorApplies;
};

inline constexpr std::array<LightingEffect, 7> LightingEffects = {{
    {TextId::FlowByDirection, true, true},
    {TextId::TrialOfLight, true, false},
    {TextId::Drip, false, true},
    {TextId::Meteor, true, true},
    {TextId::NoTraceOfSnow, false, true},
    {TextId::Starry, false, true},
    {TextId::RightAndLeft, false, true},
}};

struct BasicColor {
  uint8_t red, green, blue;
  // As a colour value with red in the low byte.
  constexpr uint32_t Value() const { return red | (green << 8) | (uint32_t(blue) << 16); }
};

// Swatches "Basic Color1" .. "Basic Color9"; the ninth is drawn as a special item.
inline constexpr std::array<BasicColor, 9> BasicColors = {{
    {255, 0, 0},
    {255, 85, 0},
    {255, 255, 0},
    {0, 255, 0},
    {0, 255, 255},
    {0, 0, 255},
    {255, 0, 255},
    {255, 255, 255},
    {0, 0, 0},
}};

}  // namespace q905
