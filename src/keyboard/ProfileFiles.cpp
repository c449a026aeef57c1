// Profile files, the profile export and import, and the model's
// configuration file, all in the configuration folder.
#include "keyboard/KeyboardModel.h"
#include "device/ClassDevice6170.h"
#include "keyboard/KeyboardShell.h"
#include "sys/AtomicFile.h"
#include "sys/Ini.h"
#include "sys/Paths.h"
#include "sys/RegularFile.h"

#include <QFile>

namespace q905 {

namespace {

const QString SettingSection = QStringLiteral("Setting");
const QString ActiveProfileKey = QStringLiteral("ActiveProfile");
const QString ActivePageKey = QStringLiteral("ActivePage");

// A record only from a file that is exactly one valid record long.
std::optional<ProfileRecord> ReadProfileFile(const QString& path) {
  const std::optional<QByteArray> bytes = ReadRegularFile(path, ProfileFileSize);
  if (!bytes) return std::nullopt;
  return ParseProfile(*bytes);
}

}  // namespace

bool KeyboardModel::LoadProfileFile(int p) {
  const std::optional<ProfileRecord> record = ReadProfileFile(ProfileFilePath(p));
  if (!record) return false;
  Profile(p) = *record;
  return true;
}

void KeyboardModel::LoadProfiles(int p) {
  if (p < -1 || p >= ProfileCount) return;
  const int first = p < 0 ? 0 : p;
  const int last = p < 0 ? ProfileCount - 1 : p;
  for (int i = first; i <= last; ++i) {
    if (!LoadProfileFile(i)) {
      ResetProfile(i);
      SaveProfiles(i);
    }
  }
  RefreshProgramCopies();
  const int active = ResolveProfile(GetKeyboardShell().ActiveProfile());
  if (active >= 0) {
    mirror_ = Profile(active).Image();
    committedDelay_ = Profile(active).repeatDelay.Get();
    committedSpeed_ = Profile(active).repeatSpeed.Get();
  }
}

void KeyboardModel::SaveProfiles(int p) {
  if (p < -1 || p >= ProfileCount) return;
  const int first = p < 0 ? 0 : p;
  const int last = p < 0 ? ProfileCount - 1 : p;
  EnsureConfigFolder();  // without it the writes below fail
  for (int i = first; i <= last; ++i) {
    Profile(i).UpdateChecksum();
    // A file that cannot be written is skipped; memory stays authoritative.
    WriteFileAtomically(ProfileFilePath(i), SerializeProfile(Profile(i)));
  }
  RefreshProgramCopies();
}

bool KeyboardModel::TransferProfileFile(bool import, int p, const QString& path) {
  p = ResolveProfile(p);
  if (p < 0) return false;
  if (!import) {
    Profile(p).UpdateChecksum();
    // An export that could not be written is a failure the user must hear of.
    return WriteFileAtomically(path, SerializeProfile(Profile(p)));
  }
  const std::optional<ProfileRecord> record = ReadProfileFile(path);
  if (!record) return false;
  Profile(p) = *record;
  RefreshProgramCopies();
  GetKeyboardShell().RefreshPages();
  return true;
}

bool KeyboardModel::WriteModelConfig() const {
  const KeyboardShell& shell = GetKeyboardShell();
  IniDocument ini;
  ini.Load(ModelConfigFile());
  ini.SetValue(SettingSection, ActiveProfileKey, QString::number(shell.ActiveProfile()));
  ini.SetValue(SettingSection, ActivePageKey, QString::number(shell.ActivePage()));
  return EnsureConfigFolder() && ini.Save(ModelConfigFile());
}

void KeyboardModel::StartFromModelConfig() {
  const ModelConfig config = ReadModelConfig();
  KeyboardShell& shell = GetKeyboardShell();
  shell.SetActiveProfile(config.activeProfile);
  shell.SetActivePage(config.activePage);
  shell.SetCurrentProfile(config.activeProfile);
}

}  // namespace q905
