#pragma once
// Renders a skin file with the engine to an image, optionally with items in
// given states, so skins can be looked at without running the program.

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace q905 {

struct SkinViewOptions {
  QString skinsFolder;
  QString skinFile;
  QStringList hot, pressed, disabled, hidden, checked;
  QMap<QString, QString> captions;
  bool namesAsCaptions = false;
  // Pixels outside the window shape (mask and colour key) become transparent.
  bool applyShape = false;
};

// The rendered face; nullopt with a message in error when the skin cannot be made.
std::optional<QImage> RenderSkinView(const SkinViewOptions& options, QString* error = nullptr);

// Parses the command line (without the program name); nullopt with a message on bad usage.
std::optional<SkinViewOptions> ParseSkinViewArguments(const QStringList& args, QString* output, QString* error);

}  // namespace q905
