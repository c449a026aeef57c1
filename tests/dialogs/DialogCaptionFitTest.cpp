// The captions of the game profile manager and the light synchronisation
// dialog fit their items in every language the program offers.
#include "dialogs/SettingDialog.h"
#include "support/CaptionContrast.h"
#include "support/ConfigFolder.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace q905 {
namespace {

// The dialog of the skin, opened by open on a fresh setting dialog.
test::CaptionWindow Dialog(const char* skin, std::function<void(SettingDialog&)> open) {
  return {skin, [skin, open](std::string& cuts) {
            SettingDialogHooks hooks;
            hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR);
            hooks.setGameSwitching = [](bool, bool) {};
            SettingDialog dialog(hooks);
            QTimer::singleShot(0, [&dialog, &cuts, skin] {
              if (dialog.Skin())
                cuts += test::CaptionProblems(*dialog.Skin(), QString::fromLatin1(skin));
              else
                cuts += std::string(skin) + " did not open\n";
              if (dialog.IsShowing()) dialog.Finish(2);
            });
            open(dialog);
          }};
}

TEST(DialogCaptionFit, NoCaptionOfTheSettingDialogIsCutOrDimInAnyOfferedLanguage) {
  test::ConfigFolder folder;
  test::UiFontShell shell;
  ScopedInstall<SkinShell> install(shell);
  const auto profileManager = [](SettingDialog& dialog) {
    ProfileArea area;
    for (int p = 0; p < ProfileCount; ++p) area.SetName(p, QStringLiteral("Profile %1").arg(p + 1));
    dialog.OpenProfileManagerDialog(QStringLiteral("skin_profile_manager.ini"), &area, QRect());
  };
  const auto lightSync = [](SettingDialog& dialog) {
    LightSyncRecord record;
    dialog.OpenLightSyncDialog(QStringLiteral("skin_synchronize.ini"), record);
  };
  test::ExpectNoCutCaptionInAnyOfferedLanguage(
      test::LanguageChange::FirstStart,
      {Dialog("skin_profile_manager.ini", profileManager), Dialog("skin_synchronize.ini", lightSync)});
}

}  // namespace
}  // namespace q905
