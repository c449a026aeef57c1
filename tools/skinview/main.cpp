// q905-skinview: renders a skin file with the real engine to a PNG.

#include "SkinView.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const Usage =
    "usage: q905-skinview [--skins DIR] SKINFILE -o OUT.png\n"
    "         [--hot NAME] [--pressed NAME] [--disabled NAME] [--hidden NAME] [--checked NAME]\n"
    "         [--caption NAME=TEXT] [--names] [--shape]\n"
    "SKINFILE is relative to the skins folder (default: the program's skins folder),\n"
    "or a path to a skin file. --names captions every item with its name; --shape\n"
    "makes pixels outside the window shape transparent. State options repeat.\n";

}  // namespace

int main(int argc, char** argv) {
  // Nothing is shown, so no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform variable has to be set before this constructor, which reads it to choose the
  // plugin.
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments();
  args.removeFirst();
  // Checked before parsing, so help is printed even when the other arguments are incomplete.
  if (args.contains("-h") || args.contains("--help")) {
    std::fputs(Usage, stdout);
    return 0;
  }
  QString output, error;
  auto options = q905::ParseSkinViewArguments(args, &output, &error);
  // The parser accepts a command line without -o and leaves error empty, so that case gets its own
  // message here. Bad usage exits with 2, a failed render or write with 1.
  if (!options || output.isEmpty()) {
    std::fprintf(stderr, "q905-skinview: %s\n%s", qPrintable(options ? QString("no output file (-o)") : error), Usage);
    return 2;
  }
  auto image = q905::RenderSkinView(*options, &error);
  if (!image) {
    std::fprintf(stderr, "q905-skinview: %s\n", qPrintable(error));
    return 1;
  }
  // Naming the format keeps the output a PNG whatever the file's extension, so "-o face.jpg" still
  // holds PNG data.
  if (!image->save(output, "PNG")) {
    std::fprintf(stderr, "q905-skinview: cannot write %s\n", qPrintable(output));
    return 1;
  }
  return 0;
}
