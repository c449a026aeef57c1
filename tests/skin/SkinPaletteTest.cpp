// Qt's own windows take the skin's dark palette: every text role reads on
// its background, disabled text is dimmer, and a file dialog shown with it
// is dark as a whole.
#include "skin/widget/SkinPalette.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>

namespace q905 {
namespace {

// Colours are judged by how bright they look, first as palette entries and then as pixels of a
// real dialog. Luminance undoes the sRGB curve and weighs the channels into a value from 0 for
// black to 1 for white. Contrast builds on it for the palette pairs, while the dialog test applies
// it to the grabbed picture.
double Luminance(const QColor& c) {
  auto channel = [](int v) {
    const double x = v / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Taking the lighter colour as numerator makes the argument order irrelevant. Black and white give
// 1.05 / 0.05 = 21, and equal colours give 1.
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(SkinPalette, EveryTextRoleReadsOnItsBackgroundAndDisabledTextIsDimmer) {
  const QPalette p = SkinPalette();
  struct Pair {
    QPalette::ColorRole text, background;
  };
  for (const Pair& pair :
       {Pair{QPalette::WindowText, QPalette::Window}, Pair{QPalette::Text, QPalette::Base},
        Pair{QPalette::Text, QPalette::AlternateBase}, Pair{QPalette::ButtonText, QPalette::Button},
        Pair{QPalette::ToolTipText, QPalette::ToolTipBase}, Pair{QPalette::HighlightedText, QPalette::Highlight},
        Pair{QPalette::PlaceholderText, QPalette::Base}}) {
    const double live = Contrast(p.color(QPalette::Active, pair.text), p.color(QPalette::Active, pair.background));
    EXPECT_GE(live, 4.5) << "role " << int(pair.text) << " on " << int(pair.background);
    // These three roles are held to the 4.5 minimum only; their disabled colours are not compared.
    if (pair.text == QPalette::ToolTipText || pair.text == QPalette::HighlightedText ||
        pair.text == QPalette::PlaceholderText)
      continue;
    const double dim = Contrast(p.color(QPalette::Disabled, pair.text), p.color(QPalette::Disabled, pair.background));
    // The gap has to be clear: a live contrast of 9 requires a disabled one below 5.
    EXPECT_LT(dim * 1.8, live) << "disabled role " << int(pair.text);
  }
  // Every background is dark, as the skin's are.
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::ToolTipBase})
    EXPECT_LT(Luminance(p.color(role)), 0.02) << "role " << int(role);
}

TEST(SkinPalette, TheProgramsFileDialogIsDarkInTheFusionStyle) {
  // The style has to be in place before the dialog is built and drawn. It applies to the whole
  // application.
  UseSkinStyle();
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), SkinPalette().color(QPalette::ToolTipBase));
  QFileDialog dialog(nullptr, QStringLiteral("Open"), QDir::tempPath(), QStringLiteral("Anything (*)"));
  // A native dialog would be drawn by the platform, outside Qt's style and palette.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.resize(640, 420);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QImage shot = dialog.grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // Every second pixel in both directions is sampled, so a 640 x 420 picture gives 67200 samples
  // and fewer than 3360 may be light. A grey counts as light from about 170 of 255.
  int bright = 0, total = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2, ++total)
      if (Luminance(shot.pixelColor(x, y)) > 0.4) ++bright;
  // Text and icons only: no white fields or panels.
  EXPECT_LT(bright, total / 20) << bright << " of " << total << " pixels are light";
}

}  // namespace
}  // namespace q905
