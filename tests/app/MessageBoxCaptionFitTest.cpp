// The skinned message box's title, messages and buttons fit their items in
// every language the program offers, for the questions and notices it asks,
// and stand out from the faces under them.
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

TEST(MessageBoxCaptionFit, NoQuestionOrNoticeIsCutOrDimInAnyOfferedLanguage) {
  test::ConfigFolder config;
  test::UiFontShell shell;
  ScopedInstall<SkinShell> install(shell);
  // The reset question, the macro questions and notices, the firmware
  // update's questions and failures, and the device notices.
  static const Message messages[] = {{138, 90, 139}, {141, -1, -1}, {180, -1, -1}, {140, -1, -1}, {193, -1, -1},
                                     {178, -1, -1},  {179, -1, -1}, {219, -1, -1}, {220, -1, -1}, {221, -1, -1},
                                     {264, -1, -1},  {265, -1, -1}, {284, -1, -1}};
  for (const int system : test::OfferedSystemLanguages) {
    test::StartFirstLanguage(system);
    MessageBoxHooks hooks;
    hooks.skinsFolder = QStringLiteral(Q905_SKINS_BUILD_DIR "/");
    TFormHint box(hooks);
    std::string cuts, dim;
    for (const char* skin : {"skin_message.ini", "skin_message_hint.ini"}) {
      for (const Message& m : messages) {
        QTimer::singleShot(0, &box, [&] {
          if (box.Skin()) {
            cuts += test::CutCaptions(*box.Skin(), QStringLiteral("%1 %2").arg(skin).arg(m.text));
            dim += test::LowContrastCaptions(*box.Skin(), QStringLiteral("%1 %2").arg(skin).arg(m.text));
          } else cuts += std::string(skin) + " did not open\n";
          box.close();
        });
        box.ShowMessageBox(QString::fromLatin1(skin), GetText(m.text), m.title < 0 ? QString() : GetText(m.title),
                           m.second < 0 ? QString() : GetText(m.second));
      }
    }
    EXPECT_EQ(dim, "") << "in " << GetText(1).toStdString();
    EXPECT_EQ(cuts, "") << "in " << GetText(1).toStdString() << " with font " << GetMainFontName().toStdString();
  }
  ResetLanguageState();
}

}  // namespace
}  // namespace q905
