/*
 * Keeps the folder of the last chosen file in an ini setting and offers it as the next start
 * folder, with the same check on storing and on reading.
 */
#include "sys/ExchangeFolder.h"

#include "sys/Ini.h"
#include "sys/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace q905 {
namespace {

const QString Section = QStringLiteral("Setting");
const QString Key = QStringLiteral("ExchangeFolder");

QString SettingFile() { return GetConfigPath() + QStringLiteral("config_main.ini"); }

// A folder a dialog may open in: one that exists outside the configuration folder.
bool Usable(const QString& folder) {
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return false;
  // Canonical paths make a link to the configuration folder count as that folder; an empty result
  // means the path does not exist.
  const QString real = QFileInfo(folder).canonicalFilePath();
  if (real.isEmpty() || !QFileInfo(real).isDir()) return false;
  const QString config = QFileInfo(GetConfigPath()).canonicalFilePath();
  // Only the folder itself is refused; one below it passes.
  return config.isEmpty() || real != config;
}

}  // namespace

QString ExchangeStartFolder() {
  const QString kept = ReadIniString(SettingFile(), Section, Key);
  return Usable(kept) ? kept : QDir::homePath();
}

bool RememberExchangeFolder(const QString& chosenFile) {
  if (chosenFile.isEmpty()) return true;
  const QString folder = QFileInfo(chosenFile).absolutePath();
  // An unusable folder leaves the earlier setting in place.
  if (!Usable(folder)) return true;
  if (ReadIniString(SettingFile(), Section, Key) == folder) return true;
  return WriteIniString(SettingFile(), Section, Key, folder);
}

}  // namespace q905
