// The window shape on a real X server: pixels cut by the mask and by the
// colour key show what lies below the window. Run under xvfb-run; on any
// other platform the test is skipped.

#include "FakeHost.h"
#include "skin/widget/WidgetSkin.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace q905 {
namespace {

using namespace test;

TEST(WindowShapeXvfbTest, MaskAndColourKeyCutTheWindow) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
  SkinFolder folder;
  RgbBitmap mask = Solid(120, 80, 0x000000);
  mask.Fill({0, 0, 20, 80}, 0xFFFFFF);  // the left 20 columns are cut out
  folder.WriteBmp("mask.bmp", mask);
  RgbBitmap face = Solid(120, 80, 0x00C000);
  face.Fill({60, 30, 80, 50}, 0xFF00FF);  // a colour-keyed hole
  folder.WriteBmp("n.bmp", face);
  folder.WriteArrows();
  folder.Write("skin.ini", "[SCREEN]\nNormal=n.bmp\nMask=mask.bmp\nTransparentColor=255,0,255\n");

  QWidget below;
  below.setWindowFlags(Qt::FramelessWindowHint);
  below.setStyleSheet("background: rgb(0, 0, 255)");
  below.setGeometry(0, 0, 300, 200);
  below.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));

  QWidget owner;
  owner.setWindowFlags(Qt::FramelessWindowHint);
  auto skin = CreateWidgetSkin(folder.Path(), "skin.ini", &owner, nullptr, {}, 0, 0);
  ASSERT_TRUE(skin);
  skin->PlaceWindow({0, 0, 300, 200}, true, 0xFFFFFF);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  QTest::qWait(300);

  const QPoint origin = owner.geometry().topLeft();
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  auto at = [&](int x, int y) { return QColor(shot.pixel(origin.x() + x, origin.y() + y)); };
  EXPECT_EQ(at(40, 10), QColor(0, 0xC0, 0));  // inside the shape: the face
  EXPECT_EQ(at(10, 10), QColor(0, 0, 255));   // cut by the mask: the window below
  EXPECT_EQ(at(70, 40), QColor(0, 0, 255));   // colour key: the window below
  EXPECT_EQ(QApplication::widgetAt(origin + QPoint(10, 10)), &below);
}

}  // namespace
}  // namespace q905
