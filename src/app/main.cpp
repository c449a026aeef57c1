// q905: the Q905 keyboard's configuration program.

#include "app/Application.h"
#include "app/DisplayPlatform.h"
#include "app/StartOptions.h"
#include "skin/widget/SkinPalette.h"
#include "sys/Paths.h"
#include "sys/SystemHelpers.h"
#include "sys/Trace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>

#include <malloc.h>

int main(int argc, char** argv) {
  // A fixed threshold: every skin picture gets its own mapping, which goes
  // back to the system when the picture is let go. glibc's default raises
  // the threshold at the first such release, and later pictures then stay
  // on the heap, whose freed pages it keeps.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  const q905::StartOptions options = q905::ParseStartOptions(argc, argv);
  // Answered before any display is needed.
  if (options.version) {
    std::printf("q905 %s\n", q905::GetFileVersionText().toUtf8().constData());
    return 0;
  }
  if (options.help) {
    std::fputs(q905::StartUsageText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (!options.error.isEmpty()) {
    std::fprintf(stderr, "q905: %s\n", options.error.toLocal8Bit().constData());
    return 2;
  }
  // Another folder than the one meant would start empty and be written to.
  if (const QString problem = q905::ConfigPathEncodingProblem(); !problem.isEmpty()) {
    std::fprintf(stderr, "q905: %s\n", problem.toLocal8Bit().constData());
    return 1;
  }
  if (options.debug) q905::SetDebugOutput(true);
  q905::EnableDebugFromEnvironment();
  if (options.destroy) {
    // An uninstaller or a script may say "Destroy" where there is no display.
    QCoreApplication core(argc, argv);
    return q905::Application::Destroy(options.deleteConfiguration);
  }
  // Before Qt picks a platform of its own, or fails without one.
  const q905::DisplayChoice display = q905::ChooseDisplayPlatform();
  if (!display.error.isEmpty()) {
    std::fprintf(stderr, "%s\n", display.error.toLocal8Bit().constData());
    return 1;
  }
  if (!display.trace.isEmpty()) q905::TraceLine(q905::lcDisplay(), QStringLiteral("q905: ") + display.trace);

  q905::QtArguments qtArguments(argc, argv, display.platform);
  QApplication app(qtArguments.Count(), qtArguments.Values());
  QApplication::setApplicationName(QStringLiteral("q905"));
  // Ties the windows to the installed q905.desktop and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("q905"));
  QApplication::setApplicationVersion(q905::GetFileVersionText());
  // Qt's own dialogs and editors in the skin's dark colours.
  q905::UseSkinStyle();
  // The program lives in the tray; a hidden main window is not the end.
  QApplication::setQuitOnLastWindowClosed(false);
  try {
    q905::Application root(options);
    return root.Run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "q905: %s\n", error.what());
    QMessageBox::critical(nullptr, QStringLiteral("V-RWQ905"), QString::fromLocal8Bit(error.what()));
    return 1;
  }
}
