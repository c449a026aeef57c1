#include "platform/XkbKeyNames.h"
#include "sys/SystemHelpers.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  // Answered before any display is needed.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("q905 %s\n", q905::GetFileVersionText().toUtf8().constData());
      return 0;
    }
    if (std::strcmp(argv[i], "--debug") == 0) q905::SetDebugOutput(true);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("q905"));
  QApplication::setApplicationVersion(q905::GetFileVersionText());
  // Key captions use the names of the user's keyboard layout where it has them.
  const std::unique_ptr<q905::XkbKeyNames> keyNames = q905::XkbKeyNames::ForUser();
  if (keyNames) q905::Installed<q905::SystemKeyNames>::Install(*keyNames);
  // The windows arrive with the shell; until then the program starts and ends.
  q905::Installed<q905::SystemKeyNames>::Reset();
  return 0;
}
