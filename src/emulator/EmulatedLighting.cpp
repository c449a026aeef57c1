#include "emulator/EmulatedLighting.h"

#include <algorithm>
#include <cmath>

namespace q905 {

namespace {

struct Rgb {
  double r, g, b;
};

constexpr Rgb BasicColours[9] = {{255, 0, 0}, {255, 85, 0},  {255, 255, 0},   {0, 255, 0}, {0, 255, 255},
                                 {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {0, 0, 0}};

// A repeatable pseudo-random value in 0..1 for a place and a time slot.
double Noise(int place, uint32_t slot) {
  uint32_t x = uint32_t(place) * 0x9E3779B1u ^ slot * 0x85EBCA77u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  return double(x & 0xFFFF) / 65535.0;
}

Rgb Hue(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  const double h = wrapped / 60.0;
  const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
  const int sector = std::clamp(int(h), 0, 5);
  static constexpr int order[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
  const double parts[3] = {1.0, x, 0.0};
  double rgb[3];
  for (int i = 0; i < 3; ++i) rgb[i] = 255.0 * parts[order[sector][i]];
  return {rgb[0], rgb[1], rgb[2]};
}

}  // namespace

std::array<uint8_t, EmulatedLedFrameSize> ComputeLedFrame(const KeyboardState& state, uint32_t tick) {
  std::array<uint8_t, EmulatedLedFrameSize> frame{};
  const uint8_t* header = state.Header();
  const int mode = std::min<int>(header[7], ModeCount - 1);
  const int effect = header[8 + mode];
  const double speed = 0.25 + 0.35 * std::min<int>(header[5], 5);  // cycles per second
  const double level = std::min<int>(header[2], 5) / 5.0;
  // The ninth colour is the keyboard's colour cycle rather than black.
  const bool colourCycle = header[4] >= 8;
  const Rgb colour = BasicColours[std::min<int>(header[4], 8)];
  const bool userMode = header[12] != 0;
  const double seconds = tick / 1000.0;
  constexpr int Plane = EmulatedRows * EmulatedColumns;

  for (int column = 0; column < EmulatedColumns; ++column) {
    for (int row = 0; row < EmulatedRows; ++row) {
      const int place = row * 8 + column;
      // Keys run along the place order; the effects move along it.
      const double along = double(place) / (EmulatedRows * EmulatedColumns);
      Rgb out = colourCycle ? Hue(along * 360 + seconds * 30) : colour;
      double intensity = 1.0;
      if (userMode) {
        out = {255, 255, 255};
      } else {
        switch (effect) {
          case 0:  // flow by direction
            intensity = 0.5 + 0.5 * std::sin(2 * M_PI * (along * 3 - seconds * speed));
            break;
          case 1:  // trail of light: a moving rainbow, no colour of its own
            out = Hue(along * 720 - seconds * speed * 360);
            break;
          case 2:  // drip: keys light up in turn and fade
            intensity = std::max(0.0, Noise(place, uint32_t(tick / 400)) - 0.7) / 0.3;
            break;
          case 3: {  // meteor: a head with a tail along the rows
            const double head = std::fmod(seconds * speed * EmulatedRows, EmulatedRows + 4.0);
            const double behind = head - row;
            intensity = behind >= 0 && behind < 4 ? 1.0 - behind / 4 : 0.0;
            break;
          }
          case 4:  // no trace of snow: short sparkles
            intensity = Noise(place, uint32_t(tick / 150)) > 0.9 ? 1.0 : 0.0;
            break;
          case 5:  // starry: slow twinkling
            intensity = 0.5 + 0.5 * std::sin(2 * M_PI * (seconds * 0.5 + Noise(place, 0)));
            break;
          default: {  // right and left: a bar bouncing across the columns
            const double phase = std::fmod(tick / 120.0, 2.0 * (EmulatedColumns - 1));
            const double bar = phase < EmulatedColumns - 1 ? phase : 2.0 * (EmulatedColumns - 1) - phase;
            intensity = std::max(0.0, 1.0 - std::fabs(bar - column));
            break;
          }
        }
      }
      const double scale = intensity * level;
      const int at = row + EmulatedRows * column;
      frame[size_t(at)] = uint8_t(std::lround(out.r * scale));
      frame[size_t(Plane + at)] = uint8_t(std::lround(out.g * scale));
      frame[size_t(2 * Plane + at)] = uint8_t(std::lround(out.b * scale));
    }
  }
  std::copy(state.statusLeds.begin(), state.statusLeds.end(), frame.begin() + 3 * Plane);
  return frame;
}

}  // namespace q905
