// Skin engine timings: one tracking step that moves the pointer from one
// button to the next on a 1000 x 650 skin with 150 items, and loading such
// a skin with five state pictures.

#include "skin/Skin.h"
#include "sys/VirtualClock.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Width = 1000, Height = 650, Columns = 10, Rows = 15;
constexpr int ItemW = 90, ItemH = 36, PitchX = 100, PitchY = 42;

// A surface that copies the composition like the widget surface does.
// With copy off, the step's cost without the surface's share.
class CopyingHost : public q905::SkinHost {
 public:
  explicit CopyingHost(bool copy) : copy_(copy) {}
  bool HasSurface() const override { return true; }
  void ShowComposition(const q905::RgbBitmap& p) override {
    if (copy_) shown_ = QImage(p.Bits(), p.Width(), p.Height(), p.Stride(), QImage::Format_RGB888).copy();
  }

 private:
  bool copy_;
  QImage shown_;
};

struct SkinFiles {
  QTemporaryDir dir;
  SkinFiles() {
    const char* names[] = {"n.bmp", "o.bmp", "d.bmp", "x.bmp", "h.bmp"};
    for (int i = 0; i < 5; ++i) {
      QImage image(Width, Height, QImage::Format_RGB888);
      image.fill(QColor(20 + 30 * i, 22 + 30 * i, 26 + 30 * i));
      QPainter p(&image);
      p.setPen(QColor(0, 200, 0));
      for (int k = 0; k < Columns * Rows; ++k)
        p.drawRect((k % Columns) * PitchX + 5, (k / Columns) * PitchY + 5, ItemW - 1, ItemH - 1);
      p.end();
      image.save(dir.path() + "/" + names[i], "BMP");
    }
    QString ini = "[SCREEN]\nNormal=n.bmp\nOver=o.bmp\nDown=d.bmp\nDisable=x.bmp\nHide=h.bmp\n[BUTTONPOS]\n";
    for (int k = 0; k < Columns * Rows; ++k)
      ini += QString("%1=Button %1,%2,%3,%4,%5\n")
                 .arg(k)
                 .arg((k % Columns) * PitchX + 5)
                 .arg((k / Columns) * PitchY + 5)
                 .arg(ItemW)
                 .arg(ItemH);
    QFile f(dir.path() + "/skin.ini");
    f.open(QIODevice::WriteOnly);
    f.write(ini.toUtf8());
  }
  QString Folder() const { return dir.path() + "/"; }
};

SkinFiles& Files() {
  static SkinFiles files;
  return files;
}

void BM_HandleMouseStep(benchmark::State& state) {
  q905::VirtualClock clock;
  q905::ScopedInstall<q905::EventPump> pump(clock);
  auto skin = q905::Skin::Create(Files().Folder(), "skin.ini", std::make_unique<CopyingHost>(state.range(0) != 0), {});
  for (auto& item : skin->Items)
    skin->DressItemThreeColours(item->Name, item->Name, 0, 9, 0x808080, 0xC0C0C0, 0xFFFFFF, 0, false, false, false, {});
  int k = 0;
  for (auto _ : state) {
    // Centre of button k, then of button k + 1: one item leaves, one enters.
    const int x = (k % Columns) * PitchX + 5 + ItemW / 2, y = (k / Columns) * PitchY + 5 + ItemH / 2;
    skin->HandleMouse(x, y, false, true);
    k = (k + 1) % (Columns * Rows);
  }
}
BENCHMARK(BM_HandleMouseStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LoadSkin(benchmark::State& state) {
  Files();
  for (auto _ : state) {
    auto skin = q905::Skin::Create(Files().Folder(), "skin.ini", nullptr, {});
    benchmark::DoNotOptimize(skin.get());
  }
}
BENCHMARK(BM_LoadSkin)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
