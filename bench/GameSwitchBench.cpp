// Game switching costs. BM_WindowToSwitchSent: from a bound program's
// window appearing in the window manager's _NET_CLIENT_LIST (on a private
// Xvfb, the benchmark playing the window manager) to the profile switch sent
// to the emulated keyboard. BM_ProcScanWith500Processes: one pass of the
// /proc fallback with 500 processes present (it runs once a second).

#include "KeyboardRig.h"
#include "app/GameSwitcher.h"
#include "device/DeviceDiscovery.h"
#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "keyboard/KeyboardDevice.h"
#include "platform/ProcScanWatcher.h"
#include "platform/X11ClientWatcher.h"
#include "sys/EventPump.h"
#include "sys/Paths.h"
#include "sys/Trace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace q905 {
namespace {

// Children that only wait; killed with the object.
class Sleepers {
 public:
  void Spawn(int count, const char* program, const char* argument, const char* second = nullptr) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        execlp(program, program, argument, second, static_cast<char*>(nullptr));
        _exit(127);
      }
      if (pid > 0) pids.push_back(pid);
    }
  }
  ~Sleepers() {
    for (pid_t pid : pids) kill(pid, SIGKILL);
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
  }
  std::vector<pid_t> pids;
};

// A private X server, found through -displayfd.
class PrivateXvfb {
 public:
  PrivateXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const QByteArray fd = QByteArray::number(fds[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "640x480x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buffer[16] = {};
    const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (got > 0) display_ = ":" + QByteArray(buffer).trimmed();
  }
  ~PrivateXvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  QByteArray Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  QByteArray display_;
};

struct Rig : bench::KeyboardRig<EmulatedKeyboard> {
  Rig() : KeyboardRig(uint16_t{0x1209}, uint16_t{0x0001}, uint16_t{0x0104}) { Claim(); }
  // Bound in the profile; the device keeps a copy for matching.
  void Bind(int profile, const QString& path) {
    model.Profile(profile).SetGamePath(path);
    model.ProgramBindingsChanged();
  }
};

void BM_WindowToSwitchSent(benchmark::State& state) {
  const QString sleep = QFileInfo(QStandardPaths::findExecutable("sleep")).canonicalFilePath();
  // The second game is a copy of sleep under another name.
  QTemporaryDir folder;
  const QString other = folder.path() + "/Game2";
  QFile::copy(sleep, other);
  QFile::setPermissions(other, QFile::ReadOwner | QFile::ExeOwner);
  PrivateXvfb server;
  if (server.Display().isEmpty() || sleep.isEmpty()) {
    state.SkipWithError("Xvfb or sleep is missing");
    return;
  }
  qputenv("DISPLAY", server.Display());
  Display* display = XOpenDisplay(server.Display().constData());
  const Window root = DefaultRootWindow(display);
  const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);

  Rig rig;
  // Two games, bound to two profiles, started in turn.
  Sleepers games;
  games.Spawn(1, "sleep", "600");
  games.Spawn(1, other.toLocal8Bit().constData(), "600");
  rig.Bind(2, sleep);
  rig.Bind(3, other.toUpper());
  bool switched = false;
  double matchMs = 0;
  QElapsedTimer clock;
  GameSwitcher switcher(rig.table, std::make_unique<X11ClientWatcher>(QString::fromLatin1(server.Display())),
                        [&](int device, int profile) {
                          matchMs += clock.nsecsElapsed() / 1e6;
                          // What the main window's queued switch does.
                          rig.device->SelectProfile(profile);
                          rig.device->ApplyChanges(false);
                          switched = true;
                        });
  switcher.SetActive(true);
  int round = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const unsigned long pid = static_cast<unsigned long>(games.pids[size_t(round++ % 2)]);
    const Window window = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XSync(display, False);
    switched = false;
    state.ResumeTiming();
    clock.start();
    const unsigned long item = window;
    XChangeProperty(display, root, clientList, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&item), 1);
    XFlush(display);
    while (!switched) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    state.PauseTiming();
    ++rounds;
    XDeleteProperty(display, root, clientList);
    XDestroyWindow(display, window);
    XSync(display, False);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    state.ResumeTiming();
  }
  state.counters["to_match_ms"] = rounds ? matchMs / double(rounds) : 0;
  switcher.SetActive(false);
  XCloseDisplay(display);
}

void BM_ProcScanWith500Processes(benchmark::State& state) {
  Sleepers others;
  const int present = int(ListProcessIds(QStringLiteral("/proc")).size());
  if (present < 500) others.Spawn(500 - present, "sleep", "600");
  Rig rig;
  rig.Bind(1, QStringLiteral("/opt/never/started"));
  auto source = std::make_unique<ProcScanWatcher>();
  ProcScanWatcher* watcher = source.get();
  GameSwitcher switcher(rig.table, std::move(source), [](int, int) {});
  switcher.SetActive(true);
  for (auto _ : state) watcher->Scan();
  state.counters["processes"] = double(ListProcessIds(QStringLiteral("/proc")).size());
  switcher.SetActive(false);
}

BENCHMARK(BM_WindowToSwitchSent)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();
BENCHMARK(BM_ProcScanWith500Processes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace q905

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  q905::EnableDebugFromEnvironment();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
