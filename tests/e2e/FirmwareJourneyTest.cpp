// The firmware update as a user meets it: the emulated keyboard starts with
// older firmware, the badge offers the update, it runs from the update window
// and the keyboard comes back with the new version; a quit in the update's
// last steps ends the program at once. Then a damaged HEX file chosen with
// "Borwse" is refused and nothing reaches the keyboard.

#include "e2e/Journey.h"
#include "skin/Skin.h"

#include <QElapsedTimer>
#include <QFile>

namespace q905::e2e {
namespace {

const QString DamagedHex = QStringLiteral(Q905_TEST_DATA_DIR "/firmware/DX-6170-QB2291F-220124-2.00-0105-6954.hex");

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FirmwareJourney : public Journey {
 protected:
  // The update window, opened from the main window's "Update Tool".
  QString OpenUpdateWindow(const QString& main, const char* skinFile) {
    const QSize size = SkinSize(skinFile);
    Click(main, "skin_main.ini", "Update Tool");
    QString update;
    WaitFor([&] { return !(update = WindowOfSize(size, main)).isEmpty(); }, 5000);
    return update;
  }
  // A skinned window is as large as its skin's picture.
  static QSize SkinSize(const char* skinFile) {
    const std::unique_ptr<Skin> skin =
        Skin::Create(QStringLiteral(Q905_SKINS_BUILD_DIR) + "/", QString::fromLatin1(skinFile), nullptr, {});
    return skin ? QSize(skin->Composition.Width(), skin->Composition.Height()) : QSize();
  }
};

TEST_F(FirmwareJourney, TheOfferedUpdateRunsAndAQuitInItsLastStepsEndsTheProgramAtOnce) {
  ASSERT_TRUE(Ctl({"devices"}).contains("firmware 1.03"));
  const QString trace = Path("trace.txt");
  QProcess& program = Start({"--debug"}, trace);
  const QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << Shot("firmware-start");

  const QString update = OpenUpdateWindow(window, "skin_update_hint.ini");
  ASSERT_FALSE(update.isEmpty()) << Shot("firmware-window");
  Click(update, "skin_update_hint.ini", "DeviceSel1");
  Click(update, "skin_update_hint.ini", "Update");

  // The keyboard leaves for its restart and is claimed again with 1.04; the
  // quit lands while the update still waits for that claim to finish.
  const auto backNewer = [&trace] { return ReadAll(trace).contains("claim: 1209:0001 version 0104"); };
  ASSERT_TRUE(WaitFor(backNewer, 30000)) << Shot("firmware-progress");
  QElapsedTimer quitting;
  quitting.start();
  Quit(program);
  EXPECT_LT(quitting.elapsed(), 5000) << "the quit waited for the update";
  EXPECT_TRUE(ReadAll(trace).contains("SETF id=0x05"));
  // Saved at the quit: a killed program would leave 1.03 in the state file.
  EXPECT_TRUE(Ctl({"devices"}).contains("firmware 1.04, compatible"));

  // Nothing is offered now, so the window opens on its progress view and
  // "Borwse" chooses a file.
  const QString trace2 = Path("trace2.txt");
  QProcess& again = Start({"--debug"}, trace2);
  const QString window2 = WaitForMainWindow();
  ASSERT_FALSE(window2.isEmpty()) << Shot("firmware-again");
  const QString progress = OpenUpdateWindow(window2, "skin_update_exe.ini");
  ASSERT_FALSE(progress.isEmpty()) << Shot("firmware-progress-view");
  Click(progress, "skin_update_exe.ini", "Borwse");
  // Qt's own file dialog: the path typed into its file name field.
  QString dialog;
  const auto dialogShown = [&] {
    dialog = Tool("xdotool", {"search", "--onlyvisible", "--name", "^Open$"}).section('\n', 0, 0).trimmed();
    return !dialog.isEmpty();
  };
  ASSERT_TRUE(WaitFor(dialogShown, 5000)) << Shot("firmware-no-dialog");
  Tool("xdotool", {"windowactivate", "--sync", dialog});
  QThread::msleep(300);
  Tool("xdotool", {"type", "--delay", "10", DamagedHex});
  const std::string typed = Shot("firmware-dialog");
  Keys({"Return"});

  const QSize boxSize = SkinSize("skin_message_hint.ini");
  QString box;
  const auto boxShown = [&] { return !(box = WindowOfSize(boxSize, window2)).isEmpty(); };
  ASSERT_TRUE(WaitFor(boxShown, 5000)) << typed;
  const std::string refused = Shot("firmware-file-error");
  // The box's text is drawn in its skin; the trace names it and why.
  EXPECT_TRUE(ReadAll(trace2).contains(
      "refused (not an Intel HEX file named *.hex or *.HEX, or a line of it is damaged): Firmware file error!"))
      << refused;
  Click(box, "skin_message_hint.ini", "Ok");
  EXPECT_TRUE(WaitFor([&] { return WindowOfSize(boxSize, window2).isEmpty(); }, 3000));
  Click(progress, "skin_update_exe.ini", "Close");

  const QByteArray lines = ReadAll(trace2);
  EXPECT_FALSE(lines.contains("id=0x05")) << "a firmware packet was sent";
  EXPECT_FALSE(lines.contains("firmware: unlock")) << "the unlock sequence was sent";
  Quit(again);
  EXPECT_TRUE(Ctl({"devices"}).contains("firmware 1.04, compatible"));
}

// "Update Button" beside the firmware version runs the built-in update of
// the current keyboard at once: the progress view, no offer list to tick.
TEST_F(FirmwareJourney, TheUpdateButtonRunsTheBuiltInUpdateOfTheCurrentKeyboard) {
  ASSERT_TRUE(Ctl({"devices"}).contains("firmware 1.03"));
  const QString trace = Path("trace.txt");
  QProcess& program = Start({"--debug"}, trace);
  const QString window = WaitForMainWindow();
  ASSERT_FALSE(window.isEmpty()) << Shot("update-button-start");
  const QSize size = SkinSize("skin_update_exe.ini");
  Click(window, "skin_main.ini", "Update Button");
  QString progress;
  ASSERT_TRUE(WaitFor([&] { return !(progress = WindowOfSize(size, window)).isEmpty(); }, 5000))
      << Shot("update-button-no-progress");
  // The update asks first, as every firmware update does.
  const QSize boxSize = SkinSize("skin_message.ini");
  QString box;
  ASSERT_TRUE(WaitFor([&] { return !(box = WindowOfSize(boxSize, window)).isEmpty(); }, 5000))
      << Shot("update-button-no-question");
  Click(box, "skin_message.ini", "Ok");
  const auto backNewer = [&trace] { return ReadAll(trace).contains("claim: 1209:0001 version 0104"); };
  ASSERT_TRUE(WaitFor(backNewer, 30000)) << Shot("update-button-progress");
  const std::string done = Shot("update-button-done");
  EXPECT_TRUE(ReadAll(trace).contains("SETF id=0x05")) << done;
  Quit(program);
  EXPECT_TRUE(Ctl({"devices"}).contains("firmware 1.04, compatible"));
}

}  // namespace
}  // namespace q905::e2e
