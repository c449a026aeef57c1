#pragma once
// The skin source format: one text file per window. Each line is a
// directive followed by blank-separated fields; fields holding blanks are
// written in double quotes; '#' starts a comment outside quotes.
//
//   skin  INI-PATH PICTURE-BASE      file names below the skins folder
//   size  W H                        the window's picture size
//   shape rounded R | rect           rounded windows also get a Mask
//   chrome window|dialog|page|plain [TITLE-HEIGHT]
//   hide  keep                       hidden items keep their normal look
//   unit  U GAP                      "1.5u" means round(1.5 * U), less GAP for sizes
//   row   X Y                        pen for items placed at "~"
//   skip  N                          moves the pen right
//   decor STYLE X Y W H [options]    drawn on every state picture
//   item  LOOK NAME X Y W H [options]
//   extra LOOK FILE W H [options]    a picture outside any skin file
//
// Options are "key=value" or bare flags (for example once, slant=10,
// text=dx,dy,w,h relative to the item, glyph=close, legend=Esc).

#include <QRect>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace q905::skingen {

using Options = std::map<std::string, std::string>;

struct SourceItem {
  std::string look;
  std::string name;
  QRect rect;
  Options options;
  int line = 0;

  bool Has(const std::string& key) const { return options.count(key) != 0; }
  std::string Get(const std::string& key, const std::string& def = {}) const;
  int GetInt(const std::string& key, int def) const;
};

struct SourceWindow {
  std::string sourceFile;
  std::string iniPath;      // relative to the skins folder, '/' separated
  std::string pictureBase;  // picture file names start with this
  int width = 0;
  int height = 0;
  int cornerRadius = 0;  // > 0: rounded outline and a Mask file
  std::string chrome = "plain";
  int titleHeight = 0;
  bool hideKeepsItems = false;
  std::vector<SourceItem> decor;
  std::vector<SourceItem> items;
  std::vector<SourceItem> extras;
};

struct ParseResult {
  std::optional<SourceWindow> window;
  std::string error;  // "file:line: message" when parsing failed
};

ParseResult ParseSource(const QString& path);
ParseResult ParseSourceText(const std::string& text, const std::string& fileName);

}  // namespace q905::skingen
