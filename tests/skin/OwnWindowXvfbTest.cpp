// A surface shown through an X window of its own, on a real X server: its
// uploads reach the screen without Qt's event loop, clicks still reach the
// surface, an exposed part is shown again, and the surface falls back to
// Qt's painting whenever the own window cannot show what it must.

#include "FakeHost.h"
#include "skin/widget/SkinSurface.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <gtest/gtest.h>

namespace q905 {
namespace {

using namespace test;

constexpr uint32_t Base = 0x563412;     // 0xBBGGRR: rgb(0x12, 0x34, 0x56)
constexpr uint32_t Changed = 0x10C0F0;  // rgb(0xF0, 0xC0, 0x10)
const QPoint SurfaceAt(20, 30);

class OwnWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
    top_.setWindowFlags(Qt::FramelessWindowHint);
    top_.setGeometry(0, 0, 300, 200);
    surface_ = new SkinSurface(&top_);  // owned by top_
    surface_->move(SurfaceAt);
    surface_->PresentThroughOwnWindow();
    surface_->ShowPicture(picture_);
    top_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top_));
    QTest::qWait(100);
    ASSERT_TRUE(surface_->PresentsThroughOwnWindow());
  }
  // The screen's pixel at a point of the surface, read now: whatever Qt has
  // not painted yet is not in it.
  static QColor OnScreen(QPoint inSurface) {
    const QPoint p = SurfaceAt + inSurface;
    return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
  }

  RgbBitmap picture_ = Solid(200, 100, Base);
  QWidget top_;
  SkinSurface* surface_ = nullptr;
};

TEST_F(OwnWindow, ChangedPartsReachTheScreenWithoutQtsPaintCycle) {
  EXPECT_EQ(OnScreen({5, 5}), QColor(0x12, 0x34, 0x56));
  picture_.Fill({10, 10, 60, 40}, Changed);
  const IntRect part{10, 10, 60, 40};
  surface_->UpdatePicture(picture_, {&part, 1});
  // No event is processed in between, so Qt has painted nothing yet.
  EXPECT_EQ(OnScreen({30, 20}), QColor(0xF0, 0xC0, 0x10));
  EXPECT_EQ(OnScreen({5, 5}), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(OnScreen({199, 99}), QColor(0x12, 0x34, 0x56));
}

TEST_F(OwnWindow, ClicksGoThroughToTheSurface) {
  QPoint pressed(-1, -1);
  surface_->SetMouseHandler([&](int x, int y, bool, bool newPress) {
    if (newPress) pressed = {x, y};
  });
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  ASSERT_TRUE(display);
  const QPoint at = top_.mapToGlobal(SurfaceAt + QPoint(40, 25));
  XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  XFlush(display);
  EXPECT_TRUE(QTest::qWaitFor([&] { return pressed != QPoint(-1, -1); }, 2000));
  EXPECT_EQ(pressed, QPoint(40, 25));
}

TEST_F(OwnWindow, ACoveredPartIsShownAgainWhenUncovered) {
  QWidget cover;
  cover.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  cover.setStyleSheet("background: rgb(0, 0, 255)");
  cover.setGeometry(top_.mapToGlobal(SurfaceAt).x() + 50, top_.mapToGlobal(SurfaceAt).y() + 20, 80, 50);
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
  QTest::qWait(100);
  ASSERT_EQ(OnScreen({90, 45}), QColor(0, 0, 255));
  cover.hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreen({90, 45}) == QColor(0x12, 0x34, 0x56); }, 2000));
}

TEST_F(OwnWindow, QtPaintsWhatTheOwnWindowCannotShow) {
  surface_->hide();
  EXPECT_FALSE(surface_->PresentsThroughOwnWindow());
  picture_.Fill({0, 0, 200, 100}, Changed);
  surface_->ShowPicture(picture_);
  surface_->show();
  EXPECT_TRUE(surface_->PresentsThroughOwnWindow());
  EXPECT_EQ(OnScreen({100, 50}), QColor(0xF0, 0xC0, 0x10));

  // The outline lies over the picture, so only Qt's copy has it.
  surface_->DrawBand({0, 0, 200, 100});
  EXPECT_FALSE(surface_->PresentsThroughOwnWindow());
  EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreen({0, 50}) == QColor(Qt::white); }, 2000));
  surface_->ShowPicture(picture_);
  EXPECT_TRUE(surface_->PresentsThroughOwnWindow());
  EXPECT_EQ(OnScreen({0, 50}), QColor(0xF0, 0xC0, 0x10));

  surface_->KeepPicture();
  EXPECT_FALSE(surface_->PresentsThroughOwnWindow());
  EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreen({0, 50}) == QColor(0xF0, 0xC0, 0x10); }, 2000));
}

}  // namespace
}  // namespace q905
