#pragma once
// The fixture of the journeys: a private X server with icewm, the real q905
// and q905ctl on an emulated keyboard whose state lives in a file, and the
// xdotool and xwininfo steps a person's clicks and keys come down to.

#include "XSession.h"
#include "XvfbServer.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace q905::e2e {

class Journey : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
  QString StateFile() const { return Path("keyboard.state"); }
  QString ConfigFolder() const { return Path("config/q905"); }

  // q905 on the emulated keyboard with the words of its command line; its
  // standard error goes to the file when one is named.
  QProcess& Start(const QStringList& words, const QString& errorFile = {});
  // q905ctl on the state file the program saved, and its standard output.
  QString Ctl(const QStringList& words);
  // "q905 Destroy" from elsewhere, and the running copy ending with it.
  void Quit(QProcess& running);

  // A tool's standard output, or a null text when it failed.
  QString Tool(const QString& name, const QStringList& arguments) const;
  void Keys(const QStringList& keys);

  template <typename Condition>
  static bool WaitFor(Condition condition, int ms) {
    return test::WaitFor(condition, ms);
  }

  // The main window's id while it is mapped, or an empty text.
  QString MainWindow() const;
  QString WaitForMainWindow(int ms = 10000);
  // The window's place and size on the screen.
  QRect Geometry(const QString& window) const;
  // The program's mapped windows.
  QStringList ProgramWindows() const;
  // The program's mapped window of that size other than except, or an empty text.
  QString WindowOfSize(const QSize& size, const QString& except = {}) const;
  // The small mapped window of the program in the tray, or an empty text.
  QString TrayIcon() const;
  // Clicks the middle of an item of a skin file, offset by the page's place
  // when the item is on a keyboard page.
  void Click(const QString& window, const char* skinFile, const char* item, bool onPage = false, int button = 1);
  void ClickAt(int x, int y, int button = 1);
  // The item's rectangle in the window.
  static QRect ItemRect(const char* skinFile, const char* item, bool onPage = false);
  // What the window shows, or only the part of it in crop when that is not
  // empty; a null image without ImageMagick's import.
  QImage Picture(const QString& window, const QRect& crop = {}) const;
  // Moves the pointer off every window, so no hover look is in a picture.
  void PointerAway();
  // A setting line of an ini file of the configuration folder, or a null text.
  QString Setting(const QString& file, const QString& key) const;
  // A picture of the screen in the test's folder, named in the failure text.
  std::string Shot(const char* name) const;

  test::XvfbServer server_;
  QTemporaryDir dir_;
  QProcessEnvironment environment_;
  QProcess windowManager_;
  std::vector<std::unique_ptr<QProcess>> programs_;
};

}  // namespace q905::e2e
