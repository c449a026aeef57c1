// The update window and its offers, offscreen on the generated skins, with
// the emulated keyboard on the virtual clock.

#include "UpdateFixture.h"
#include "device/DeviceTable.h"
#include "skin/Skin.h"
#include "skin/SkinItems.h"
#include "text/Texts.h"
#include "update/window/UpdateWindow.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

namespace q905::testing {
namespace {

namespace list_items = skin_items::update_hint;
namespace progress_items = skin_items::update_exe;

const QString BuiltSkins = QStringLiteral(Q905_SKINS_BUILD_DIR "/");

struct Box {
  QString skin;
  QString message;
  QString second;
};

class UpdateWindowTest : public UpdateFixture {
 protected:
  UpdateWindowTest() {
    auto made = std::make_unique<Q905Device>();
    keyboardDevice = made.get();
    table.Append(std::move(made));
    controller.SetOnDeviceChange([this] {
      keyboardDevice->RefreshClaim();
      if (window) window->RecountOffers();
    });
    UpdateWindowHooks hooks;
    hooks.skinsFolder = BuiltSkins;
    hooks.setUpdateBadge = [this](int count) { badge = count; };
    hooks.firmware.messageBox = [this](const QString& skin, const QString& message, const QString&,
                                       const QString& second) {
      boxes.push_back({skin, message, second});
      return answer;
    };
    hooks.firmware.writing = [this](bool writing) {
      warnings << (window->ProgressSkin()->FindItem(progress_items::CaptionHint)->Visible == writing);
    };
    hooks.firmware.chooseFile = [this](const QString& filter) {
      filters << filter;
      return chosen;
    };
    window = std::make_unique<UpdateWindow>(table, std::move(hooks));
  }
  ~UpdateWindowTest() override {
    window.reset();
    table.Clear();
  }

  void PlugWithVersion(uint16_t version) {
    keyboard.SetVersionNumber(version);
    controller.Plug(keyboard);
    clock.RunPending();
    ASSERT_TRUE(keyboardDevice->IsOpen());
  }
  void Click(Skin* skin, const QString& name) {
    ASSERT_TRUE(skin);
    ASSERT_TRUE(skin->IsItemEnabled(name)) << name.toStdString();
    skin->FireItem(name);
  }
  QString Caption(const QString& name) const { return window->ProgressSkin()->FindItem(name)->Caption; }

  DeviceTable table;
  Q905Device* keyboardDevice = nullptr;
  std::unique_ptr<UpdateWindow> window;
  int badge = -1;
  int answer = 1;
  QString chosen;
  QStringList filters;
  std::vector<Box> boxes;
  // For each start and end of writing: whether the warning showed as it should.
  QList<bool> warnings;
};

TEST_F(UpdateWindowTest, OlderOrIncompatibleKeyboardsAreOffered) {
  struct Case {
    uint16_t version;
    int badge;
  };
  for (const Case& c : {Case{0x0103, 1}, Case{0x0104, 0}, Case{0x0000, 1}}) {
    PlugWithVersion(c.version);
    EXPECT_EQ(badge, c.badge) << std::hex << c.version;
    controller.Unplug(keyboard);
    clock.RunPending();
    EXPECT_FALSE(window->Offers().Of(*keyboardDevice).offered);
  }
}

TEST_F(UpdateWindowTest, RowsFollowTheTicksAndUpdateRunsTheBuiltInImage) {
  PlugWithVersion(0x0103);
  ASSERT_TRUE(window->Open(false, false));
  ASSERT_FALSE(window->ShowsProgress());
  Skin* list = window->ListSkin();
  EXPECT_EQ(window->Rows()[0], 1);
  EXPECT_EQ(window->Rows()[1], -1);
  EXPECT_EQ(list->FindItem(list_items::DeviceSel1)->Caption,
            QString::fromUtf8("Q905(Q905 F/W file, V: 1.03 \u2192 1.04)"));
  EXPECT_FALSE(list->IsItemChecked(list_items::DeviceSel1));
  EXPECT_FALSE(list->IsItemEnabled(list_items::Update));
  EXPECT_FALSE(list->IsItemEnabled(list_items::Download));
  list->SetItemChecked(list_items::DeviceSel1, true);
  list->FireItem(list_items::DeviceSel1);
  EXPECT_TRUE(list->IsItemEnabled(list_items::Update));
  list->SetItemChecked(list_items::DeviceSel1, false);
  list->FireItem(list_items::DeviceSel1);
  EXPECT_FALSE(list->IsItemEnabled(list_items::Update));
  list->SetItemChecked(list_items::DeviceSel1, true);
  list->FireItem(list_items::DeviceSel1);

  Click(list, list_items::Update);
  EXPECT_TRUE(window->ShowsProgress());
  // "Do not power off" only while the image was written.
  EXPECT_EQ(warnings, QList<bool>({true, true}));
  EXPECT_FALSE(window->ProgressSkin()->FindItem(progress_items::CaptionHint)->Visible);
  // The built-in image from the list is not asked about.
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Caption(progress_items::CaptionState), GetText(TextId::FirmwareSuccess));
  EXPECT_EQ(keyboardDevice->DeviceVersion, 0x0104);
  EXPECT_EQ(badge, 0);
  EXPECT_TRUE(window->ProgressSkin()->IsItemEnabled(progress_items::Close));
  window->CloseWindow();
}

// Each row is a check item of its own: ticking one keyboard leaves the
// others as they are.
TEST_F(UpdateWindowTest, RowsAreTickedEachOnItsOwn) {
  PlugWithVersion(0x0103);
  ASSERT_TRUE(window->Open(false, false));
  Skin* list = window->ListSkin();
  list->SetItemVisible(list_items::DeviceSel2, true);  // as a second offered keyboard's row
  list->SetItemChecked(list_items::DeviceSel2, true);
  list->SetItemChecked(list_items::DeviceSel1, true);
  EXPECT_TRUE(list->IsItemChecked(list_items::DeviceSel2));
  for (int row = 1; row <= 10; ++row)
    EXPECT_EQ(list->FindItem(QStringLiteral("DeviceSel%1").arg(row))->Group, -1) << row;
  window->CloseWindow();
}

TEST_F(UpdateWindowTest, WithoutOffersBrowseUpdatesFromAChosenFile) {
  PlugWithVersion(0x0104);
  ASSERT_TRUE(window->Open(false, false));
  ASSERT_TRUE(window->NoOffers());
  ASSERT_TRUE(window->ShowsProgress());
  EXPECT_TRUE(window->ProgressSkin()->IsItemEnabled(progress_items::Close));
  EXPECT_FALSE(window->ProgressSkin()->FindItem(progress_items::CaptionHint)->Visible);

  // A file whose name's sum does not match: "Firmware file error!" with the
  // reason q905ctl gives on a second line, nothing sent.
  chosen = WriteHexFile("DX-6170-QB2291F-220124-2.00-0104-6955.hex", SyntheticFirmwareImage());
  keyboard.ClearLog();
  Click(window->ProgressSkin(), progress_items::Borwse);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].skin, "skin_message_hint.ini");
  EXPECT_EQ(boxes[0].message, GetText(TextId::FirmwareFileError));
  EXPECT_FALSE(boxes[0].second.isEmpty());
  FirmwareImage refused;
  EXPECT_EQ(boxes[0].second, LoadFirmwareFileFor(*keyboardDevice, refused, chosen).reason);
  EXPECT_TRUE(keyboard.Log().empty());
  EXPECT_EQ(filters.value(0), "Q905 F/W file|DX-6170-QB2291F-??????-*.??-????-????");

  // Declined: nothing sent either.
  boxes.clear();
  chosen = WriteHexFile(kBuiltInFirmwareName, SyntheticFirmwareImage());
  answer = 2;
  Click(window->ProgressSkin(), progress_items::Borwse);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, GetText(TextId::FirmwareConfirm) + "\n\n(FW: 1.04)");
  EXPECT_TRUE(keyboard.Log().empty());

  answer = 1;
  Click(window->ProgressSkin(), progress_items::Borwse);
  EXPECT_EQ(Caption(progress_items::CaptionState), GetText(TextId::FirmwareSuccess));
  EXPECT_EQ(window->Edit()->text(), chosen);
  EXPECT_TRUE(window->ProgressSkin()->IsItemEnabled(progress_items::Borwse));
  EXPECT_FALSE(GetFirmwareUpdateState().updateInProgress);
  EXPECT_EQ(keyboardDevice->DeviceVersion, 0x0104);
  window->CloseWindow();
}

TEST_F(UpdateWindowTest, InternalUpdateStartsFromItsTimer) {
  PlugWithVersion(0x0103);
  ASSERT_TRUE(window->Open(false, true));
  EXPECT_FALSE(window->ProgressSkin()->IsItemEnabled(progress_items::Borwse));
  clock.Advance(100);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Caption(progress_items::CaptionDownloadFileName), "Q905(V: 1.04)");
  EXPECT_EQ(window->Edit()->text(), "Q905(V: 1.04)");
  EXPECT_EQ(Caption(progress_items::CaptionState), GetText(TextId::FirmwareSuccess));
  EXPECT_EQ(keyboardDevice->DeviceVersion, 0x0104);
  EXPECT_TRUE(window->ProgressSkin()->IsItemEnabled(progress_items::Close));
  window->CloseWindow();
}

// A quit sent to the application, as the tray's Exit and a Destroy send it.
// It ends every event loop and leaves the application refusing new ones,
// so the helper runs the application's own loop once to clear that again.
class ApplicationQuit {
 public:
  ~ApplicationQuit() {
    if (!sent_) return;
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }
  // True when the application acted on it (no window refused its close).
  bool Send() {
    sent_ = true;
    Pump().SetTerminating(true);
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    return quit.isAccepted();
  }

 private:
  bool sent_ = false;
};

TEST_F(UpdateWindowTest, AQuitDuringTheRestartWaitClosesTheWindowAtOnce) {
  PlugWithVersion(0x0103);
  // Without the quit, a keyboard that never leaves keeps the wait going for 60 s.
  keyboard.firmwareFaults.neverDisappear = true;
  window->Offers().Of(*keyboardDevice).declined = false;
  ApplicationQuit quit;
  bool accepted = false;
  bool hidden = false;
  uint64_t quitAt = 0;
  Timer watch(10, [&] {
    if (quitAt || !window->ProgressSkin() ||
        Caption(progress_items::CaptionState) != GetText(TextId::FirmwareRebooting))
      return;
    quitAt = clock.Elapsed();
    accepted = quit.Send();
    hidden = !window->isVisible();
  });
  watch.Start();
  bool stuck = false;
  QTimer::singleShot(0, window.get(), [this] { window->ListSkin()->FireItem(list_items::Update); });
  // Ends the window should the quit not have.
  QTimer::singleShot(3000, window.get(), [&] {
    stuck = true;
    window->close();
  });
  EXPECT_EQ(window->ShowUpdateWindow(false, false), kCancelResult);
  watch.Stop();
  ASSERT_GT(quitAt, 0u);
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(stuck);
  EXPECT_LT(clock.Elapsed() - quitAt, 1000u);
  // The verified image was still booted.
  EXPECT_FALSE(keyboard.InFirmwareMode());
  EXPECT_FALSE(GetFirmwareUpdateState().updateInProgress);
}

TEST_F(UpdateWindowTest, ReplugUnticksTheRow) {
  PlugWithVersion(0x0103);
  window->Offers().Of(*keyboardDevice).declined = false;
  controller.Unplug(keyboard);
  clock.RunPending();
  controller.Plug(keyboard);
  clock.RunPending();
  ASSERT_TRUE(window->Open(false, false));
  EXPECT_EQ(window->Rows()[0], 1);
  EXPECT_FALSE(window->ListSkin()->IsItemChecked(list_items::DeviceSel1));
  window->CloseWindow();
}

TEST_F(UpdateWindowTest, MissingSkinsGiveTheCancelResult) {
  UpdateWindowHooks hooks;
  hooks.skinsFolder = files.path();
  UpdateWindow bare(table, std::move(hooks));
  EXPECT_EQ(bare.ShowUpdateWindow(false, false), kCancelResult);
}

}  // namespace
}  // namespace q905::testing
