// Profile files, the profile export and import, and the model's
// configuration file, all in the configuration folder.
#include "keyboard/KeyboardModel.h"
#include "keyboard/ProfileRanges.h"
#include "device/Q905Device.h"
#include "sys/AtomicFile.h"
#include "sys/Ini.h"
#include "sys/DamagedFile.h"
#include "sys/Paths.h"
#include "sys/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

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

// Out-of-range values do not reject the file: they are replaced in the returned record and named
// in a notice. The file itself stays as it is, and repairedAny tells the caller that the two now
// differ.
std::optional<ProfileRecord> KeyboardModel::ReadCheckedProfile(const QString& path, bool* repairedAny) {
  std::optional<ProfileRecord> record = ReadProfileFile(path);
  if (repairedAny) *repairedAny = false;
  if (!record) return record;
  const QStringList repaired = RepairProfileRanges(*record);
  if (!repaired.isEmpty()) {
    notices_ << QStringLiteral("%1 holds values out of range, factory values used: %2")
                    .arg(path, repaired.join(QStringLiteral(", ")));
    if (repairedAny) *repairedAny = true;
  }
  return record;
}

bool KeyboardModel::LoadProfileFile(int p) {
  // A batch still being written must end first, so that the file is not read midway and its
  // outcome does not later overwrite the onDisk_ entry set here.
  FinishBackgroundSave();
  const QString path = ProfileFilePath(p);
  bool repaired = false;
  const std::optional<ProfileRecord> record = ReadCheckedProfile(path, &repaired);
  if (!record) {
    // An empty entry means the file's content is not known to match, so the next save cannot skip
    // this profile. Profile(p) is left untouched; LoadProfiles resets it.
    onDisk_[size_t(p)].clear();
    // A file that does not exist, as on a first start, gives no notice.
    if (QFileInfo::exists(path) && KeepDamagedCopy(path))
      notices_
          << QStringLiteral("%1 was damaged and has been reset to factory settings (kept as %1.damaged)").arg(path);
    return false;
  }
  Profile(p) = *record;
  // A repaired record is not what the file holds: the next save writes it.
  onDisk_[size_t(p)] = repaired ? QByteArray() : SerializeProfile(*record);
  return true;
}

// Takes one profile, or all for -1; other numbers are ignored. Afterwards each loaded profile has
// either its file's values or factory ones, and changes in memory that were not saved are lost.
void KeyboardModel::LoadProfiles(int p) {
  if (p < -1 || p >= ProfileCount) return;
  const int first = p < 0 ? 0 : p;
  const int last = p < 0 ? ProfileCount - 1 : p;
  for (int i = first; i <= last; ++i) {
    if (!LoadProfileFile(i)) {
      ResetProfile(i);
      SaveProfiles(i);
    } else if (onDisk_[size_t(i)].isEmpty()) {
      // Repaired values go to the file at once, so they are said only once.
      SaveProfiles(i);
    }
  }
  ProgramBindingsChanged();
  const int active = ResolveProfile(Shell().ActiveProfile());
  if (active >= 0) {
    // The mirror starts as the active profile's image; ReadKeyboard then overwrites it with what
    // the keyboard returns.
    mirror_ = Profile(active).Image();
    committedDelay_ = Profile(active).repeatDelay.Get();
    committedSpeed_ = Profile(active).repeatSpeed.Get();
  }
}

// Collects the profiles from first to last whose bytes differ from onDisk_, with their sums
// brought up to date, but writes nothing. The caller writes them, at once or in the background,
// and passes the results to TakeOutcomes.
std::vector<FileWrite> KeyboardModel::ChangedProfileFiles(int first, int last) {
  FinishBackgroundSave();
  EnsureConfigFolder();  // without it the writes fail
  std::vector<FileWrite> writes;
  for (int i = first; i <= last; ++i) {
    if (SameAsWritten(i, onDisk_[size_t(i)], true)) continue;
    Profile(i).UpdateChecksum();
    QByteArray bytes = SerializeProfile(Profile(i));
    if (bytes == onDisk_[size_t(i)]) continue;
    writes.push_back(FileWrite{i, ProfileFilePath(i), std::move(bytes)});
  }
  return writes;
}

// Compares the record with bytes written earlier; an empty array fails on its size. With
// summedPartOnly a stale sum in the record does not count as a difference, and on a match the
// written sum is copied into the record, so this is not a pure test.
bool KeyboardModel::SameAsWritten(int p, const QByteArray& written, bool summedPartOnly) {
  // The sum comes last and covers all before it: a record whose other bytes
  // are the file's has the file's sum, which saves summing it again.
  constexpr size_t summed = offsetof(ProfileRecord, checksum);
  static_assert(summed + sizeof(ProfileRecord::checksum) == sizeof(ProfileRecord));
  auto* record = reinterpret_cast<char*>(&Profile(p));
  if (size_t(written.size()) != sizeof(ProfileRecord)) return false;
  if (std::memcmp(record, written.constData(), summedPartOnly ? summed : sizeof(ProfileRecord)) != 0) return false;
  std::memcpy(record + summed, written.constData() + summed, sizeof(ProfileRecord) - summed);
  return true;
}

bool KeyboardModel::TakeOutcomes(const std::vector<FileWrite>& writes) {
  bool saved = true;
  for (const FileWrite& write : writes) {
    NoteWrite(write.path, write.ok);
    // After a failed write the file's content is unknown, and the empty entry makes a later save
    // try again.
    onDisk_[size_t(write.profile)] = write.ok ? write.bytes : QByteArray();
    saved = saved && write.ok;
  }
  return saved;
}

bool KeyboardModel::SaveProfiles(int p) {
  if (p < -1 || p >= ProfileCount) return false;
  std::vector<FileWrite> writes = ChangedProfileFiles(p < 0 ? 0 : p, p < 0 ? ProfileCount - 1 : p);
  for (FileWrite& write : writes) write.ok = WritePrivateFileAtomically(write.path, write.bytes);
  const bool saved = TakeOutcomes(writes);
  ProgramBindingsChanged();
  return saved;
}

// Must be followed by FinishProfileSave, which collects the outcomes. Profiles may change in
// between, as the batch is compared with them again there.
void KeyboardModel::StartProfileSave() { background_.Start(ChangedProfileFiles(0, ProfileCount - 1)); }

bool KeyboardModel::FinishProfileSave() {
  const std::vector<FileWrite> batch = background_.Finish();
  bool saved = TakeOutcomes(batch);
  // A profile changed meanwhile is written again; the others are not, not
  // even after a failure, so that each file is tried once as by SaveProfiles.
  std::vector<FileWrite> again;
  for (int i = 0; i < ProfileCount; ++i) {
    const auto taken = std::find_if(batch.begin(), batch.end(), [i](const FileWrite& w) { return w.profile == i; });
    // The comparison uses the bytes the batch tried to write, even if that failed. onDisk_ is
    // empty after a failure and would make an unchanged profile look changed, so it would be tried
    // twice.
    const QByteArray& written = taken != batch.end() ? taken->bytes : onDisk_[size_t(i)];
    if (SameAsWritten(i, written, false)) continue;
    Profile(i).UpdateChecksum();
    QByteArray bytes = SerializeProfile(Profile(i));
    if (bytes == written) continue;
    again.push_back(FileWrite{i, ProfileFilePath(i), std::move(bytes)});
  }
  for (FileWrite& write : again) write.ok = WritePrivateFileAtomically(write.path, write.bytes);
  // TakeOutcomes stands first because && would skip it after an earlier failure, and the second
  // round would go unrecorded.
  saved = TakeOutcomes(again) && saved;
  ProgramBindingsChanged();
  return saved;
}

bool KeyboardModel::FinishBackgroundSave() {
  if (!background_.Pending()) return true;
  return TakeOutcomes(background_.Finish());
}

// A file that fails repeatedly is listed once until TakeWriteFailures empties the list.
void KeyboardModel::NoteWrite(const QString& file, bool ok) {
  if (!ok && !writeFailures_.contains(file)) writeFailures_ << file;
}

QStringList KeyboardModel::TakeWriteFailures() {
  // Waiting for the background batch brings its failures into the list handed out.
  FinishBackgroundSave();
  return std::exchange(writeFailures_, {});
}

QStringList KeyboardModel::TakeNotices() { return std::exchange(notices_, {}); }

// Returns true whenever something was repaired, even if the same notice is already waiting, since
// AdoptKeyboard uses the result to decide on writing back. Profile 0 is named as profile 1 in the
// text.
bool KeyboardModel::RepairKeyboardValues(int p) {
  const QStringList repaired = RepairProfileRanges(Profile(p));
  if (repaired.isEmpty()) return false;
  const QString notice = QStringLiteral("the keyboard sent values out of range for profile %1, factory values used: %2")
                             .arg(p + 1)
                             .arg(repaired.join(QStringLiteral(", ")));
  // The header comes in several answers before the repaired one is written back.
  if (!notices_.contains(notice)) notices_ << notice;
  return true;
}

// An import replaces the profile only once the whole file has been read and checked, so a bad file
// changes nothing. It changes the record in memory only; the profile's own file follows with the
// next save.
bool KeyboardModel::TransferProfileFile(bool import, int p, const QString& path) {
  FinishBackgroundSave();
  p = ResolveProfile(p);
  if (p < 0) return false;
  if (!import) {
    Profile(p).UpdateChecksum();
    // An export that could not be written is a failure the user must hear of.
    return WriteFileAtomically(path, SerializeProfile(Profile(p)));
  }
  const std::optional<ProfileRecord> record = ReadCheckedProfile(path);
  if (!record) return false;
  Profile(p) = *record;
  ProgramBindingsChanged();
  Shell().RefreshPages();
  return true;
}

bool KeyboardModel::WriteModelConfig() {
  const KeyboardShell& shell = Shell();
  const QString file = ModelConfigFile();
  IniDocument ini;
  // Loading first keeps the file's other entries, such as the repeat values in the same section.
  ini.Load(file);
  const QString profile = QString::number(shell.ActiveProfile());
  const QString page = QString::number(shell.ActivePage());
  if (ini.ReadString(SettingSection, ActiveProfileKey) == profile &&
      ini.ReadString(SettingSection, ActivePageKey) == page)
    return true;
  ini.SetValue(SettingSection, ActiveProfileKey, profile);
  ini.SetValue(SettingSection, ActivePageKey, page);
  const bool ok = EnsureConfigFolder() && ini.Save(file);
  NoteWrite(file, ok);
  return ok;
}

// The current profile starts out equal to the active one.
void KeyboardModel::StartFromModelConfig() {
  const ModelConfig config = ReadModelConfig();
  KeyboardShell& shell = Shell();
  shell.SetActiveProfile(config.activeProfile);
  shell.SetActivePage(config.activePage);
  shell.SetCurrentProfile(config.activeProfile);
}

}  // namespace q905
