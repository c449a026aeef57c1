// The fixed captions of the macro window in each of its modes and of the
// text-entry dialog fit their items in every language the program offers,
// in the UI font they draw with.
#include "macro/window/MacroWindow.h"
#include "macro/window/TextDialog.h"
#include "support/CaptionContrast.h"
#include "support/ConfigFolder.h"
#include "skin/SkinItems.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace q905 {
namespace {

namespace manager_items = skin_items::macro_manager;

// The macro window in a mode, with a record of the kind the mode edits.
test::CaptionWindow MacroWindowIn(const char* skin, int mode, uint8_t kind) {
  // The returned function builds a new store and window on each call, so one entry can be run
  // again after a change of language. It runs after this function has returned, hence the captures
  // by value; skin is kept as a bare pointer and must outlive it, as a string literal does.
  return {skin, [skin, mode, kind](std::string& cuts) {
            MacroStore store;
            store.LoadMacroStore(true);
            MacroWindowHooks hooks;
            hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR "/");
            // The hooks answer at once, so that no message box, keyboard hook or popup menu waits
            // for a user.
            hooks.messageBox = [](const QString&, const QString&) { return 2; };
            hooks.keyboardHook = [](bool) {};
            hooks.popupAtItem = [](QMenu*, Skin*, const SkinItem*) { return false; };
            MacroWindow window{store, hooks};
            MacroRecord record{};
            record.image.kind = kind;
            // Queued before the window opens, because OpenMacroWindow holds the caller until the
            // window closes; the check then runs from the window's own event loop. The locals
            // captured by reference are still alive at that point.
            QTimer::singleShot(0, &window, [&] {
              ASSERT_NE(window.Skin(), nullptr);
              EXPECT_FALSE(window.Skin()->FontFamily.isEmpty());
              cuts = test::CaptionProblems(*window.Skin(), QString::fromLatin1(skin));
              if (window.InsertSkin())
                cuts += test::CaptionProblems(*window.InsertSkin(), QStringLiteral("insert page"));
              // Cancel closes the window and lets OpenMacroWindow return; without it the test
              // would hang here.
              window.Skin()->FireItem(manager_items::Cancel);
            });
            window.OpenMacroWindow(QString::fromLatin1(skin), mode, record);
          }};
}

TEST(MacroCaptionFit, NoFixedCaptionOfTheMacroWindowIsCutOrDimInAnyOfferedLanguage) {
  test::ConfigFolder folder;
  test::UiFontShell shell;
  // Declared after shell, so it is undone before shell is destroyed.
  ScopedInstall<SkinShell> install(shell);
  test::ExpectNoCutCaptionInAnyOfferedLanguage(
      test::LanguageChange::FirstStart,
      {MacroWindowIn("skin_shortcut.ini", 0, KindKeyCombination),
       MacroWindowIn("skin_fire_button.ini", 1, KindMouseFire),
       MacroWindowIn("skin_fire_keyboard.ini", 2, KindKeyboardFire), MacroWindowIn("skin_macro_manager.ini", 3, 0),
       MacroWindowIn("skin_select_macro.ini", 4, 0)});
}

// The text-entry dialog with the texts the key assignment opens it with.
test::CaptionWindow TextWindow(const char* skin, int title, int prompt) {
  return {skin, [skin, title, prompt](std::string& cuts) {
            TextDialogHooks hooks;
            hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR "/");
            hooks.browseProgram = [](const QString&) { return QString(); };
            TextDialog dialog{hooks};
            QTimer::singleShot(0, &dialog, [&] {
              ASSERT_NE(dialog.Skin(), nullptr);
              cuts = test::CaptionProblems(*dialog.Skin(), QString::fromLatin1(skin));
              dialog.Skin()->FireItem(manager_items::Cancel);
            });
            // The texts are looked up inside the lambda, at each call. Looked up in TextWindow
            // itself, they would stay in the language that was set when the list was built.
            dialog.OpenTextDialog(QString::fromLatin1(skin), nullptr, QString(), GetText(title), GetText(prompt),
                                  GetText(TextId::SetupNote));
          }};
}

TEST(MacroCaptionFit, NoCaptionOfTheTextEntryDialogIsCutOrDimInAnyOfferedLanguage) {
  test::ConfigFolder folder;
  test::UiFontShell shell;
  ScopedInstall<SkinShell> install(shell);
  test::ExpectNoCutCaptionInAnyOfferedLanguage(
      test::LanguageChange::FirstStart,
      {TextWindow("skin_lanuch_program.ini", 76, 169), TextWindow("skin_send_string.ini", 101, 170)});
}

}  // namespace
}  // namespace q905
