// The captions of the update window, its offer list and its progress page,
// fit their items in every language the program offers.

#include "UpdateFixture.h"
#include "device/DeviceTable.h"
#include "support/CaptionContrast.h"
#include "update/window/UpdateWindow.h"

namespace q905::testing {
namespace {

class UpdateCaptionFit : public UpdateFixture {
 protected:
  ~UpdateCaptionFit() override {
    ResetLanguageState();
    table.Clear();
  }
  test::UiFontShell shell;
  ScopedInstall<SkinShell> install{shell};
  DeviceTable table;
};

TEST_F(UpdateCaptionFit, NoCaptionOfTheUpdateWindowIsCutOrDimInAnyOfferedLanguage) {
  auto made = std::make_unique<Q905Device>();
  Q905Device& device = *made;
  table.Append(std::move(made));
  controller.SetOnDeviceChange([&device] { device.RefreshClaim(); });
  keyboard.SetVersionNumber(0x0103);
  controller.Plug(keyboard);
  clock.RunPending();
  ASSERT_TRUE(device.IsOpen());
  const auto updateWindow = [this](std::string& cuts) {
    UpdateWindowHooks hooks;
    hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR "/");
    hooks.setUpdateBadge = [](int) {};
    hooks.firmware.messageBox = [](const QString&, const QString&, const QString&, const QString&) { return 2; };
    hooks.firmware.chooseFile = [](const QString&) { return QString(); };
    UpdateWindow window(table, std::move(hooks));
    ASSERT_TRUE(window.Open(false, false));
    // The progress page is dressed with the list, so both are checked.
    for (Skin* skin : {window.ListSkin(), window.ProgressSkin()}) {
      ASSERT_NE(skin, nullptr);
      const QString name =
          skin == window.ListSkin() ? QStringLiteral("update list") : QStringLiteral("update progress");
      cuts += test::CaptionProblems(*skin, name);
    }
    window.CloseWindow();
  };
  test::ExpectNoCutCaptionInAnyOfferedLanguage(test::LanguageChange::FirstStart, {{"update window", updateWindow}});
}

}  // namespace
}  // namespace q905::testing
