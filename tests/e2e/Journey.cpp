/*
 * Drives the real programs on a private X display and reads back what they did. SetUp prepares one
 * environment for the processes the fixture runs; Start and Ctl also share one emulated keyboard
 * state file. A click takes an item's rectangle from the skin, adds the window's place from
 * xwininfo and goes out through xdotool. Windows are looked up afresh with each query, and a
 * failed query gives an empty value, so tests can poll for a window that is not there yet.
 */
#include "e2e/Journey.h"

#include "skin/Skin.h"
#include "skin/SkinItems.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <string>

namespace q905::e2e {

namespace main_items = skin_items::main;

namespace {

// A pattern of xdotool: the whole title, not any title holding it.
const QString MainTitle = QStringLiteral("^Q905$");

// Each skin is loaded once and owned by the map for the rest of the process, so the returned
// pointer stays valid. A failed load leaves a null entry and is tried again on the next call.
const Skin* SkinOfFile(const char* file) {
  static std::map<std::string, std::unique_ptr<Skin>> skins;
  auto& skin = skins[file];
  if (!skin) skin = Skin::Create(QStringLiteral(Q905_SKINS_BUILD_DIR) + "/", QString::fromLatin1(file), nullptr, {});
  return skin.get();
}

}  // namespace

void Journey::SetUp() {
  if (const QString tool = test::MissingTool({"icewm", "xdotool", "xwininfo"}); !tool.isEmpty())
    GTEST_SKIP() << tool.toStdString() << " is missing";
  if (!server_.Running()) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(dir_.isValid());
  environment_ = test::ProgramOnDisplay(server_.Display(), dir_.path());
  // With these removed, neither a Wayland session nor these language settings of the machine reach
  // the programs under test.
  for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "LANG", "LANGUAGE", "LC_ALL"})
    environment_.remove(QString::fromLatin1(name));
  ASSERT_TRUE(test::StartWindowManager(windowManager_, environment_));
  QThread::msleep(700);
}

void Journey::TearDown() {
  for (auto& program : programs_) test::EndProcess(*program);
  test::EndProcess(windowManager_);
}

QProcess& Journey::Start(const QStringList& words, const QString& errorFile) {
  auto program = std::make_unique<QProcess>();
  program->setProcessEnvironment(environment_);
  program->setProcessChannelMode(QProcess::SeparateChannels);
  if (!errorFile.isEmpty()) program->setStandardErrorFile(errorFile);
  program->start(QStringLiteral(Q905_PATH), QStringList{"--emulate=" + StateFile()} + words);
  EXPECT_TRUE(program->waitForStarted(5000));
  // The vector holds pointers, so a reference returned earlier stays valid when a later start
  // makes the vector grow.
  programs_.push_back(std::move(program));
  return *programs_.back();
}

QString Journey::Ctl(const QStringList& words) {
  QProcess ctl;
  QProcessEnvironment environment = environment_;
  environment.remove("DISPLAY");
  ctl.setProcessEnvironment(environment);
  ctl.start(QStringLiteral(Q905CTL_PATH), QStringList{"--emulate=" + StateFile(), "--config", ConfigFolder()} + words);
  if (!ctl.waitForFinished(10000)) return {};
  EXPECT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
  return QString::fromLocal8Bit(ctl.readAllStandardOutput());
}

// Waits for both processes, so neither still runs when a test goes on to read the state file
// through Ctl. A failed ASSERT here leaves only Quit, not the test that called it.
void Journey::Quit(QProcess& running) {
  QProcess& destroy = Start({"Destroy"});
  ASSERT_TRUE(destroy.waitForFinished(20000));
  EXPECT_EQ(destroy.exitCode(), 0) << destroy.readAllStandardError().toStdString();
  ASSERT_TRUE(running.waitForFinished(20000));
  EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
}

QString Journey::Tool(const QString& name, const QStringList& arguments) const {
  QProcess tool;
  tool.setProcessEnvironment(environment_);
  tool.start(name, arguments);
  if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return {};
  return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

void Journey::Keys(const QStringList& keys) {
  for (const QString& key : keys) {
    Tool("xdotool", {"key", key});
    QThread::msleep(60);
  }
}

QString Journey::MainWindow() const {
  return Tool("xdotool", {"search", "--onlyvisible", "--name", MainTitle}).trimmed().section('\n', 0, 0);
}

QString Journey::WaitForMainWindow(int ms) {
  QString window;
  WaitFor([&] { return !(window = MainWindow()).isEmpty(); }, ms);
  // The first frames are painted and the keyboard claimed before anyone clicks.
  if (!window.isEmpty()) QThread::msleep(500);
  return window;
}

QRect Journey::Geometry(const QString& window) const {
  const QString info = Tool("xwininfo", {"-id", window});
  // A label that is not found gives 0, so a window that has gone comes back as 0 by 0, which
  // TrayIcon's width test rejects. The sign is matched for windows partly off the screen.
  auto number = [&info](const char* label) {
    return QRegularExpression(QString::fromLatin1(label) + ":\\s+(-?\\d+)").match(info).captured(1).toInt();
  };
  return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
}

QStringList Journey::ProgramWindows() const {
  return Tool("xdotool", {"search", "--onlyvisible", "--classname", "q905"}).split('\n', Qt::SkipEmptyParts);
}

QString Journey::WindowOfSize(const QSize& size, const QString& except) const {
  for (const QString& id : ProgramWindows())
    if (id != except && Geometry(id).size() == size) return id;
  return {};
}

QString Journey::TrayIcon() const {
  for (const QString& id : ProgramWindows()) {
    const QRect g = Geometry(id);
    if (g.width() > 0 && g.width() <= 64 && g.height() <= 64) return id;
  }
  return {};
}

QRect Journey::ItemRect(const char* skinFile, const char* item, bool onPage) {
  const Skin* skin = SkinOfFile(skinFile);
  const SkinItem* button = skin ? skin->FindItem(QString::fromLatin1(item)) : nullptr;
  if (!button) return {};
  const IntRect& r = button->MainPart.rect;
  QRect rect(r.left, r.top, r.Width(), r.Height());
  if (onPage) {
    // The page's place comes from skin_main.ini whichever skin holds the item: a page at (20, 100)
    // moves an item from (5, 8) to (25, 108).
    const SkinItem* page = SkinOfFile("skin_main.ini")->FindItem(main_items::PagePos);
    if (!page) return {};
    rect.translate(page->MainPart.rect.left, page->MainPart.rect.top);
  }
  return rect;
}

void Journey::ClickAt(int x, int y, int button) {
  // In from elsewhere, so the skin sees the pointer arrive over the item.
  Tool("xdotool", {"mousemove", "1", "1"});
  QThread::msleep(100);
  Tool("xdotool", {"mousemove", QString::number(x), QString::number(y)});
  QThread::msleep(150);
  Tool("xdotool", {"click", QString::number(button)});
  QThread::msleep(250);
}

void Journey::Click(const QString& window, const char* skinFile, const char* item, bool onPage, int button) {
  const QRect r = ItemRect(skinFile, item, onPage);
  ASSERT_FALSE(r.isNull()) << skinFile << " has no " << item;
  const QRect at = Geometry(window);
  // Window place plus item middle gives the screen point: a window at (100, 50) and an item at
  // (10, 20) of 40 by 20 pixels give (129, 79).
  ClickAt(at.x() + r.center().x(), at.y() + r.center().y(), button);
}

QImage Journey::Picture(const QString& window, const QRect& crop) const {
  QProcess import;
  import.setProcessEnvironment(environment_);
  QStringList arguments{"-window", window};
  if (!crop.isEmpty())
    arguments << "-crop"
              << QStringLiteral("%1x%2+%3+%4").arg(crop.width()).arg(crop.height()).arg(crop.x()).arg(crop.y());
  import.start("import", arguments << "png:-");
  if (!import.waitForFinished(10000) || import.exitCode() != 0) return {};
  // One fixed pixel format lets tests compare pictures by their pixels, whatever format the PNG
  // was decoded to.
  return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

void Journey::PointerAway() {
  Tool("xdotool", {"mousemove", "1", "1"});
  QThread::msleep(300);
}

QString Journey::Setting(const QString& file, const QString& key) const {
  QFile ini(ConfigFolder() + QLatin1Char('/') + file);
  if (!ini.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : ini.readAll().split('\n')) {
    const QString text = QString::fromUtf8(line).trimmed();
    // The '=' belongs to the match, so Language does not find a longer key that starts the same.
    // Sections are ignored and the first match wins.
    if (text.startsWith(key + QLatin1Char('='))) return text.mid(key.size() + 1);
  }
  return {};
}

// Streamed into an assertion, this runs only when the assertion fails; tests that want the screen
// at an earlier moment call it there and keep the text.
std::string Journey::Shot(const char* name) const {
  const QString file = QDir::currentPath() + QStringLiteral("/e2e-%1.png").arg(QString::fromLatin1(name));
  Tool("import", {"-window", "root", file});
  return "screen: " + file.toStdString();
}

}  // namespace q905::e2e
