// The macro window in the running program on a real X server with icewm:
// opened for a key, a macro recorded from keys typed with xdotool (one of
// them a chord the window manager would take) and saved to the store file.

#include "ProgramOnXFixture.h"
#include "skin/Skin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace q905 {
namespace {

class MacroWindowOnX : public ProgramOnXFixture {
 protected:
  // The visible window of the program that has the skin's size.
  QString WindowOfSize(int width, int height) const {
    for (const QString& id :
         Tool("xdotool", {"search", "--onlyvisible", "--classname", "q905"}).split('\n', Qt::SkipEmptyParts)) {
      const QRect g = Geometry(id);
      if (g.width() == width && g.height() == height) return id;
    }
    return {};
  }
  void ClickAt(const QRect& window, const Skin& skin, const QString& item) {
    const SkinItem* button = skin.FindItem(item);
    ASSERT_TRUE(button) << item.toStdString();
    const IntRect& r = button->MainPart.rect;
    // In from elsewhere, so the skin sees the pointer arrive over the item.
    Tool("xdotool", {"mousemove", "1", "1"});
    QThread::msleep(150);
    Tool("xdotool", {"mousemove", QString::number(window.x() + (r.left + r.right) / 2),
                     QString::number(window.y() + (r.top + r.bottom) / 2)});
    QThread::msleep(200);
    Tool("xdotool", {"click", "1"});
    QThread::msleep(300);
  }
};

TEST_F(MacroWindowOnX, RecordsTypedKeysIncludingOnesTheDesktopWouldTake) {
  const std::unique_ptr<Skin> skin =
      Skin::Create(QStringLiteral(Q905_SKINS_BUILD_DIR) + "/", "skin_macro_manager.ini", nullptr, {});
  ASSERT_TRUE(skin);
  environment_.insert("Q905_OPEN_ASSIGNMENT", "MacroManagement:0");
  Start({});
  QString window;
  ASSERT_TRUE(
      WaitFor([&] { return !(window = WindowOfSize(skin->Composition.Width(), skin->Composition.Height())).isEmpty(); },
              15000));
  QThread::msleep(500);
  const QRect at = Geometry(window);

  ClickAt(at, *skin, "BUTTON_New");
  Tool("xdotool", {"key", "Return"});  // the new macro keeps its given name
  ClickAt(at, *skin, "BUTTON_Start_Record");
  Tool("xdotool", {"key", "ctrl+a"});
  QThread::msleep(100);
  Tool("xdotool", {"key", "alt+Tab"});
  QThread::msleep(200);
  ClickAt(at, *skin, "BUTTON_Start_Record");
  ClickAt(at, *skin, "Ok");

  const QString store = Path("config/q905/macro.vek");
  QByteArray bytes;
  ASSERT_TRUE(WaitFor(
      [&] {
        QFile file(store);
        bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return bytes.size() == 30004 && bytes[0] == 1 && uchar(bytes[2 + 46 + 3]) > 0;
      },
      5000));
  const int count = uchar(bytes[2 + 46 + 3]);
  std::vector<int> keys;
  for (int i = 0; i < count; ++i) {
    const int word = uchar(bytes[2 + 50 + 2 * i]) | (uchar(bytes[2 + 51 + 2 * i]) << 8);
    if ((word & 0xC000) != 0xC000) keys.push_back(word);
  }
  // Each chord: the modifier and key presses in order; xdotool lets go of them in either order.
  ASSERT_EQ(keys.size(), 8u);
  EXPECT_EQ(std::vector<int>(keys.begin(), keys.begin() + 2), (std::vector<int>{0x00E0, 0x0004}));
  EXPECT_EQ(std::set<int>(keys.begin() + 2, keys.begin() + 4), (std::set<int>{0x4004, 0x40E0}));
  EXPECT_EQ(std::vector<int>(keys.begin() + 4, keys.begin() + 6), (std::vector<int>{0x00E2, 0x002B}));
  EXPECT_EQ(std::set<int>(keys.begin() + 6, keys.end()), (std::set<int>{0x402B, 0x40E2}));
}

}  // namespace
}  // namespace q905
