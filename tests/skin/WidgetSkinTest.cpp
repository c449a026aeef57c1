// The skin on real widgets: the surface shows the composition and its mouse
// events drive the tracking step.

#include "FakeHost.h"
#include "skin/widget/WidgetSkin.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace q905 {
namespace {

using namespace test;

// Skin colours keep red in the lowest byte and blue in the third, so the channels are taken apart
// here to match Qt's order.
QRgb Rgb(uint32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TEST(WidgetSkinTest, SurfaceMouseEventsClickItems) {
  SkinFolder folder;
  WriteStandardSkin(folder, "1=Exit,10,10,20,10\n");
  QWidget owner;
  owner.setWindowFlags(Qt::FramelessWindowHint);
  QStringList events;
  auto skin = CreateWidgetSkin(
      folder.Path(), "skin.ini", &owner, nullptr, [&](Skin&, SkinItem* item) { events << item->Name; }, 0, 0);
  ASSERT_TRUE(skin);
  auto* host = static_cast<WidgetSkinHost*>(&skin->Host());
  SkinSurface* surface = host->Surface();
  ASSERT_TRUE(surface);
  EXPECT_FALSE(host->SurfaceGiven());
  EXPECT_EQ(surface->size(), QSize(120, 80));
  EXPECT_EQ(surface->Picture().pixel(15, 15), Rgb(NormalColour));

  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  QTest::mouseMove(surface, QPoint(15, 15));
  EXPECT_EQ(surface->Picture().pixel(15, 15), Rgb(OverColour));
  QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(15, 15));
  EXPECT_EQ(events, QStringList{"Exit"});

  // Touchpads, tablets and accessibility tools click without moving: every
  // click at the same spot fires, a double click's second press too.
  const QPoint at(15, 15);
  QTest::mouseClick(surface, Qt::LeftButton, {}, at);
  // A double click's second press arrives as its own event type.
  QMouseEvent second(QEvent::MouseButtonDblClick, at, surface->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(surface, &second);
  QTest::mouseRelease(surface, Qt::LeftButton, {}, at);
  EXPECT_EQ(events.join(" ").toStdString(), "Exit Exit Exit");
  // After a firing release, a step that merely reports the button down (no
  // new press: a dialog closed on its own press) is still swallowed.
  events.clear();
  QTest::mouseClick(surface, Qt::LeftButton, {}, at);
  skin->HandleMouse(15, 15, true, true);
  skin->HandleMouse(15, 15, false, true);
  EXPECT_EQ(events, QStringList{"Exit"});

  skin->PlaceWindow({0, 0, 400, 300}, true, 0xFFFFFF);
  EXPECT_EQ(owner.geometry(), QRect(140, 110, 120, 80));
  skin.reset();
}

TEST(WidgetSkinTest, TheHandCursorIsTheSurfacesAndLeavesTheWaitCursorAlone) {
  SkinFolder folder;
  WriteStandardSkin(folder, "1=Exit,10,10,20,10\n");
  QWidget owner;
  auto skin = CreateWidgetSkin(folder.Path(), "skin.ini", &owner, nullptr, {}, 0, 0);
  ASSERT_TRUE(skin);
  auto* host = static_cast<WidgetSkinHost*>(&skin->Host());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  host->SetHandCursor(true);
  ASSERT_TRUE(QApplication::overrideCursor());
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(host->Surface()->cursor().shape(), Qt::PointingHandCursor);
  QApplication::restoreOverrideCursor();
  host->SetHandCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(host->Surface()->cursor().shape(), Qt::ArrowCursor);
}

TEST(WidgetSkinTest, MissingSkinGivesNothingAndKeepsGivenSurface) {
  SkinFolder folder;
  QWidget owner;
  auto* surface = new SkinSurface(&owner);
  // The failed attempt leaves the given surface usable, and the same one serves the next call.
  EXPECT_FALSE(CreateWidgetSkin(folder.Path(), "absent.ini", &owner, surface, {}, 0, 0));
  WriteStandardSkin(folder, "1=Exit,10,10,20,10\n");
  auto skin = CreateWidgetSkin(folder.Path(), "skin.ini", &owner, surface, {}, 5, 6);
  ASSERT_TRUE(skin);
  EXPECT_EQ(surface->geometry(), QRect(5, 6, 120, 80));
  skin.reset();
  // The surface belongs to its parent widget, so it outlives the skin; a count of 1 also shows
  // that no second one was made.
  EXPECT_EQ(owner.findChildren<SkinSurface*>().size(), 1);
}

}  // namespace
}  // namespace q905
