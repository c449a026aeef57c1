// Game switching costs. BM_WindowToSwitchSent: from a bound program's
// window appearing in the window manager's _NET_CLIENT_LIST (on a private
// Xvfb, the benchmark playing the window manager) to the profile switch sent
// to the emulated keyboard. BM_ProcScanAtCadence: the /proc fallback at its
// once-a-second cadence with 700 processes present.

#include "BenchMain.h"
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
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <ctime>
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
  // A null second ends the argument list early, so one call serves programs with one or two
  // arguments. When the exec fails, _exit ends the child without running the exit handlers and
  // flushing the buffers it inherited from the parent.
  void Spawn(int count, const char* program, const char* argument, const char* second = nullptr) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        execlp(program, program, argument, second, static_cast<char*>(nullptr));
        _exit(127);
      }
      // fork gives -1 when it fails, and kill(-1) in the destructor would signal every process the
      // user may reach.
      if (pid > 0) pids.push_back(pid);
    }
  }
  ~Sleepers() {
    // All are signalled before the first wait, so they end side by side; waitpid then collects
    // them so that none stays behind as a zombie.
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
    // With the parent's write end closed, read returns 0 if the exec fails or Xvfb ends before it
    // reports; otherwise it would wait for good.
    close(fds[1]);
    char buffer[16] = {};
    const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    // Xvfb writes its number and a newline, so "99\n" becomes ":99". With nothing read the name
    // stays empty, which the benchmark tests.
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
  // Links are resolved to the real file; the result is empty when sleep is not found, and the
  // benchmark is then skipped.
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
  // The spawn order fixes the pairing: pids[0] belongs to profile 2 and pids[1] to profile 3.
  // Rounds 0, 1, 2 thus ask for profiles 2, 3, 2, a different one each time.
  games.Spawn(1, "sleep", "600");
  games.Spawn(1, other.toLocal8Bit().constData(), "600");
  rig.Bind(2, sleep);
  // Bound in capitals although the process runs from the mixed-case path, so only a match that
  // ignores case finds it.
  rig.Bind(3, other.toUpper());
  // The callback holds switched, matchMs and clock by reference, so they are declared before the
  // switcher and outlive it.
  bool switched = false;
  double matchMs = 0;
  QElapsedTimer clock;
  GameSwitcher switcher(rig.table, std::make_unique<X11ClientWatcher>(QString::fromLatin1(server.Display())),
                        [&](int device, int profile) {
                          // Read before the switch is sent, so to_match_ms leaves out the
                          // transfers that the benchmark's own time includes.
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
    // Xlib takes the data of a format 32 property as an array of long, even where long has 64
    // bits, hence unsigned long here and for the window below.
    const unsigned long pid = static_cast<unsigned long>(games.pids[size_t(round++ % 2)]);
    const Window window = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // Waits until the server has handled the new window and its process id, which keeps that work
    // out of the timed part.
    XSync(display, False);
    switched = false;
    state.ResumeTiming();
    clock.start();
    const unsigned long item = window;
    XChangeProperty(display, root, clientList, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&item), 1);
    // The request sits in this connection's buffer until it is flushed, and the loop below only
    // runs Qt's events, so without this the wait might never end.
    XFlush(display);
    while (!switched) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    state.PauseTiming();
    ++rounds;
    // The window leaves the list before it is destroyed, and the events this causes are handled
    // untimed, so the next round starts from a list without it.
    XDeleteProperty(display, root, clientList);
    XDestroyWindow(display, window);
    XSync(display, False);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    state.ResumeTiming();
  }
  state.counters["to_match_ms"] = rounds ? matchMs / double(rounds) : 0;
  // The switcher stops while the server still runs; server is declared first and so ends last.
  switcher.SetActive(false);
  XCloseDisplay(display);
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The /proc scan as the program runs it: once a second on the event loop,
// never warm from a previous pass, with the scan's own CPU time taken around
// each call. A scan the timer would make every second is made by a timer of
// the same interval here.
class TimedScan : public ProgramStartSource {
 public:
  TimedScan() : timer_(1000, [this] { Tick(); }) {}
  bool Start(Listener listener) override {
    timer_.Start();
    return watcher_.Start([this, listener = std::move(listener)](ProgramEvent event, pid_t pid) {
      ++reported;
      const double before = ThreadCpuMs();
      listener(event, pid);
      matchMs += ThreadCpuMs() - before;
    });
  }
  void Stop() override {
    timer_.Stop();
    watcher_.Stop();
  }
  bool Running() const override { return timer_.Enabled(); }
  QString Name() const override { return watcher_.Name(); }
  double scanMs = 0;
  int scans = 0;
  int reported = 0;  // processes started meanwhile, each read and matched
  double matchMs = 0;
  // The scans that found nothing started: what the scan costs by itself.
  double quietMs = 0;
  int quietScans = 0;

 private:
  void Tick() {
    const double before = ThreadCpuMs();
    const int reportedBefore = reported;
    watcher_.Scan();
    const double ms = ThreadCpuMs() - before;
    scanMs += ms;
    ++scans;
    if (reported == reportedBefore) {
      quietMs += ms;
      ++quietScans;
    }
  }
  // Its own timer never fires within the run.
  ProcScanWatcher watcher_{QStringLiteral("/proc"), 1000000};
  Timer timer_;
};

// BM_ProcScanAtCadence: 700 processes, the scan once a second for 20 s; the
// share of one core the scans take, and the whole thread's share meanwhile.
void BM_ProcScanAtCadence(benchmark::State& state) {
  constexpr int kProcesses = 700;
  const int seconds = int(state.range(0));
  Sleepers others;
  const int present = int(ListProcessIds(QStringLiteral("/proc")).size());
  if (present < kProcesses) others.Spawn(kProcesses - present, "sleep", "600");
  Rig rig;
  rig.Bind(1, QStringLiteral("/opt/never/started"));
  auto source = std::make_unique<TimedScan>();
  TimedScan* scan = source.get();
  GameSwitcher switcher(rig.table, std::move(source), [](int, int) {});
  for (auto _ : state) {
    switcher.SetActive(true);
    const double threadBefore = ThreadCpuMs();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double wallMs = double(clock.nsecsElapsed()) / 1e6;
    state.counters["thread_pct"] = (ThreadCpuMs() - threadBefore) / wallMs * 100;
    state.counters["scan_pct"] = scan->scanMs / wallMs * 100;
    state.counters["scan_us"] = scan->scans ? scan->scanMs * 1000 / scan->scans : 0;
    state.counters["scans"] = scan->scans;
    state.counters["reported"] = scan->reported;
    state.counters["quiet_scans"] = scan->quietScans;
    state.counters["quiet_scan_us"] = scan->quietScans ? scan->quietMs * 1000 / scan->quietScans : 0;
    state.counters["match_us"] = scan->reported ? scan->matchMs * 1000 / scan->reported : 0;
    switcher.SetActive(false);
  }
  state.counters["processes"] = double(ListProcessIds(QStringLiteral("/proc")).size());
}

BENCHMARK(BM_WindowToSwitchSent)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();
BENCHMARK(BM_ProcScanAtCadence)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace q905

int main(int argc, char** argv) { return q905::bench::RunBenchmarks(argc, argv); }
