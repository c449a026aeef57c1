// The keyboard view repaints only the keys an LED frame changed; what the
// window shows must still be, frame by frame, the whole view's picture.

#include "keyboard/pages/PagesFixture.h"

#include "keyboard/KeyMap.h"
#include "skin/widget/WidgetSkin.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace q905::test {
namespace {

QImage Whole(const RgbBitmap& picture) {
  return QImage(picture.Bits(), picture.Width(), picture.Height(), picture.Stride(), QImage::Format_RGB888)
      .convertToFormat(QImage::Format_RGB32);
}

TEST_F(PagesTest, EveryLedFrameShowsWhatAWholeRepaintOfTheViewShows) {
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  Open(LightingPage);
  Skin& view = ViewSkin();
  const SkinSurface* surface = static_cast<WidgetSkinHost&>(view.Host()).Surface();
  ASSERT_TRUE(surface && surface->isVisible());
  const QRect at(surface->mapTo(&host, QPoint(0, 0)), surface->size());
  const QImage first = Whole(view.Composition);
  for (int frame = 0; frame < 24; ++frame) {
    // Beside the moving effect: every key's opacity at once, then one key's look.
    if (frame == 8) Current().header.settings[header_byte::Brightness] = 1;
    if (frame == 16) Pages().ViewSkin()->SetKeyMarked(KeyNameIndex("KEY_A"), true);
    const size_t reads = LedReads();
    clock.Advance(50);
    ASSERT_GT(LedReads(), reads);
    QCoreApplication::processEvents();
    const QImage shown =
        host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(at);
    ASSERT_TRUE(shown == Whole(view.Composition)) << "frame " << frame;
  }
  EXPECT_FALSE(Whole(view.Composition) == first);  // the frames did move
}

}  // namespace
}  // namespace q905::test
