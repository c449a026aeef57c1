#pragma once
// The language state shared by the lookup, the table choice and the font
// choice. The composition root owns one and installs it
// (Installed<TextState>); without one the process has a state of its own.

#include "sys/Installed.h"
#include "text/TextTables.h"

#include <QString>

namespace q905 {

struct TextState {
  const TextTable* current = nullptr;        // none until the first choice
  const TextTable* systemDefault = nullptr;  // from the system language
  int setting = -1;                          // the remembered language setting
  QString mainFontName;                      // the UI font last chosen
  QString addedFontFile;                     // a font file added to the font database
  int addedFontId = -1;
};

TextState& GetTextState();

}  // namespace q905
