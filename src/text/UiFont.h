#pragma once
// The UI font: the current table's preferred font when installed, else a
// font file carried in the "font/" folder beside the executable, else the
// second font, else the system language's two fonts, else
// "Arial Unicode MS" whether installed or not.

#include "sys/Installed.h"
#include <QString>
#include <QStringList>

namespace q905 {

// Where installed fonts are listed and font files added. The default is
// Qt's font database, which lists nothing and adds nothing without a
// QGuiApplication (headless runs).
class FontSource {
 public:
  virtual ~FontSource() = default;
  // The installed family names, exactly as the font system spells them.
  virtual QStringList Families() = 0;
  // Adds a font file for this process; its id, or -1 on failure.
  virtual int AddFontFile(const QString& path) = 0;
  virtual void RemoveFont(int id) = 0;
};

// The installed source (Installed<FontSource>), or Qt's font database.
FontSource& GetFontSource();

struct UiFontCandidates {
  QString preferred;        // entry 3 of the current table
  QString second;           // entry 4 of the current table
  QString systemPreferred;  // entries 3 and 4 of the system default table
  QString systemSecond;
  QString fontFile;  // entry 2 of the current table: a file name in fontFolder
};

struct UiFontPick {
  QString name;
  int addedFontId = -1;  // the font file added on the way, -1 when none
  QString addedFontFile;
};

// The choice itself; adds the font file through the source when it is needed.
UiFontPick PickUiFont(const UiFontCandidates& candidates, const QString& fontFolder, FontSource& source);

// Removes a font file added earlier; unless shutting down, picks the UI
// font for the current table, remembers it as the main font and gives it
// with GetFontCharset() to the shell.
void ChooseUiFont(bool shutdown);

}  // namespace q905
