// The captions of the game profile manager and the light synchronisation
// dialog fit their items in every language the program offers and stand out
// from the faces under them.
#include "dialogs/SettingDialog.h"
#include "support/CaptionContrast.h"
#include "support/ConfigFolder.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace q905 {
namespace {

TEST(DialogCaptionFit, NoCaptionOfTheSettingDialogIsCutOrDimInAnyOfferedLanguage) {
  test::ConfigFolder folder;
  test::UiFontShell shell;
  ScopedInstall<SkinShell> install(shell);
  for (const int system : test::OfferedSystemLanguages) {
    test::StartFirstLanguage(system);
    SettingDialogHooks hooks;
    hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR);
    hooks.setGameSwitching = [](bool, bool) {};
    TFormEdit dialog(hooks);
    std::string cuts, dim;
    const auto check = [&](const char* name) {
      QTimer::singleShot(0, [&dialog, &cuts, &dim, name] {
        if (dialog.Skin()) {
          cuts += test::CutCaptions(*dialog.Skin(), QString::fromLatin1(name));
          dim += test::LowContrastCaptions(*dialog.Skin(), QString::fromLatin1(name));
        } else cuts += std::string(name) + " did not open\n";
        if (dialog.IsShowing()) dialog.Finish(2);
      });
    };
    ProfileArea area;
    for (int p = 0; p < 5; ++p) area.SetName(p, QStringLiteral("Profile %1").arg(p + 1));
    check("skin_profile_manager.ini");
    dialog.OpenProfileManagerDialog(QStringLiteral("skin_profile_manager.ini"), &area, QRect());
    LightSyncRecord record;
    check("skin_synchronize.ini");
    dialog.OpenLightSyncDialog(QStringLiteral("skin_synchronize.ini"), record);
    EXPECT_EQ(dim, "") << "in " << GetText(1).toStdString();
    EXPECT_EQ(cuts, "") << "in " << GetText(1).toStdString() << " with font " << GetMainFontName().toStdString();
  }
  ResetLanguageState();
}

}  // namespace
}  // namespace q905
