#pragma once
// The captions of a skin that do not stand out from the face they are drawn
// on: in every look an item can take, its caption colour against the state
// picture under the text (contrast as WCAG defines it). Live captions need
// 4.5:1; a disabled caption must be clearly dimmer than the enabled one.

#include "support/CaptionFit.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace q905::test {

inline constexpr double LiveContrast = 4.5;
// An enabled caption's contrast over a disabled one's, at least.
inline constexpr double DisabledDimming = 1.8;

inline double Luminance(uint32_t bgr) {
  auto channel = [](uint32_t v) {
    const double c = double(v & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(bgr) + 0.7152 * channel(bgr >> 8) + 0.0722 * channel(bgr >> 16);
}

inline double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The face under the text: the pixel at three quarters of the area's
// luminance range, so gradients count by their lighter part and a stray
// border pixel does not.
inline uint32_t FaceUnder(const RgbBitmap& picture, const IntRect& area) {
  const IntRect r = Intersect(area, {0, 0, picture.Width(), picture.Height()});
  std::vector<std::pair<double, uint32_t>> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t p = picture.Pixel(x, y);
      pixels.emplace_back(Luminance(p), p);
    }
  if (pixels.empty()) return 0;
  const auto at = pixels.begin() + std::ptrdiff_t(pixels.size() * 3 / 4);
  std::nth_element(pixels.begin(), at, pixels.end());
  return at->second;
}

inline std::string LowContrastCaptions(const Skin& skin, const QString& window) {
  std::string faults;
  const auto fault = [&](const SkinItem& item, const char* look, double contrast, const char* rule) {
    faults += QStringLiteral("%1 \"%2\" %3: %4:1 %5\n")
                  .arg(window, item.Name, QLatin1String(look))
                  .arg(contrast, 0, 'f', 2)
                  .arg(QLatin1String(rule))
                  .toStdString();
  };
  for (const auto& owned : skin.Items) {
    const SkinItem& item = *owned;
    if (!item.Visible || item.Caption.trimmed().isEmpty()) continue;
    if (item.Kind == KindPicture || item.Kind == KindSwatch || item.Kind == KindColour || item.Kind == KindProgress)
      continue;
    const SkinFont& normal = item.Fonts[FontNormal];
    const IntRect area = TextArea(skin, item, normal);
    const double live = Contrast(normal.colour, FaceUnder(skin.NormalPicture, area));
    if (live < LiveContrast) fault(item, "normal", live, "below 4.5:1");
    const bool reacts = item.Fonts[FontHot].colour != normal.colour || item.Fonts[FontPressed].colour != normal.colour;
    if (reacts && !item.NoHoverLook && skin.OverPicture) {
      const double c = Contrast(item.Fonts[FontHot].colour, FaceUnder(*skin.OverPicture, area));
      if (c < LiveContrast) fault(item, "hover", c, "below 4.5:1");
    }
    if (reacts && skin.DownPicture) {
      const double c = Contrast(item.Fonts[FontPressed].colour, FaceUnder(*skin.DownPicture, area));
      if (c < LiveContrast) fault(item, "pressed", c, "below 4.5:1");
    }
    // Captions that keep their colour when disabled are of items that are
    // never disabled (labels, the language button).
    if (item.Fonts[FontDisabled].colour != normal.colour) {
      const RgbBitmap& picture = skin.DisablePicture ? *skin.DisablePicture : skin.NormalPicture;
      const double c = Contrast(item.Fonts[FontDisabled].colour, FaceUnder(picture, area));
      if (c * DisabledDimming > live) fault(item, "disabled", c, "not clearly dimmer than enabled");
    }
  }
  return faults;
}

// What the caption checks find wrong with a skin: cut captions and dim ones.
inline std::string CaptionProblems(const Skin& skin, const QString& window) {
  return CutCaptions(skin, window) + LowContrastCaptions(skin, window);
}

}  // namespace q905::test
