// The lighting page: an effect from its menu, speed and brightness from the
// sliders and a basic colour swatch, each seen in the keyboard view and kept
// by "Ok"; a drag over the colour panel only previews. The saved keyboard
// shows what "Ok" kept.

#include "e2e/Journey.h"

#include <QColor>

#include <cmath>
#include <vector>

namespace q905::e2e {
namespace {

const char* const Page = "Q905/skin_backlight.ini";

// What the keyboard view shows over a few pictures of it: how strongly its
// keys are lit (mean saturation times value), which share of the lit pixels
// has the hue of "Basic Color2" (orange, 20 degrees), and how much it moves
// from one picture to the next (mean channel difference).
struct ViewLook {
  double lit = 0;
  double orange = 0;
  double motion = 0;
  bool valid = false;
};

ViewLook Measure(const std::vector<QImage>& pictures) {
  ViewLook look;
  if (pictures.empty() || pictures.front().isNull()) return look;
  const QSize size = pictures.front().size();
  qint64 litPixels = 0, orangePixels = 0;
  double litSum = 0, motionSum = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const QImage& picture = pictures[i];
    if (picture.size() != size) return look;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        const QColor c = QColor::fromRgb(picture.pixel(x, y));
        const double s = c.hsvSaturationF(), v = c.valueF();
        litSum += s * v;
        if (s > 0.4 && v > 0.25) {
          ++litPixels;
          orangePixels += c.hsvHue() >= 8 && c.hsvHue() <= 32;
        }
        if (i == 0) continue;
        const QColor p = QColor::fromRgb(pictures[i - 1].pixel(x, y));
        motionSum += (std::abs(c.red() - p.red()) + std::abs(c.green() - p.green()) + std::abs(c.blue() - p.blue()));
      }
    }
  }
  const double area = double(size.width()) * size.height();
  look.lit = litSum / (area * double(pictures.size()));
  look.orange = litPixels ? double(orangePixels) / double(litPixels) : 0;
  look.motion = pictures.size() > 1 ? motionSum / (3 * area * double(pictures.size() - 1)) : 0;
  look.valid = true;
  return look;
}

TEST_F(Journey, OkKeepsTheLightingChosenOnThePage) {
  QProcess& program = Start({});
  QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString() << Shot("light-start");
  Click(window, "skin_main.ini", "Page2");

  // Each step shows in the keyboard view. The effects move, so what is
  // compared is what stays while they move: how much is lit, in which hue,
  // and how far the view moves between pictures taken back to back.
  const QRect view = ItemRect(Page, "Keyboard Pos", true);
  ASSERT_FALSE(view.isNull());
  const auto lookNow = [&](int count = 4) {
    std::vector<QImage> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back(Picture(window, view));
    return Measure(pictures);
  };
  PointerAway();
  const ViewLook flow = lookNow();
  if (!flow.valid) GTEST_SKIP() << "ImageMagick's import is missing";

  // The fourth effect, "Meteor", has a speed and a colour; its short tail
  // lights far fewer keys than the flow of the first start.
  Click(window, Page, "Backlight Effect", true);
  Keys({"Down", "Down", "Down", "Down", "Return"});
  QThread::msleep(300);
  const ViewLook meteor = lookNow();
  EXPECT_LT(meteor.lit, flow.lit * 0.6) << "flow " << flow.lit << ", meteor " << meteor.lit << Shot("light-effect");

  const QRect at = Geometry(window);
  const QRect speed = ItemRect(Page, "Speed", true);
  const QRect brightness = ItemRect(Page, "Brightness", true);
  // The slow meteor holds still for about a second of each pass, so its
  // motion is averaged over more pictures than the other steps take.
  ClickAt(at.x() + speed.left() + 2, at.y() + speed.center().y());
  const ViewLook slow = lookNow(10);
  ClickAt(at.x() + speed.right() - 2, at.y() + speed.center().y());
  const ViewLook fast = lookNow(10);
  // Usually several times the motion; the fast view's difference saturates
  // and the grabs lie further apart on a loaded machine, so the margin is
  // kept modest.
  EXPECT_GT(fast.motion, slow.motion * 1.4)
      << "slowest " << slow.motion << ", fastest " << fast.motion << Shot("light-speed");

  // The colour before the brightness: at brightness 0 the view shows no LED.
  Click(window, Page, "Basic Color2", true);
  const ViewLook orange = lookNow(10);
  EXPECT_LT(fast.orange, 0.3) << Shot("light-colour");
  EXPECT_GT(orange.orange, 0.6) << "orange share " << fast.orange << " before, " << orange.orange << " after";

  ClickAt(at.x() + brightness.left() + 2, at.y() + brightness.center().y());
  const ViewLook dark = lookNow();
  EXPECT_LT(dark.orange, 0.2) << "orange share " << dark.orange << Shot("light-brightness");
  EXPECT_LT(dark.motion, orange.motion * 0.2) << "motion " << orange.motion << " before, " << dark.motion << " after";

  // A drag across the colour panel previews another colour and stores none.
  const QRect panel = ItemRect(Page, "Color Select Panel", true).translated(at.topLeft());
  ASSERT_FALSE(panel.isNull());
  Tool("xdotool", {"mousemove", QString::number(panel.left() + 10), QString::number(panel.top() + 10)});
  Tool("xdotool", {"mousedown", "1"});
  for (int step = 1; step <= 4; ++step) {
    Tool("xdotool", {"mousemove", QString::number(panel.left() + 10 + step * panel.width() / 6),
                     QString::number(panel.top() + 10 + step * panel.height() / 6)});
    QThread::msleep(50);
  }
  Tool("xdotool", {"mouseup", "1"});
  QThread::msleep(300);
  const std::string chosen = Shot("light-chosen");
  Click(window, "skin_main.ini", "Ok");
  ASSERT_TRUE(WaitFor([this] { return MainWindow().isEmpty(); }, 10000)) << Shot("light-ok");

  Quit(program);
  const QString status = Ctl({"status"});
  EXPECT_TRUE(status.contains("mode 1 effect: 4 (")) << status.toStdString() << chosen;
  EXPECT_TRUE(status.contains("speed: 5\n")) << status.toStdString() << chosen;
  EXPECT_TRUE(status.contains("brightness: 0\n")) << status.toStdString() << chosen;
  EXPECT_TRUE(status.contains("colour: 2\n")) << status.toStdString() << chosen;
}

// A lighting edit goes to the keyboard as a live change; "Cancel" ends the
// live state, the keyboard takes back what it had stored, and the program
// re-reads it.
TEST_F(Journey, CancelThrowsALightingChangeAway) {
  QProcess& program = Start({});
  QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << Shot("cancel-start");
  Click(window, "skin_main.ini", "Page2");
  Click(window, Page, "Basic Color2", true);
  Click(window, "skin_main.ini", "Ok");
  ASSERT_TRUE(WaitFor([this] { return MainWindow().isEmpty(); }, 10000)) << Shot("cancel-ok");

  // Opened again by a second start: another colour, then "Cancel".
  QProcess& second = Start({});
  ASSERT_TRUE(second.waitForFinished(5000));
  window = WaitForMainWindow(5000);
  ASSERT_FALSE(window.isEmpty()) << Shot("cancel-again");
  Click(window, "skin_main.ini", "Page2");
  Click(window, Page, "Basic Color7", true);
  Click(window, "skin_main.ini", "Cancel");
  ASSERT_TRUE(WaitFor([this] { return MainWindow().isEmpty(); }, 10000)) << Shot("cancel-cancel");

  Quit(program);
  const QString status = Ctl({"status"});
  EXPECT_TRUE(status.contains("colour: 2\n")) << status.toStdString();
}

}  // namespace
}  // namespace q905::e2e
