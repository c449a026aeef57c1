// The keyboard's pages in the real program on an X server with a window
// manager: each page shows a picture, and the keyboard view follows a
// moving effect from frame to frame.

#include "XvfbServer.h"
#include "skin/Skin.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace q905 {
namespace {

// The search takes a regular expression; the anchors keep out windows whose title merely contains
// the name.
const char* const MainTitle = "^Q905$";

class PagesOnX : public ::testing::Test {
 protected:
  // The window manager is started before the program so that it is there to manage the program's
  // windows. A missing tool or server skips the test instead of failing it.
  void SetUp() override {
    for (const char* tool : {"icewm", "xdotool", "xwininfo", "import"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is missing";
    if (!server_.Running()) GTEST_SKIP() << "Xvfb is not available";
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("DISPLAY", server_.Display());
    // Home and runtime folders point into the temporary folder, so the program does not work with
    // the user's own files.
    environment_.insert("HOME", dir_.path());
    environment_.insert("XDG_RUNTIME_DIR", dir_.path());
    // A platform set for the other tests, such as offscreen, would keep the program off the X
    // server.
    environment_.remove("QT_QPA_PLATFORM");
    windowManager_.setProcessEnvironment(environment_);
    windowManager_.start("icewm", {});
    ASSERT_TRUE(windowManager_.waitForStarted(5000));
    // Started only means that the process runs; the pause gives it time to take charge of the
    // display.
    QThread::msleep(700);
    program_.setProcessEnvironment(environment_);
    program_.start(QStringLiteral(Q905_PATH), {"--emulate=" + dir_.path() + "/keyboard.state"});
    ASSERT_TRUE(program_.waitForStarted(5000));
  }
  void TearDown() override {
    // The program goes before its window manager. After a skip neither may have been started,
    // hence the test for a process that is not running.
    for (QProcess* p : {&program_, &windowManager_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->kill();
      p->waitForFinished(3000);
    }
  }
  // A tool that fails or takes over ten seconds gives an empty string and leaves out untouched, so
  // callers see no window, zero coordinates or a null picture.
  QString Tool(const QString& name, const QStringList& arguments, QByteArray* out = nullptr) const {
    QProcess tool;
    tool.setProcessEnvironment(environment_);
    tool.start(name, arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return {};
    const QByteArray bytes = tool.readAllStandardOutput();
    if (out) *out = bytes;
    return QString::fromLocal8Bit(bytes);
  }
  QString MainWindow() const {
    // Keeps the first line when several windows match, and is empty while none is visible, which
    // the test's waiting loop relies on.
    return Tool("xdotool", {"search", "--onlyvisible", "--name", MainTitle}).trimmed().section('\n', 0, 0);
  }
  QPoint Origin(const QString& window) const {
    const QString info = Tool("xwininfo", {"-id", window});
    auto number = [&info](const char* label) {
      // Takes the number after the label, with its sign; when the label is absent, the empty
      // capture converts to 0.
      return QRegularExpression(QString::fromLatin1(label) + ":\\s+(-?\\d+)").match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y")};
  }
  static const SkinItem* Item(const char* skinFile, const char* item) {
    // Each skin file is loaded once and kept for the rest of the process, so the item pointers
    // handed out stay valid. A failed load is tried again at the next call.
    static std::map<std::string, std::unique_ptr<Skin>> skins;
    auto& skin = skins[skinFile];
    if (!skin)
      skin = Skin::Create(QStringLiteral(Q905_SKINS_BUILD_DIR) + "/", QString::fromLatin1(skinFile), nullptr, {});
    return skin ? skin->FindItem(QString::fromLatin1(item)) : nullptr;
  }
  void ClickTab(const QString& window, const char* tab) {
    const SkinItem* button = Item("skin_main.ini", tab);
    ASSERT_TRUE(button) << tab;
    const IntRect& r = button->MainPart.rect;
    // The item's rectangle is relative to the window while the pointer moves in screen
    // coordinates: with the window at 100 and a tab from 20 to 60, the pointer goes to 140.
    const QPoint at = Origin(window);
    Tool("xdotool", {"mousemove", QString::number(at.x() + (r.left + r.right) / 2),
                     QString::number(at.y() + (r.top + r.bottom) / 2)});
    QThread::msleep(150);
    Tool("xdotool", {"click", "1"});
    // The pointer leaves the window so no hover look changes the picture.
    Tool("xdotool", {"mousemove", "0", "0"});
    // Leaves the program time to switch the page and draw it before a picture is taken.
    QThread::msleep(600);
  }
  QImage Shot(const QString& window) const {
    QByteArray png;
    Tool("import", {"-window", window, "png:-"}, &png);
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
  }
  // Looks at every second pixel in both directions, a quarter of the picture, which is enough to
  // tell a drawn page from a blank one.
  static int DistinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    return int(colours.size());
  }

  // Members are destroyed in reverse order, so the server and the folder outlast the processes
  // that use them.
  test::XvfbServer server_;
  QTemporaryDir dir_;
  QProcessEnvironment environment_;
  QProcess windowManager_;
  QProcess program_;
};

TEST_F(PagesOnX, EveryPageShowsAPictureAndTheViewFollowsAMovingEffect) {
  QElapsedTimer timer;
  timer.start();
  while (MainWindow().isEmpty() && timer.elapsed() < 10000) QThread::msleep(50);
  const QString window = MainWindow();
  ASSERT_FALSE(window.isEmpty()) << program_.readAllStandardError().toStdString();
  for (const char* tab : {"Page1", "Page2", "Page3"}) {
    ClickTab(window, tab);
    const QImage shot = Shot(window);
    ASSERT_FALSE(shot.isNull()) << tab;
    EXPECT_GT(DistinctColours(shot), 100) << tab;
  }

  // The lighting page with its factory effect, which moves.
  ClickTab(window, "Page2");
  const SkinItem* page = Item("skin_main.ini", "Page Pos");
  const SkinItem* place = Item("Q905/skin_backlight.ini", "Keyboard Pos");
  ASSERT_TRUE(page && place);
  // The keyboard's place is given within its page and the page's within the window, so the two
  // offsets add up: a page at 50 with the keyboard at 30 starts the view at 80.
  const QRect view(page->MainPart.rect.left + place->MainPart.rect.left,
                   page->MainPart.rect.top + place->MainPart.rect.top, place->MainPart.rect.Width(),
                   place->MainPart.rect.Height());
  const QImage first = Shot(window).copy(view);
  // The effect needs time to move on between the two pictures. Only the view is compared, so a
  // change elsewhere in the window cannot pass for movement.
  QThread::msleep(400);
  const QImage second = Shot(window).copy(view);
  ASSERT_FALSE(first.isNull());
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace q905
