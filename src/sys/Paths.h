#pragma once
#include <QByteArray>
#include <QString>

namespace q905 {

// Every folder returned ends in '/'.

// The folder of the running executable (/proc/self/exe).
QString GetAppFolder();
// The installed data folder: <app folder>/../share/q905/ when it exists, so
// a tree installed under any prefix (or an unpacked package) finds its own
// data, else the folder the build was configured for.
QString GetDataFolder();
// <app folder>/skins/ when it exists, else the data folder's skins/.
QString GetSkinsFolder();
// Where Icon.ico and IconUnplug.ico lie: the app folder when it holds them
// (a build tree), else the data folder.
QString GetTrayIconFolder();
// The data folder's firmware/.
QString GetFirmwareFolder();
// <app folder>/config/ when it exists (portable use), else
// $XDG_CONFIG_HOME/q905/ (~/.config/q905/ without it). The folder may not exist yet.
QString GetConfigPath();
// When the configuration folder would come from a name that the file-name
// encoding cannot carry unchanged (the program's folder, XDG_CONFIG_HOME or
// HOME not valid UTF-8 under a UTF-8 locale), a line saying which; it would
// otherwise be a different folder. Empty when all is well or an override is set.
QString ConfigPathEncodingProblem();
// Whether a name in bytes reads back as the same bytes through the
// file-name encoding (QFile::decodeName, then encodeName).
bool SurvivesFileNameEncoding(const QByteArray& name);
// Creates the configuration folder when missing (its parents as usual, the
// folder itself private to the user); true when it is there afterwards.
bool EnsureConfigFolder();
// The system's temporary folder; empty when it cannot be read.
QString GetTempFolder();

// Overrides for tests and command-line options; an empty text removes the override.
void SetConfigFolderOverride(const QString& folder);
void SetSkinsFolderOverride(const QString& folder);

// Adds a trailing '/' when missing (empty stays empty).
QString WithTrailingSlash(const QString& folder);

}  // namespace q905
