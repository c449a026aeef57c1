// A small program's path bound to profile 4 in the profile manager; the
// program opening its window switches the keyboard to profile 4.

#include "e2e/Journey.h"

#include "skin/Skin.h"

#include <QFile>

namespace q905::e2e {
namespace {

TEST_F(Journey, AProgramBoundInTheProfileManagerSwitchesToProfile4) {
  const std::unique_ptr<Skin> manager =
      Skin::Create(QStringLiteral(Q905_SKINS_BUILD_DIR) + "/", "skin_profile_manager.ini", nullptr, {});
  ASSERT_TRUE(manager);
  // The trace is long: it goes to a file, where no full pipe can stop the program.
  const QString trace = Path("trace.txt");
  QProcess& program = Start({"--debug"}, trace);
  const QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << Shot("game-start");
  Click(window, "skin_main.ini", "Profile Management");
  QString dialog;
  const QSize managerSize(manager->Composition.Width(), manager->Composition.Height());
  ASSERT_TRUE(WaitFor([&] { return !(dialog = WindowOfSize(managerSize)).isEmpty(); }, 5000)) << Shot("game-manager");
  QThread::msleep(300);
  Click(dialog, "skin_profile_manager.ini", "Profile4");
  Click(dialog, "skin_profile_manager.ini", "Gaming path to executeable");
  Keys({"ctrl+a"});
  Tool("xdotool", {"type", QStringLiteral(TINY_GAME_PATH)});
  Keys({"Return"});
  const std::string bound = Shot("game-bound");
  Click(dialog, "skin_profile_manager.ini", "Ok");
  QThread::msleep(500);

  QProcess game;
  game.setProcessEnvironment(environment_);
  game.start(QStringLiteral(TINY_GAME_PATH), {});
  ASSERT_TRUE(game.waitForStarted(5000));
  QString said;
  const bool switched = WaitFor(
      [&] {
        QFile file(trace);
        said = file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
        return said.contains("selects profile 4 of device 0");
      },
      10000);
  game.kill();
  game.waitForFinished(3000);
  EXPECT_TRUE(switched) << said.right(2000).toStdString() << bound;
  EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
}  // namespace q905::e2e
