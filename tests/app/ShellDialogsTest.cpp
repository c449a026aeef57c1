// EditKeyAssignment for the entries that ask first: what the dialogs are
// handed and what reaches the key, with the dialogs replaced by stubs.

#include "app/ShellState.h"
#include "app/ShellServices.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyboardDevice.h"
#include "support/ConfigFolder.h"
#include "support/EmulatedService.h"
#include "text/Language.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace q905 {
namespace {

// Runs key edits and profile export and import through ShellServices on an emulated keyboard, with
// nobody at the dialogs. For key edits, SetUp installs two openers that note what they are handed,
// fill in a reply and return answer; a test sets typed and answer, calls Edit, then checks the
// noted values and the key's record in the model. The profile test keeps the real file dialog and
// answers it from a timer. Member order matters: model and devices refer into service, and shell
// is built from devices and state.
class ShellDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartLanguage(0x0409);
    ASSERT_TRUE(service.CreateDevices());
    devices.SetCurrentIndex(0);
    shell.SetDialogOpeners(
        [this](const QString& skin, int mode, MacroRecord& record) {
          seenSkin = skin;
          seenMode = mode;
          seenRecord = record;
          // Set after the copy is taken and whatever answer is, so 42 in the key shows that the
          // reply was stored, and an unchanged key after answer 2 shows that a cancelled edit was
          // dropped.
          record.image.repeat = 42;
          return answer;
        },
        [this](const QString& skin, const QString& text, const QString& title, const QString&, const QString&,
               QString& result) {
          seenSkin = skin;
          seenTitle = title;
          seenText = text;
          result = typed;
          return answer;
        });
  }
  void TearDown() override { ResetLanguageState(); }

  MacroRecord& Key(int k) { return *model.GetKeyRecord(k); }
  bool Edit(const char* entry, int k) { return shell.EditKeyAssignment(entry, k, *AssignmentTemplate(entry)); }

  test::ConfigFolder config;
  KeyboardService service{test::EmulatedService()};
  KeyboardModel& model = service.Model();
  DeviceTable& devices = service.Devices();
  ShellState state;
  ShellServices shell{devices, state};
  int answer = 1;
  QString typed, seenSkin, seenTitle, seenText;
  int seenMode = -1;
  MacroRecord seenRecord{};
};

TEST_F(ShellDialogsTest, SendStringTakesAtMost520UnitsAndTheKeyIndex) {
  const MacroRecord before = Key(2);
  // An empty text is refused even though the dialog was accepted, and the key keeps its action.
  typed.clear();
  EXPECT_FALSE(Edit("AssignString", 2));
  EXPECT_EQ(seenSkin, QStringLiteral("skin_send_string.ini"));
  EXPECT_TRUE(Key(2).image == before.image);

  typed = QString(600, QLatin1Char('s'));
  ASSERT_TRUE(Edit("AssignString", 2));
  uint8_t flag = 0;
  EXPECT_EQ(ReadUtf16Field(model.GetKeyString(2, &flag), 521).size(), 520);
  // The event's low digits carry the key index: key 2 gives 0x30C2 here, and key 1 gives 0x3081
  // for the launch below.
  EXPECT_EQ(Key(2).image.Event(0), 0x30C2);
  EXPECT_EQ(Key(2).image.Kind(), KindKeyboardFunction);

  typed = QStringLiteral("/usr/bin/true");
  answer = 2;
  EXPECT_FALSE(Edit("AssignLaunch", 1));
  answer = 1;
  ASSERT_TRUE(Edit("AssignLaunch", 1));
  EXPECT_EQ(seenSkin, QStringLiteral("skin_lanuch_program.ini"));
  EXPECT_EQ(Key(1).image.Event(0), 0x3081);
  EXPECT_EQ(ReadUtf16Field(model.GetKeyProgram(1, &flag), 520), QStringLiteral("/usr/bin/true"));
}

TEST_F(ShellDialogsTest, MacroWindowGetsTheKeysRecordAsItsModeSays) {
  Key(0).SetName(QStringLiteral("kept"));
  ASSERT_TRUE(Edit("MouseBtnRepeat", 0));
  EXPECT_EQ(seenMode, 1);
  EXPECT_EQ(seenSkin, QStringLiteral("skin_fire_button.ini"));
  EXPECT_TRUE(seenRecord.Name().isEmpty());  // only the action is handed over
  EXPECT_EQ(seenRecord.image.Kind(), KindMouseFire);
  EXPECT_EQ(Key(0).image.repeat, 42);
  EXPECT_TRUE(Key(0).Name().isEmpty());

  Key(3).SetName(QStringLiteral("mine"));
  ASSERT_TRUE(Edit("MacroManagement", 3));
  EXPECT_EQ(seenMode, 3);
  EXPECT_EQ(seenRecord.Name(), QStringLiteral("mine"));
  EXPECT_EQ(seenRecord.image.Kind(), KindMacro);

  answer = 2;
  // A copy, because Key returns a reference to the live record, which would compare equal to
  // itself.
  const MacroRecord before = Key(4);
  EXPECT_FALSE(Edit("HotKey", 4));
  EXPECT_EQ(seenMode, 0);
  EXPECT_TRUE(Key(4).image == before.image);
}

// The profile dialogs open in the home folder, then where the user went last;
// never in the configuration folder, where every export is refused.
TEST_F(ShellDialogsTest, ProfileDialogsOpenAtHomeThenInTheLastFolderUsed) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  ASSERT_TRUE(QDir(home.path()).mkpath("games"));
  QStringList openedIn;
  const auto answerDialog = [&openedIn](const QString& choose) {
    // Queued before the export or import is called, since that call blocks in the dialog's own
    // event loop, where the timer then fires.
    QTimer::singleShot(0, [&openedIn, choose] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      openedIn << dialog->directory().absolutePath();
      if (choose.isEmpty()) {
        dialog->reject();
        return;
      }
      dialog->selectFile(choose);
      // QFileDialog::accept() is protected, so it is reached by name through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
  };
  answerDialog(QString());
  shell.ExportProfile(0);
  answerDialog(home.path() + "/games/mine.Q905");
  shell.ExportProfile(0);
  // The first dialog was cancelled at home, so the second opened there again and saved into games;
  // this import must therefore open in games.
  answerDialog(QString());
  shell.ImportProfile(1);
  qputenv("HOME", oldHome);
  EXPECT_EQ(openedIn.join('|').toStdString(),
            QStringList({home.path(), home.path(), home.path() + "/games"}).join('|').toStdString());
  EXPECT_TRUE(QFileInfo::exists(home.path() + "/games/mine.Q905"));
}

}  // namespace
}  // namespace q905
