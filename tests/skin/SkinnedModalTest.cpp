// What the skinned modal windows share: the skin loaded for an opening, the
// window placed over its target, controls laid over items, and the answers
// of the modal run.

#include "FakeHost.h"
#include "skin/widget/SkinnedModal.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace q905 {
namespace {

using namespace test;

// Frameless, so pos() and geometry() give the same corner and placement can be compared exactly.
struct Box : QWidget {
  Box() : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {}
  ModalLoop modal;
};

TEST(SkinnedModalTest, TheSkinIsLoadedForTheOpeningAndTheWindowCentredOverItsTarget) {
  SkinFolder folder;
  WriteStandardSkin(folder, "1=Exit,10,10,20,10\n");
  // Path() ends in a slash; SkinsFolderOr puts the chopped one back.
  EXPECT_EQ(SkinsFolderOr(folder.Path().chopped(1)), folder.Path());
  Box box;
  std::unique_ptr<Skin> skin;
  QStringList clicked;
  const auto onItem = [&clicked](SkinItem* item) { clicked << item->Name; };
  ASSERT_TRUE(ReloadWindowSkin(skin, box, nullptr, folder.Path(), "skin.ini", onItem));
  skin->FireItem("Exit");
  EXPECT_EQ(clicked, QStringList{"Exit"});

  // The skin is 120 x 80 and the target's centre is (300, 250), so the corner lands at 300 - 60
  // and 250 - 40.
  PlaceSkinnedWindow(box, *skin, QRect(100, 100, 400, 300));
  EXPECT_EQ(box.geometry(), QRect(240, 210, 120, 80));
  // Without a target: the primary screen's free area.
  PlaceSkinnedWindow(box, *skin, QRect());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(box.pos(), screen.topLeft() + QPoint((screen.width() - 120) / 2, (screen.height() - 80) / 2));

  QWidget control(&box);
  EXPECT_TRUE(PlaceOnSkinItem(skin.get(), "Exit", control));
  EXPECT_EQ(control.geometry(), QRect(10, 10, 20, 10));
  // The box is not shown here, so isVisible() would be false either way; isHidden() reports the
  // control's own state.
  EXPECT_FALSE(control.isHidden());
  EXPECT_FALSE(PlaceOnSkinItem(skin.get(), "Missing", control));
  EXPECT_TRUE(control.isHidden());

  // A failed reload empties the pointer instead of keeping the earlier skin, so later calls must
  // cope with null, as PlaceOnSkinItem does.
  EXPECT_FALSE(ReloadWindowSkin(skin, box, nullptr, folder.Path(), "none.ini", onItem));
  EXPECT_FALSE(skin);
  EXPECT_FALSE(PlaceOnSkinItem(skin.get(), "Exit", control));
}

TEST(ModalLoopTest, AnAnswerBeforeTheLoopEndsTheRunAtOnceAndInsideItTheLastAnswerCounts) {
  Box box;
  EXPECT_FALSE(box.modal.Running());
  box.modal.Begin();
  EXPECT_TRUE(box.modal.Waiting());
  // An answer between Begin and Exec ends the waiting but not the run; Exec collects it and closes
  // the run.
  box.modal.Finish(1);
  EXPECT_TRUE(box.modal.Running());
  EXPECT_FALSE(box.modal.Waiting());
  {
    // Answers 99 only if a loop ran after all.
    QObject guard;
    // Leaving the block destroys guard, the timer's context object, which cancels the shot, so the
    // 99 cannot reach the later run.
    QTimer::singleShot(0, &guard, [&box] { box.modal.Finish(99); });
    EXPECT_EQ(box.modal.Exec(box, 2), 1);
  }
  EXPECT_FALSE(box.modal.Running());
  box.modal.Finish(3);  // outside a run: nobody asked

  // The shot fires inside the loop. Finish returns to its caller, so the second call still runs
  // and 4 replaces 1.
  QTimer::singleShot(0, &box, [&box] {
    EXPECT_TRUE(box.isVisible());
    box.modal.Finish(1);
    box.modal.Finish(4);
  });
  EXPECT_EQ(box.modal.ShowAndExec(box, 2), 4);
  EXPECT_TRUE(box.isHidden());
}

TEST(ModalLoopTest, AWindowDestroyedDuringItsRunEndsItWithoutAnAnswer) {
  auto box = std::make_unique<Box>();
  Box* running = box.get();
  QTimer::singleShot(0, [&box] { box.reset(); });
  // The ModalLoop is a member of the destroyed window, so neither may be touched after the run;
  // nullopt tells the caller that no answer came.
  EXPECT_EQ(running->modal.ShowAndExec(*running, 2), std::nullopt);
  EXPECT_FALSE(box);
}

TEST(ModalLoopTest, AWatchingWindowFiltersTheApplicationsEventsOnlyDuringItsRun) {
  struct Watcher : Box {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::User) ++seen;
      return false;
    }
  } window;
  QWidget field(&window);
  field.setFocusPolicy(Qt::StrongFocus);
  // This object has no tie to the window, so its events reach the filter through the application.
  QObject elsewhere;
  const auto send = [&elsewhere] {
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&elsewhere, &event);
  };
  QTimer::singleShot(0, &window, [&] {
    send();
    EXPECT_EQ(window.focusWidget(), &field);
    window.modal.Finish(1);
  });
  EXPECT_EQ(window.modal.ShowAndExecWatching(window, 2, &field), 1);
  EXPECT_TRUE(window.isHidden());
  // The run is over, so this second event must leave the count at 1.
  send();
  EXPECT_EQ(window.seen, 1);
}

}  // namespace
}  // namespace q905
