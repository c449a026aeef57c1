#pragma once
// Turns parsed sources into files: a window's INI file with its state
// pictures, colour mask and shape mask, and the loose pictures.

#include "Compact.h"
#include "Source.h"

#include <QString>

#include <string>
#include <vector>

namespace q905::skingen {

// Problems a source has that would make a broken skin (items outside the
// picture, duplicate names, unknown looks, caption rectangles the engine
// would ignore). Empty when the window is sound.
std::vector<std::string> CheckWindow(const SourceWindow& window);

// Writes the window below skinsDir; false with a message on failure.
bool GenerateWindow(const SourceWindow& window, const QString& skinsDir, std::string& error,
                    PictureForm form = PictureForm::Compact);

// Writes one loose picture; icons go to iconDir, the rest below skinsDir.
bool GenerateExtra(const SourceItem& extra, const QString& skinsDir, const QString& iconDir, std::string& error,
                   PictureForm form = PictureForm::Compact);

// The item line of the INI file for one item (name, flags, rectangle, extra fields).
std::string ItemLine(const SourceItem& item);

}  // namespace q905::skingen
