// skingen: builds the default skin set from skins-src.
//
//   skingen [--plain24] SOURCE-DIR SKINS-DIR ICON-DIR [STAMP-FILE]
//   skingen --item-names SOURCE-DIR HEADER
//
// --plain24 writes every picture as a 24-bit bitmap, the form the set had
// before it was made compact, for comparing the two.
//
// Every *.skin file below SOURCE-DIR is one window (or, without a "skin"
// line, a list of loose pictures). Problems in a source stop the run with
// the source line named, so a broken skin never reaches the build tree.
// --item-names writes the header of the skins' item names instead, touched
// only when its text changes so a skin's new picture rebuilds no window.

#include "Generator.h"
#include "ItemNames.h"
#include "Source.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

using namespace q905::skingen;

namespace {

QStringList SourcesBelow(const QString& sourceDir) {
  QStringList sources;
  QDirIterator it(sourceDir, {QStringLiteral("*.skin")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) sources << it.next();
  sources.sort();
  return sources;
}

int WriteItemNames(const QString& sourceDir, const QString& headerPath) {
  std::vector<NamedWindow> windows;
  for (const QString& path : SourcesBelow(sourceDir)) {
    ParseResult parsed = ParseSource(path);
    if (!parsed.window) {
      std::fprintf(stderr, "%s\n", parsed.error.c_str());
      return 1;
    }
    windows.push_back({ItemSpaceName(QDir(sourceDir).relativeFilePath(path).toStdString()), *parsed.window});
  }
  std::string error;
  const std::string text = ItemNamesHeader(windows, error);
  if (text.empty()) {
    std::fprintf(stderr, "skingen: %s\n", error.c_str());
    return 1;
  }
  const QByteArray bytes = QByteArray::fromStdString(text);
  QFile header(headerPath);
  if (header.open(QIODevice::ReadOnly) && header.readAll() == bytes) return 0;
  header.close();
  QDir().mkpath(QFileInfo(headerPath).absolutePath());
  if (!header.open(QIODevice::WriteOnly | QIODevice::Truncate) || header.write(bytes) != bytes.size() ||
      !header.flush()) {
    std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(headerPath));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--item-names")
    return WriteItemNames(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  // Drawing text needs a GUI application, but never a display. Build
  // environments often lack a runtime folder, which Qt would complain about.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments();
  PictureForm form = PictureForm::Compact;
  if (args.size() > 1 && args[1] == QLatin1String("--plain24")) {
    form = PictureForm::Plain24;
    args.removeAt(1);
  }
  if (args.size() < 4) {
    std::fprintf(stderr, "usage: skingen [--plain24] SOURCE-DIR SKINS-DIR ICON-DIR [STAMP-FILE]\n");
    return 2;
  }
  const QString sourceDir = args[1];
  const QString skinsDir = args[2];
  const QString iconDir = args[3];

  const QStringList sources = SourcesBelow(sourceDir);
  if (sources.isEmpty()) {
    std::fprintf(stderr, "skingen: no sources in %s\n", qPrintable(sourceDir));
    return 1;
  }

  std::vector<SourceWindow> windows;
  int failures = 0;
  for (const QString& path : sources) {
    ParseResult parsed = ParseSource(path);
    if (!parsed.window) {
      std::fprintf(stderr, "%s\n", parsed.error.c_str());
      ++failures;
      continue;
    }
    for (const std::string& problem : CheckWindow(*parsed.window)) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      ++failures;
    }
    windows.push_back(*parsed.window);
  }
  if (failures > 0) return 1;

  QDir().mkpath(skinsDir);
  QDir().mkpath(iconDir);
  for (const SourceWindow& w : windows) {
    std::string error;
    if (!w.iniPath.empty() && !GenerateWindow(w, skinsDir, error, form)) {
      std::fprintf(stderr, "skingen: %s\n", error.c_str());
      return 1;
    }
    for (const SourceItem& extra : w.extras)
      if (!GenerateExtra(extra, skinsDir, iconDir, error, form)) {
        std::fprintf(stderr, "%s:%d: %s\n", w.sourceFile.c_str(), extra.line, error.c_str());
        return 1;
      }
  }
  if (args.size() > 4) {
    QFile stamp(args[4]);
    if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    stamp.write(QByteArray::number(qulonglong(windows.size())) + " sources\n");
  }
  return 0;
}
