#pragma once
// The library of up to 100 named macros, the working record being edited and
// the macro list (row texts and selection) that the macro window displays.
// The list is owned here so that its selection rules are independent of any
// widget; the window listens through MacroStoreView.

#include "macro/MacroRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace q905 {

inline constexpr int MacroStoreCapacity = 100;

// The byte image of the store file "macro.vek".
struct MacroStoreImage {
  Le16 count;
  MacroRecord records[MacroStoreCapacity];
  Le16 checksum;
};
static_assert(sizeof(MacroStoreImage) == 30004);
static_assert(offsetof(MacroStoreImage, count) == 0 && offsetof(MacroStoreImage, records) == 2 &&
              offsetof(MacroStoreImage, checksum) == 30002);

// What the macro window is told; every call has a do-nothing default.
class MacroStoreView {
 public:
  virtual ~MacroStoreView() = default;
  virtual void RowsChanged() {}
  virtual void WorkingNameShown(const QString& name) {}
  // The popup list of macro names has to be built anew.
  virtual void MacroPopupListChanged() {}
  // The working record was replaced; the window shows it again.
  virtual void WorkingRecordLoaded() {}
  // A register operation changed the store behind an open window.
  virtual void StoreChangedOutside() {}
};

enum class RepeatMode { Times, UntilPress, UntilRelease };

class MacroStore {
 public:
  MacroStore();

  // Store file, "macro.vek" in the configuration folder.
  static QString FilePath();
  // Reads the file; a missing or invalid file empties the store and writes
  // it back at once. With fillList the macro list is rebuilt from the records.
  // True when the file was valid.
  // Reads the store file; a damaged one is kept as macro.vek.damaged and
  // replaced by an empty store. True when the file was valid.
  bool LoadMacroStore(bool fillList);
  bool SaveMacroStore() const;
  // Whether a load since the last call replaced a damaged file, or could not
  // write the empty store that replaced it.
  bool TakeDamagedReset() { return std::exchange(damagedReset_, false); }
  bool TakeSaveFailure() { return std::exchange(saveFailed_, false); }
  QByteArray SerializeStore() const;
  // The store image when the bytes are a valid store file.
  static std::optional<MacroStoreImage> ParseStore(const QByteArray& bytes);

  int Count() const { return count_; }
  const MacroRecord& Slot(int index) const { return store_.records[index]; }
  MacroRecord& Working() { return working_; }
  const MacroRecord& Working() const { return working_; }

  // The macro list.
  int RowCount() const { return int(rows_.size()); }
  QString RowText(int row) const { return rows_.at(size_t(row)); }
  int Selected() const { return selected_; }
  void SetView(MacroStoreView* view) { view_ = view; }

  int FindMacroByName(const QString& name) const;
  int FindMacroByImage(const ActionImage& image, int start) const;

  int AppendMacro(const QString& name);
  void LoadSelectedMacro(int index);
  bool CommitCurrentMacro(int index);
  bool SetWorkingNameAndCommit(int index, const QString& name);
  bool RenameMacro(int index, const QString& name, bool alsoWorking);
  void DeleteMacro(int index);
  void NameUnnamedMacros(bool all);
  // Adds a macro from a given record without touching the list: default
  // header, the name (cut to 15 characters) and the record's action image.
  // The new slot, or -1 when the store is full.
  int AddGivenRecord(const QString& name, const MacroRecord& record);

  // The event list of the window becomes the selected macro's image; the
  // repeat text is the window's repeat count entry. With okInManagement the
  // unnamed macros are named and the store saved, whatever the outcome.
  bool BuildMacroImage(const std::vector<uint16_t>& events, const QString& repeatText, bool okInManagement = false);

  // Export of the working record: the window's conditions, then the file.
  bool CanExportMacro(int eventRows) const;
  // Writes the working macro to an export file; refused (with the reason in
  // why) for the program's own folder, as every export is.
  bool ExportMacro(const QString& path, QString* why = nullptr) const;
  bool CanImportMacro() const { return RowCount() < MacroStoreCapacity; }
  // Imports the record of a valid export file: unique name, slot reuse,
  // header settings of the macro being edited. The new slot, or -1 when
  // nothing was imported.
  int ImportMacroRecord(const MacroRecord& fileRecord);
  // Gives the slot the settings (header bytes 32..45) of the record, as an
  // import that keeps the file's own settings does.
  bool SetSlotSettings(int index, const MacroRecord& from);

  // Key assignments of kind 8 from the keyboard or from an imported profile
  // are matched with the store; both may change the assignment's name.
  void RegisterDeviceMacro(MacroRecord& assignment);
  void RegisterImportedMacro(MacroRecord& assignment);

  RepeatMode WorkingRepeatMode() const;

 private:
  void ClearStore();
  void FillList();
  void SetRowText(int index, const QString& text);
  void NotifyRows();
  bool IsSlot(int index) const { return index >= 0 && index < count_; }
  int AddImportedUnder(const QString& name, MacroRecord& assignment);

  MacroStoreImage store_{};
  int count_ = 0;
  MacroRecord working_;
  std::vector<QString> rows_;
  int selected_ = -1;
  MacroStoreView* view_ = nullptr;
  bool damagedReset_ = false;
  bool saveFailed_ = false;
};

// Macro export files: the 300-byte record and its sum, exactly 302 bytes.
QByteArray SerializeMacroExport(const MacroRecord& record);
// None, with the reason in why, for a file of another size, a wrong sum or a
// field outside its range.
std::optional<MacroRecord> ParseMacroExport(const QByteArray& bytes, QString* why = nullptr);
std::optional<MacroRecord> ReadMacroExportFile(const QString& path, QString* why = nullptr);

// Candidate names: the base cut so that base plus "#k" fits 15 characters.
QString SuffixedMacroName(const QString& base, int k);

}  // namespace q905
