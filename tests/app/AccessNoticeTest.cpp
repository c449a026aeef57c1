// The notice that the keyboard's node cannot be opened for lack of
// permission: once per node for the whole run, in the skinned notice box,
// with a hidraw controller whose node refuses to open, on the virtual clock.

#include "app/AccessNotice.h"
#include "app/MessageBox.h"
#include "platform/HidrawController.h"

#include "support/ConfigFolder.h"
#include "sys/VirtualClock.h"
#include "text/Language.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace q905 {
namespace {

class AccessNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartLanguage(0x0409);
    controller.SetNodeOpener(
        [this](const QString& devnode, QString& why) -> std::optional<HidrawController::OpenedNode> {
          why = devnode.endsWith(u'9') ? QStringLiteral("malformed report descriptor (too short)")
                                       : QString::fromLocal8Bit(std::strerror(devnode.endsWith(u'8') ? EPERM : EACCES));
          return std::nullopt;
        });
    controller.SetRefusalReporter([this](const QString& devnode, const QString& why) {
      if (!notice.Report(devnode, why)) others << devnode;
    });
  }
  void TearDown() override { ResetLanguageState(); }

  static HidrawNodeInfo Node(int number) {
    HidrawNodeInfo node;
    node.devnode = QStringLiteral("/dev/hidraw%1").arg(number);
    node.syspath = QStringLiteral("/sys/class/hidraw/hidraw%1").arg(number);
    node.attributes = HidAttributes{0x1209, 0x0001, 0x0104};
    return node;
  }
  // Closes the box once it shows and notes which skin it showed.
  void Show(const QString& text) {
    QTimer::singleShot(0, &box, [this] {
      skinShown = box.IsShowing() && box.Skin() != nullptr;
      box.close();
    });
    shown << text;
    box.ShowMessageBox(QStringLiteral("skin_message_hint.ini"), text, QStringLiteral("V-RWQ905"), QString());
  }

  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  test::ConfigFolder config;
  MessageBox box{[] {
    MessageBoxHooks hooks;
    hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR "/");
    return hooks;
  }()};
  bool busy = false;
  bool skinShown = false;
  QStringList shown;
  QStringList others;
  AccessNotice notice{{[this](const QString& text) { Show(text); }, [this] { return busy; }}};
  HidrawController controller;
};

TEST_F(AccessNoticeTest, OncePerNodeInTheSkinnedBox) {
  controller.HandleNodeEvent(QStringLiteral("add"), Node(7));
  controller.HandleNodeEvent(QStringLiteral("change"), Node(7));
  controller.HandleNodeEvent(QStringLiteral("add"), Node(8));
  EXPECT_TRUE(shown.isEmpty());  // not in the middle of the enumeration
  clock.Advance(50);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(skinShown);
  EXPECT_EQ(shown[0], AccessNotice::Text({"/dev/hidraw7", "/dev/hidraw8"}));
  EXPECT_TRUE(shown[0].contains("/dev/hidraw7, /dev/hidraw8"));
  EXPECT_TRUE(shown[0].contains("q905ctl udev-rule"));

  // Unplugged and plugged in again the controller reports the node anew;
  // the user has been told about it already.
  controller.HandleNodeEvent(QStringLiteral("remove"), Node(7));
  controller.HandleNodeEvent(QStringLiteral("add"), Node(7));
  clock.Advance(50);
  EXPECT_EQ(shown.size(), 1);

  // A refusal for another reason is not about permissions.
  controller.HandleNodeEvent(QStringLiteral("add"), Node(9));
  clock.Advance(50);
  EXPECT_EQ(shown.size(), 1);
  EXPECT_EQ(others, QStringList{"/dev/hidraw9"});
}

TEST_F(AccessNoticeTest, WaitsForAnotherBoxToClose) {
  busy = true;
  controller.HandleNodeEvent(QStringLiteral("add"), Node(3));
  clock.Advance(100);
  EXPECT_TRUE(shown.isEmpty());
  busy = false;
  clock.Advance(1200);
  EXPECT_EQ(shown, QStringList{AccessNotice::Text({"/dev/hidraw3"})});
}

}  // namespace
}  // namespace q905
