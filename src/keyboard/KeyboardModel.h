#pragma once
// The keyboard's settings on the computer: five profile records, the device
// mirror (what the keyboard is believed to hold) and the repeat settings.
// The composition root owns the model and hands it to the keyboard device
// object, which binds its fields to it through KeyboardShell.

#include "keyboard/BackgroundWrites.h"
#include "keyboard/KeyboardShell.h"
#include "keyboard/ProfileRecord.h"
#include "sys/RepeatSettings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace q905 {

class KeyboardModel {
 public:
  KeyboardModel();
  ~KeyboardModel() { FinishBackgroundSave(); }
  KeyboardModel(const KeyboardModel&) = delete;
  KeyboardModel& operator=(const KeyboardModel&) = delete;

  // The device object whose fields the model uses; the default shell until
  // bound. The caller keeps the shell alive until it binds nullptr.
  void BindShell(KeyboardShell* shell) { shell_ = shell ? shell : &ownFields_; }
  KeyboardShell& Shell() const { return *shell_; }

  ProfileRecord& Profile(int p) { return (*profiles_)[size_t(p)]; }
  const ProfileRecord& Profile(int p) const { return (*profiles_)[size_t(p)]; }
  KeyboardImage& Mirror() { return mirror_; }

  // Factory settings of profile p.
  static void ResetProfile(ProfileRecord& record, int p);
  void ResetProfile(int p);
  // Makes every profile's keyboard image agree with its key records and
  // recomputes every checksum; done before each write to the keyboard.
  void RebuildImages();
  // Factory settings for the current profile, in memory and on disk; the
  // device object resets the keyboard itself.
  void ResetCurrentProfile();

  // p = -1 means the current profile. None for an invalid profile or key,
  // or a profile whose mode byte is not a mode.
  MacroRecord* GetKeyRecord(int key, int p = -1);
  // The launch path / send string buffer (521 units) of the key in the
  // profile's current mode; flag receives the key index.
  Le16* GetKeyProgram(int key, uint8_t* flag, int p = -1);
  Le16* GetKeyString(int key, uint8_t* flag, int p = -1);
  ProfileRecord* GetProfileRecord(int p, QString* programPath = nullptr);

  int GetCurrentMode() const;
  // True when the current profile's mode changed; the device object then
  // refreshes and sends the change.
  bool SetCurrentMode(int mode);

  // User key table of the current profile's current mode. A usage given to a
  // key resets that key's macro key action to KeyDisabled (macroKey >= 0).
  uint16_t UserKeyUsage(int position) const;
  bool SetUserKeyUsage(int position, int macroKey, uint16_t usage);

  // After a profile's bound program changed: game switching looks again.
  void ProgramBindingsChanged();
  void SetActiveProfile(int p);

  // Repeat settings.
  int CommittedDelay() const { return committedDelay_; }
  int CommittedSpeed() const { return committedSpeed_; }
  int ShownDelay() const { return shownDelay_; }
  int ShownSpeed() const { return shownSpeed_; }
  void SetShownRepeat(int delay, int speed);
  void ApplyRepeatSettings(int p);
  // Sets one value in the system: unless force, only while the keyboard is
  // open and compatible; nothing is written when the value is unreadable or
  // already equal. With persist the pair is also stored in the model's
  // configuration file for the next start.
  void SetWindowsRepeat(RepeatValue which, int value, bool persist, bool force);
  // Sets the stored pair for the session (at start, where the system does
  // not keep repeat settings itself). False when none is stored.
  bool ReapplyStoredRepeat();

  // Files (configuration folder). The file names, the model configuration
  // read and the deletion of the files belong to the keyboard's device
  // object (device/Q905Device.h).
  void LoadProfiles(int p = -1);
  // False when a file could not be written; the file is also noted in the
  // write failures. A file that already holds the record is not rewritten.
  bool SaveProfiles(int p = -1);
  // SaveProfiles(-1) in two halves, for a keyboard write that should not
  // wait for the disk: the start writes the files that do not hold their
  // record on a thread of their own, the finish waits for that, takes the
  // outcomes as SaveProfiles does and writes again what changed meanwhile.
  // Every other use of the files, TakeWriteFailures and the model's end wait
  // for a started save first.
  void StartProfileSave();
  bool FinishProfileSave();
  // Waits for a started save; false when a file could not be written.
  bool FinishBackgroundSave();
  bool TransferProfileFile(bool import, int p, const QString& path);
  bool WriteModelConfig();
  // The files that could not be written since the last call, for the caller
  // to report; memory stays authoritative meanwhile.
  QStringList TakeWriteFailures();
  // What happened to the files since the last call that the user should
  // hear of: a damaged file replaced by its factory form (kept as
  // NAME.damaged), values out of range given their factory values. One line each.
  QStringList TakeNotices();
  // Gives the fields of profile p that the keyboard sent out of range their
  // factory values, with a notice that names the keyboard; true when any was.
  bool RepairKeyboardValues(int p);
  // Reads Selection.active and Selection.activePage into the device's fields and makes
  // the active profile current, as the keyboard object does when created.
  void StartFromModelConfig();

 private:
  int ResolveProfile(int p) const;
  bool LoadProfileFile(int p);
  // The record of a profile file with out-of-range values repaired (said in
  // the notices; repairedAny tells whether there were any).
  std::optional<ProfileRecord> ReadCheckedProfile(const QString& path, bool* repairedAny = nullptr);
  void NoteWrite(const QString& file, bool ok);
  // The files of profiles first..last that do not hold their record.
  std::vector<FileWrite> ChangedProfileFiles(int first, int last);
  bool TakeOutcomes(const std::vector<FileWrite>& writes);
  // Whether profile p's record is the written bytes (summedPartOnly: all
  // but its sum, which is then taken from them).
  bool SameAsWritten(int p, const QByteArray& written, bool summedPartOnly);

  KeyboardShell ownFields_;
  KeyboardShell* shell_ = &ownFields_;
  std::unique_ptr<std::array<ProfileRecord, ProfileCount>> profiles_;
  KeyboardImage mirror_{};
  std::array<QByteArray, ProfileCount> onDisk_;  // what each profile file is known to hold
  BackgroundWrites background_;
  QStringList writeFailures_;
  QStringList notices_;
  int committedDelay_ = -1;
  int committedSpeed_ = -1;
  int shownDelay_ = -1;
  int shownSpeed_ = -1;
};

}  // namespace q905
