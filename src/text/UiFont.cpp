/*
 * Chooses the UI font and passes it to the shell. ChooseUiFont drops the font file added earlier,
 * gathers candidates from the current and system tables, lets PickUiFont decide, and records the
 * result in TextState. PickUiFont itself touches no shared state; it works on its arguments and
 * the given font source.
 */
#include "text/UiFont.h"

#include "sys/Installed.h"
#include "sys/Paths.h"
#include "text/TextShell.h"
#include "text/TextState.h"
#include "text/Texts.h"

#include <QFileInfo>

namespace q905 {

FontSource& QtFontDatabaseSource();  // UiFontQt.cpp

FontSource& GetFontSource() { return Installed<FontSource>::GetOr(QtFontDatabaseSource()); }

// Tries the preferred font, then the current table's font file, then the second font and the
// system table's two, and last a fixed name that is not checked.
UiFontPick PickUiFont(const UiFontCandidates& candidates, const QString& fontFolder, FontSource& source) {
  const QStringList families = source.Families();
  const auto installed = [&families](const QString& name) {
    return !name.isEmpty() && families.contains(name, Qt::CaseSensitive);
  };

  UiFontPick pick;
  if (installed(candidates.preferred)) {
    pick.name = candidates.preferred;
    return pick;
  }
  if (!candidates.fontFile.isEmpty()) {
    const QString path = fontFolder + candidates.fontFile;
    if (QFileInfo(path).isFile()) {
      const int id = source.AddFontFile(path);
      if (id >= 0) {
        // The family list was read before the file was added, so the preferred name is taken
        // without looking it up again.
        pick.name = candidates.preferred;
        pick.addedFontId = id;
        pick.addedFontFile = path;
        return pick;
      }
    }
  }
  for (const QString* name : {&candidates.second, &candidates.systemPreferred, &candidates.systemSecond}) {
    if (installed(*name)) {
      pick.name = *name;
      return pick;
    }
  }
  pick.name = QStringLiteral("Arial Unicode MS");
  return pick;
}

void ChooseUiFont(bool shutdown) {
  TextState& state = GetTextState();
  FontSource& source = GetFontSource();
  // Removed before the new pick: otherwise the old font could count as installed, and its id would
  // be overwritten below.
  if (state.addedFontId >= 0) {
    source.RemoveFont(state.addedFontId);
    state.addedFontId = -1;
    state.addedFontFile.clear();
  }
  if (shutdown) return;

  UiFontCandidates candidates;
  if (const TextTable* table = state.current) {
    candidates.preferred = table->Entry(TEXT_PREFERRED_FONT);
    candidates.second = table->Entry(TEXT_SECOND_FONT);
    candidates.fontFile = table->Entry(TEXT_FONT_FILE);
  }
  if (const TextTable* system = state.systemDefault) {
    candidates.systemPreferred = system->Entry(TEXT_PREFERRED_FONT);
    candidates.systemSecond = system->Entry(TEXT_SECOND_FONT);
  }
  UiFontPick pick = PickUiFont(candidates, GetAppFolder() + QStringLiteral("font/"), source);
  state.addedFontId = pick.addedFontId;
  state.addedFontFile = pick.addedFontFile;
  // The name can be empty when a font file was added but the table names no preferred font; the
  // earlier main font then stays.
  if (pick.name.isEmpty()) return;
  // The character set depends on the main font, so the name is stored first.
  state.mainFontName = pick.name;
  GetTextShell().ApplyUiFont(pick.name, GetFontCharset());
}

}  // namespace q905
