// The fixed captions of the macro window in each of its modes and of the
// text-entry dialog fit their items in every language the program offers,
// in the UI font they draw with, and stand out from the faces under them.
#include "macro/window/MacroWindow.h"
#include "macro/window/TextDialog.h"
#include "support/CaptionContrast.h"
#include "support/ConfigFolder.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace q905 {
namespace {

struct WindowMode {
  const char* skin;
  int mode;
  uint8_t kind;
};

TEST(MacroCaptionFit, NoFixedCaptionOfTheMacroWindowIsCutOrDimInAnyOfferedLanguage) {
  test::ConfigFolder folder;
  test::UiFontShell shell;
  ScopedInstall<SkinShell> install(shell);
  for (const int system : test::OfferedSystemLanguages) {
    test::StartFirstLanguage(system);
    SCOPED_TRACE(GetText(1).toStdString());
    for (const WindowMode& w : {WindowMode{"skin_shortcut.ini", 0, KindKeyCombination},
                                WindowMode{"skin_fire_button.ini", 1, KindMouseFire},
                                WindowMode{"skin_fire_keyboard.ini", 2, KindKeyboardFire},
                                WindowMode{"skin_macro_manager.ini", 3, 0},
                                WindowMode{"skin_select_macro.ini", 4, 0}}) {
      MacroStore store;
      store.LoadMacroStore(true);
      MacroWindowHooks hooks;
      hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR "/");
      hooks.messageBox = [](const QString&, const QString&) { return 2; };
      hooks.keyboardHook = [](bool) {};
      hooks.popupAtItem = [](QMenu*, TSkin*, const TSkinButton*) { return false; };
      TFormSetup window{store, hooks};
      MacroRecord record{};
      record.image.kind = w.kind;
      std::string cuts, dim;
      QTimer::singleShot(0, &window, [&] {
        ASSERT_NE(window.Skin(), nullptr);
        EXPECT_FALSE(window.Skin()->FontFamily.isEmpty());
        cuts = test::CutCaptions(*window.Skin(), QString::fromLatin1(w.skin));
        dim = test::LowContrastCaptions(*window.Skin(), QString::fromLatin1(w.skin));
        if (window.InsertSkin()) {
          cuts += test::CutCaptions(*window.InsertSkin(), QStringLiteral("insert page"));
          dim += test::LowContrastCaptions(*window.InsertSkin(), QStringLiteral("insert page"));
        }
        window.Skin()->FireItem(QStringLiteral("Cancel"));
      });
      window.OpenMacroWindow(QString::fromLatin1(w.skin), w.mode, record);
      EXPECT_EQ(dim, "") << "in " << GetText(1).toStdString();
      EXPECT_EQ(cuts, "") << "in " << GetText(1).toStdString() << " with font " << GetMainFontName().toStdString();
    }
  }
  ResetLanguageState();
}

struct TextWindow {
  const char* skin;
  int title, prompt;  // the texts the key assignment opens it with
};

TEST(MacroCaptionFit, NoCaptionOfTheTextEntryDialogIsCutOrDimInAnyOfferedLanguage) {
  test::ConfigFolder folder;
  test::UiFontShell shell;
  ScopedInstall<SkinShell> install(shell);
  for (const int system : test::OfferedSystemLanguages) {
    test::StartFirstLanguage(system);
    for (const TextWindow& w :
         {TextWindow{"skin_lanuch_program.ini", 76, 169}, TextWindow{"skin_send_string.ini", 101, 170}}) {
      TextDialogHooks hooks;
      hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR "/");
      hooks.browseProgram = [](const QString&) { return QString(); };
      TFormEditText dialog{hooks};
      std::string cuts, dim;
      QTimer::singleShot(0, &dialog, [&] {
        ASSERT_NE(dialog.Skin(), nullptr);
        cuts = test::CutCaptions(*dialog.Skin(), QString::fromLatin1(w.skin));
        dim = test::LowContrastCaptions(*dialog.Skin(), QString::fromLatin1(w.skin));
        dialog.Skin()->FireItem(QStringLiteral("Cancel"));
      });
      dialog.OpenTextDialog(QString::fromLatin1(w.skin), nullptr, QString(), GetText(w.title), GetText(w.prompt),
                            GetText(178));
      EXPECT_EQ(dim, "") << "in " << GetText(1).toStdString();
      EXPECT_EQ(cuts, "") << "in " << GetText(1).toStdString() << " with font " << GetMainFontName().toStdString();
    }
  }
  ResetLanguageState();
}

}  // namespace
}  // namespace q905
