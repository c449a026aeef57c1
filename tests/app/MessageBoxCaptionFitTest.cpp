// The skinned message box's title, messages and buttons fit their items in
// every language the program offers, for the questions and notices it asks.
#include "app/MessageBox.h"
#include "support/CaptionContrast.h"
#include "support/ConfigFolder.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace q905 {
namespace {

struct Message {
  int text;
  int title;   // -1: none, which the box shows as "Warning!"
  int second;  // -1: none
};

// The reset question, the macro questions and notices, the firmware
// update's questions and failures, and the device notices.
constexpr Message Messages[] = {{138, 90, 139}, {141, -1, -1}, {180, -1, -1}, {140, -1, -1}, {193, -1, -1},
                                {178, -1, -1},  {179, -1, -1}, {219, -1, -1}, {220, -1, -1}, {221, -1, -1},
                                {264, -1, -1},  {265, -1, -1}, {284, -1, -1}};

// Every message in the box of the skin.
test::CaptionWindow Box(const char* skin) {
  return {skin, [skin](std::string& cuts) {
            MessageBoxHooks hooks;
            hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR "/");
            MessageBox box(hooks);
            for (const Message& m : Messages) {
              QTimer::singleShot(0, &box, [&] {
                if (box.Skin())
                  cuts += test::CaptionProblems(*box.Skin(), QStringLiteral("%1 %2").arg(skin).arg(m.text));
                else
                  cuts += std::string(skin) + " did not open\n";
                box.close();
              });
              box.ShowMessageBox(QString::fromLatin1(skin), GetText(m.text), m.title < 0 ? QString() : GetText(m.title),
                                 m.second < 0 ? QString() : GetText(m.second));
            }
          }};
}

TEST(MessageBoxCaptionFit, NoQuestionOrNoticeIsCutOrDimInAnyOfferedLanguage) {
  test::ConfigFolder config;
  test::UiFontShell shell;
  ScopedInstall<SkinShell> install(shell);
  test::ExpectNoCutCaptionInAnyOfferedLanguage(test::LanguageChange::FirstStart,
                                               {Box("skin_message.ini"), Box("skin_message_hint.ini")});
}

}  // namespace
}  // namespace q905
