// Switching to a game's profile: the emulated keyboard on the virtual clock,
// the real main window offscreen, and a window source the test drives.

#include "ShellFixture.h"
#include "app/GameSwitcher.h"
#include "app/ShellServices.h"
#include "dialogs/SettingDialog.h"
#include "skin/SkinItems.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

namespace q905 {
namespace {

namespace profile_items = skin_items::profile_manager;

// Stands in for the desktop's window list, so that game switching can be followed from a window
// opening to the profile in use. A test binds a path to a profile, records facts for a pid,
// reports a window for that pid and runs the virtual clock. The program is then matched against
// the bound paths, and the selection is posted to the main window. This happens only while the
// switcher is active, which follows the shell's state: a keyboard is present and nothing is busy.
// Posted work waits for RunPending, so the current profile is read after it.
class FakeWindows : public ProgramStartSource {
 public:
  // The stored listener is also the running state: Running answers from it, and once Stop clears
  // it events go nowhere.
  bool Start(Listener listener) override {
    listener_ = std::move(listener);
    return true;
  }
  void Stop() override { listener_ = {}; }
  bool Running() const override { return bool(listener_); }
  QString Name() const override { return QStringLiteral("test windows"); }
  void Open(pid_t pid) {
    if (listener_) listener_(ProgramEvent::WindowCreated, pid);
  }
  void Close() {
    if (listener_) listener_(ProgramEvent::WindowDestroyed, 0);
  }

 private:
  Listener listener_;
};

class Switching : public ShellFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BuildShell());
    auto source = std::make_unique<FakeWindows>();
    // The switcher takes ownership below, so this is a borrowed pointer, good only while the
    // switcher lives.
    windows = source.get();
    switcher = std::make_unique<GameSwitcher>(
        devices, std::move(source),
        [this](int device, int profile) { window->PostSelectProfileAndApply(device, profile); },
        [this](pid_t pid) -> std::optional<ProcessFacts> {
          // An unknown pid gives no facts, as for a process that has already ended.
          auto it = processes.find(pid);
          if (it == processes.end()) return std::nullopt;
          return it->second;
        });
    // As the program wires them: busy suspends, the shell's state drives the watcher.
    shell.AddBusyListener([this](bool busy) { shell.SetGameSwitching(!busy, false); });
    // Installed before the keyboard is plugged in, because its arrival is what turns the switcher
    // on; the check closing SetUp depends on that.
    shell.SetGameSwitchingListener([this](bool active) { switcher->SetActive(active); });
    StartReacting();
    controller.Plug(keyboard);
    clock.RunPending();
    ASSERT_TRUE(switcher->Active());
  }
  // Bound in the profile, where the device reads it for matching.
  void Bind(int profile, const QString& path) {
    model.Profile(profile).SetGamePath(path);
    model.ProgramBindingsChanged();
  }
  void Run(pid_t pid, const QString& exe) {
    // Recorded before the window is reported, since the event leads to a lookup by this pid.
    processes[pid] = ProcessFacts{exe, {}, {}, {}};
    windows->Open(pid);
    clock.RunPending();
  }
  int Current() const { return devices.Get(0)->Selection.current; }

  FakeWindows* windows = nullptr;
  std::unique_ptr<GameSwitcher> switcher;
  std::map<pid_t, ProcessFacts> processes;
};

TEST_F(Switching, ABoundProgramSelectsItsProfileWhateverTheLetterCaseAndClosingKeepsIt) {
  Bind(2, QStringLiteral("/home/u/Games/Foo/FOO.bin"));
  Run(500, QStringLiteral("/home/u/games/foo/foo.BIN"));
  EXPECT_EQ(Current(), 2);
  windows->Close();
  clock.RunPending();
  EXPECT_EQ(Current(), 2);
  Run(501, QStringLiteral("/usr/bin/xterm"));  // unbound programs change nothing
  EXPECT_EQ(Current(), 2);
}

TEST_F(Switching, TwoProfilesBoundToOneProgramLeaveTheHigherOne) {
  Bind(1, QStringLiteral("/opt/game"));
  Bind(3, QStringLiteral("/OPT/GAME"));
  // Both bindings match, as they differ only in letter case, and the selection must end on 3
  // rather than 1.
  Run(600, QStringLiteral("/opt/game"));
  EXPECT_EQ(Current(), 3);
}

TEST_F(Switching, NothingSwitchesWhileBusyOrForOurOwnWindowsOrAfterTheKeyboardLeft) {
  Bind(4, QStringLiteral("/opt/game"));
  shell.EnterBusy();
  // This window opens while switching is suspended and is not made up for later: the profile is
  // still 0 after LeaveBusy and another run of the clock.
  Run(700, QStringLiteral("/opt/game"));
  EXPECT_EQ(Current(), 0);
  shell.LeaveBusy();
  EXPECT_TRUE(switcher->Active());

  // The path matches the binding, so only the pid, the test's own, can keep the profile at 0.
  Run(::getpid(), QStringLiteral("/opt/game"));
  EXPECT_EQ(Current(), 0);

  controller.Unplug(keyboard);
  clock.RunPending();
  EXPECT_FALSE(switcher->Active());
  controller.Plug(keyboard);
  clock.RunPending();
  EXPECT_TRUE(switcher->Active());
  // Bound again so that this part does not depend on a binding in memory surviving the replug.
  Bind(4, QStringLiteral("/opt/game"));
  Run(701, QStringLiteral("/opt/game"));
  EXPECT_EQ(Current(), 4);
}

TEST_F(Switching, AWineGameSwitchesByItsWindowsPath) {
  Bind(1, QStringLiteral("c:\\games\\foo\\FOO.exe"));
  // The executable is only Wine's loader and matches no binding. The Windows path in the second
  // field has to match, again whatever its letter case.
  processes[800] = ProcessFacts{QStringLiteral("/usr/lib/wine/wine64-preloader"),
                                {QStringLiteral("C:\\Games\\Foo\\foo.exe")},
                                QStringLiteral("/nonexistent"),
                                {}};
  windows->Open(800);
  clock.RunPending();
  EXPECT_EQ(Current(), 1);
}

TEST_F(Switching, AProgramBoundInTheProfileManagerIsStoredAndSwitches) {
  SettingDialogHooks hooks;
  hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR);
  SettingDialog dialog(hooks);
  shellServices.SetWindows(window.get(), nullptr, &dialog);

  // Queued first because OpenProfileManager does not return until the dialog is closed; the timer
  // fires inside it and plays the user.
  QTimer::singleShot(0, [&dialog] {
    dialog.Skin()->FireItem(profile_items::Profile4);
    dialog.NameEdit()->setText(QStringLiteral("Racing"));
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
    dialog.PathEdit()->setText(QStringLiteral("/opt/Racer/racer"));
    QTest::keyClick(dialog.PathEdit(), Qt::Key_Return);
    dialog.Skin()->FireItem(profile_items::Ok);
  });
  // Profiles count from 0, so the item Profile4 comes back as 3.
  EXPECT_EQ(shellServices.OpenProfileManager(0, QRect()), 3);
  clock.RunPending();
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(model.Profile(3).Name(), QStringLiteral("Racing"));
  // Written to the profile's file, so the binding outlives the program.
  KeyboardModel reread;
  // A separate model reads the stored profiles, so the path cannot come from the memory of the
  // first.
  reread.LoadProfiles(-1);
  EXPECT_EQ(reread.Profile(3).GamePath(), QStringLiteral("/opt/Racer/racer"));

  // Without this step the check below would pass on the selection the dialog left.
  window->SelectProfile(0, -1);
  clock.RunPending();
  Run(900, QStringLiteral("/opt/racer/RACER"));
  EXPECT_EQ(Current(), 3);

  QTimer::singleShot(0, [&dialog] { dialog.Skin()->FireItem(profile_items::Cancel); });
  EXPECT_EQ(shellServices.OpenProfileManager(0, QRect()), -1);
}

}  // namespace
}  // namespace q905
