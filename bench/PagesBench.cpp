// The keyboard pages offscreen against the emulated keyboard: one LED frame
// from the keyboard's report to the repainted view, and a page switch.

#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/pages/KeyboardPageSet.h"
#include "keyboard/pages/WidgetPageHost.h"
#include "session/KeyboardService.h"
#include "sys/EventPump.h"
#include "sys/Paths.h"
#include "text/Language.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace q905 {
namespace {

class BenchServices : public PageServices {
 public:
  bool CreateEdit(QPointer<QLineEdit>& slot, QWidget* owner) override {
    // The QPointer clears itself when the owner deletes the edit, so a later call makes a new one;
    // a live edit is reused.
    if (!slot) slot = new QLineEdit(owner);
    return true;
  }
  bool CreatePopupMenu(QPointer<QMenu>& slot, QWidget* owner) override {
    if (!slot) slot = new QMenu(owner);
    return true;
  }
  bool CreateColorPicker(PagePicker&, QWidget*, std::function<void()>, std::function<void(QLineEdit&)>) override {
    return true;
  }
  bool PlaceOnItem(Skin*, const QString&, QWidget* control, bool) override {
    control->show();
    return true;
  }
  bool PlaceOnItemBackdrop(Skin*, const QString&, QWidget* control) override {
    control->show();
    return true;
  }
  bool PopupMenu(QMenu*, Skin*, const SkinItem*, std::function<void(int)>, bool) override { return false; }
  bool PopupAssignmentMenu(Skin*, const SkinItem*, DeviceModel&,
                           std::function<void(const AssignmentChoice&)>) override {
    return false;
  }
  bool EditKeyAssignment(const char*, int, const ActionImage&) override { return false; }
  bool IsPopupMenuOpen() override { return false; }
  bool CtrlDown() override { return false; }
};

class Host : public QWidget, public WidgetPageHost {
 public:
  int PageLeft() const override { return 0; }
  int PageTop() const override { return 0; }
  QWidget* PageWindow() override { return this; }
};

class Ui : public KeyboardUi {
 public:
  // Holds a reference to the caller's pointer, not its value, so Ui can be installed while the
  // device is still null and sees it once assigned.
  explicit Ui(KeyboardDevice*& device) : device_(device) {}
  KeyboardView* View() override { return device_ && device_->Pages() ? device_->Pages()->View() : nullptr; }

 private:
  KeyboardDevice*& device_;
};

// Members initialise in declaration order: controller and keyboard refer into service, and ui
// binds to device, so service and device must stay above them.
struct Rig {
  QTemporaryDir config;
  KeyboardService service{Options()};
  EmulatedController& controller = *service.EmulatorController();
  EmulatedKeyboard& keyboard = *service.Emulator();
  KeyboardDevice* device = nullptr;
  BenchServices services;
  WidgetPagesMaker maker;
  Ui ui{device};
  Host host;

  Rig() {
    StartLanguage(0x0409);
    SetConfigFolderOverride(config.path() + "/");
    Installed<PageServices>::Install(services);
    Installed<KeyboardPagesMaker>::Install(maker);
    Installed<KeyboardUi>::Install(ui);
    service.CreateDevices();
    device = service.Keyboard();
    service.ConnectEvents();
    host.resize(1200, 800);
    host.show();
    device->BuildPages(QStringLiteral(Q905_SKINS_DIR "/"), host);
    // Plugged in only after ConnectEvents, so the arrival has a listener; the wait below has no
    // time limit.
    controller.Plug(keyboard);
    while (!device->SettingsLoaded) Pump().PumpMessages(10);
    device->ShowPage(LightingPage);
    QApplication::processEvents();
  }
  ~Rig() {
    // Devices go first, while the installed services and the config folder override still stand.
    service.ReleaseDevices();
    Installed<KeyboardUi>::Reset();
    Installed<KeyboardPagesMaker>::Reset();
    Installed<PageServices>::Reset();
    SetConfigFolderOverride({});
  }

 private:
  // Static because it runs while service is being initialised, before the Rig is complete.
  static KeyboardServiceOptions Options() {
    KeyboardServiceOptions options;
    options.emulate = true;
    return options;
  }
};

// The keyboard's frame read, the view's keys painted, the surface repainted.
void BM_LedFrame(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    rig.device->PaintLedFrame(true);
    QApplication::processEvents();
    state.PauseTiming();
    Pump().PumpMessages(3);  // past the transfer gap, as the 50 ms timer is
    state.ResumeTiming();
  }
}

// A tab click's work: the page prepared, shown, filled and repainted.
void BM_PageSwitch(benchmark::State& state) {
  Rig rig;
  int page = 0;
  for (auto _ : state) {
    // Pages run 0, 1, 2, 0, so each step after the first leaves a different page.
    rig.device->ShowPage(page++ % 3);
    QApplication::processEvents();
  }
}

// A fixed count keeps the library from rerunning the function to find one, which would build a new
// Rig each time.
BENCHMARK(BM_LedFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

}  // namespace
}  // namespace q905

int main(int argc, char** argv) {
  // Set before QApplication is constructed, since that is when Qt picks its platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
