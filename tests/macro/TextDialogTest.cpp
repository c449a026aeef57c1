// The setting dialog's text entry offscreen on the generated skins.
#include "macro/window/TextDialog.h"
#include "text/Language.h"
#include "skin/SkinItems.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace q905 {
namespace {

namespace launch_items = skin_items::lanuch_program;

const QString BuiltSkins = QStringLiteral(Q905_SKINS_BUILD_DIR "/");

class TextDialogTest : public ::testing::Test {
 protected:
  // Runs after the fixture's members are constructed, so the dialog already exists when the
  // language starts.
  void SetUp() override { StartLanguage(0x0409); }

  // The hook ignores its argument and reads browsed when it is called, not when the dialog is
  // built, so a test can set the path any time before its click.
  TextDialogHooks Hooks() {
    TextDialogHooks h;
    h.skinsFolder = BuiltSkins;
    h.browseProgram = [this](const QString&) { return browsed; };
    return h;
  }

  // The zero timer is queued before the dialog opens and fires from the event loop that runs while
  // it is shown. The steps must therefore end with a click that closes the dialog, or this call
  // does not return. The result is the dialog's own code: 1 after Ok, 2 after Cancel.
  int Open(const QString& skin, const QString& text, std::function<void()> steps) {
    QTimer::singleShot(0, &dialog, [this, steps] {
      dialog.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
      steps();
    });
    return dialog.OpenTextDialog(skin, nullptr, text, QStringLiteral("Run program"), QStringLiteral("prompt"),
                                 QStringLiteral("note"));
  }
  void Click(const QString& item) { dialog.Skin()->FireItem(item); }

  // Declared before the dialog, so it is built first and destroyed last; the dialog's hook reads
  // it through this.
  QString browsed;
  TextDialog dialog{Hooks()};
};

TEST_F(TextDialogTest, LongTextsAreCutTo520Units) {
  const int result = Open(QStringLiteral("skin_send_string.ini"), QStringLiteral("old"), [this] {
    EXPECT_EQ(dialog.ExeNameEdit()->text(), QStringLiteral("old"));
    EXPECT_EQ(dialog.Skin()->FindItem(launch_items::CaptionTitle)->Caption, QStringLiteral("Run program"));
    EXPECT_EQ(dialog.Skin()->FindItem(launch_items::Ok)->Caption, QStringLiteral("OK"));
    dialog.ExeNameEdit()->setText(QString(600, QLatin1Char('x')));
    Click(launch_items::Ok);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.Text().size(), 520);
}

TEST_F(TextDialogTest, EnterKeepsAndEscapeRestoresTheEditedText) {
  const int result = Open(QStringLiteral("skin_send_string.ini"), QStringLiteral("abc"), [this] {
    QLineEdit* edit = dialog.ExeNameEdit();
    edit->setFocus();
    // Moves the cursor behind the old text without selecting it, so "abc" and the typed "def" give
    // "abcdef".
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("def"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("abcdef"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("zzz"));
    // Escape goes back to the text that Return kept, "abcdef", not to the "abc" the dialog was
    // opened with.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("abcdef"));
    Click(launch_items::Cancel);
  });
  EXPECT_EQ(result, 2);
}

TEST_F(TextDialogTest, BrowserReplacesTheProgramPath) {
  browsed = QStringLiteral("/usr/bin/true");
  const int result = Open(QStringLiteral("skin_lanuch_program.ini"), QString(), [this] {
    Click(launch_items::Browser);
    EXPECT_EQ(dialog.ExeNameEdit()->text(), QStringLiteral("/usr/bin/true"));
    Click(launch_items::Ok);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog.Text(), QStringLiteral("/usr/bin/true"));
}

TEST_F(TextDialogTest, AMissingSkinIsNotShown) {
  // Called without queued steps: with no dialog shown, nothing has to close it, and the result
  // equals that of Cancel.
  EXPECT_EQ(dialog.OpenTextDialog(QStringLiteral("missing.ini"), nullptr, QString(), QString(), QString(), QString()),
            2);
}

TEST(OfferedProgramsTest, ExecutablesAndWindowsPrograms) {
  QTemporaryDir dir;
  const auto make = [&dir](const char* name, bool exec) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // The permissions are set outright, so the execute bit depends on exec alone and not on the
    // process's umask.
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (exec) p |= QFile::ExeOwner;
    file.setPermissions(p);
    return path;
  };
  EXPECT_TRUE(IsOfferedProgram(make("tool", true)));
  EXPECT_TRUE(IsOfferedProgram(make("game.EXE", false)));
  EXPECT_FALSE(IsOfferedProgram(make("notes.txt", false)));
  // The directory carries the owner's execute bit too, so that bit alone must not be enough.
  EXPECT_FALSE(IsOfferedProgram(dir.path()));
}

}  // namespace
}  // namespace q905
