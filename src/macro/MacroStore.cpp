#include "macro/MacroStore.h"

#include "macro/Checksum.h"
#include "sys/AtomicFile.h"
#include "sys/DamagedFile.h"
#include "sys/Paths.h"
#include "sys/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace q905 {

MacroStore::MacroStore() {
  ClearStore();
  ResetMacroRecord(working_);
}

QString MacroStore::FilePath() { return GetConfigPath() + QStringLiteral("macro.vek"); }

void MacroStore::ClearStore() {
  store_ = MacroStoreImage{};
  count_ = 0;
}

QByteArray MacroStore::SerializeStore() const {
  MacroStoreImage image = store_;
  image.count.Set(uint16_t(count_));
  // The checksum covers the bytes before it, including the count, so the count has to be set
  // first.
  image.checksum.Set(SeededSum16(&image, offsetof(MacroStoreImage, checksum), StoreChecksumSeed));
  return QByteArray(reinterpret_cast<const char*>(&image), sizeof(image));
}

std::optional<MacroStoreImage> MacroStore::ParseStore(const QByteArray& bytes) {
  if (bytes.size() != qsizetype(sizeof(MacroStoreImage))) return std::nullopt;
  MacroStoreImage image{};
  std::memcpy(&image, bytes.constData(), sizeof(image));
  // The count later bounds loops over the fixed record array, so a larger one is refused here.
  if (image.count.Get() > MacroStoreCapacity) return std::nullopt;
  const uint16_t sum = SeededSum16(&image, offsetof(MacroStoreImage, checksum), StoreChecksumSeed);
  if (sum != image.checksum.Get()) return std::nullopt;
  return image;
}

bool MacroStore::LoadMacroStore(bool fillList) {
  std::optional<MacroStoreImage> image;
  if (const std::optional<QByteArray> bytes = ReadRegularFile(FilePath(), qint64(sizeof(MacroStoreImage))))
    image = ParseStore(*bytes);
  const bool valid = image.has_value();
  if (valid) {
    store_ = *image;
    count_ = store_.count.Get();
  } else {
    // The damaged file has to be copied before the save below overwrites it. A missing file takes
    // this branch too, but raises no damage flag.
    if (QFileInfo::exists(FilePath()) && KeepDamagedCopy(FilePath())) damagedReset_ = true;
    ClearStore();
    if (!SaveMacroStore()) saveFailed_ = true;
  }
  if (fillList) FillList();
  return valid;
}

bool MacroStore::SaveMacroStore() const {
  return EnsureConfigFolder() && WritePrivateFileAtomically(FilePath(), SerializeStore());
}

void MacroStore::FillList() {
  rows_.clear();
  for (int i = 0; i < count_; ++i) {
    // Puts a terminator in the last name unit before the name is read, whatever the file held
    // there.
    store_.records[i].header.name[MacroNameUnits - 1].Set(0);
    rows_.push_back(store_.records[i].Name());
  }
  if (selected_ >= RowCount()) selected_ = -1;
  NotifyRows();
}

void MacroStore::NotifyRows() {
  if (view_) view_->RowsChanged();
}

void MacroStore::SetRowText(int index, const QString& text) {
  if (index >= 0 && index < RowCount()) {
    rows_[size_t(index)] = text;
    NotifyRows();
  }
}

int MacroStore::FindMacroByName(const QString& name) const {
  for (int i = 0; i < count_; ++i)
    if (store_.records[i].Name() == name) return i;
  return -1;
}

int MacroStore::FindMacroByImage(const ActionImage& image, int start) const {
  for (int i = std::max(start, 0); i < count_; ++i)
    if (store_.records[i].image.SameEvents(image)) return i;
  return -1;
}

int MacroStore::AppendMacro(const QString& name) {
  if (RowCount() >= MacroStoreCapacity || count_ >= MacroStoreCapacity) return -1;
  // The new row's index is the new slot only while the list shows the whole
  // store; otherwise the commit would land on a stored macro.
  if (RowCount() != count_) return -1;
  rows_.emplace_back();
  const int index = RowCount() - 1;
  ResetMacroRecord(working_);
  ++count_;
  const bool committed = name.isEmpty() ? CommitCurrentMacro(index) : SetWorkingNameAndCommit(index, name);
  if (view_) view_->WorkingNameShown(working_.Name());
  if (!committed) {
    --count_;
    rows_.pop_back();
    NotifyRows();
    return -1;
  }
  NotifyRows();
  return index;
}

void MacroStore::LoadSelectedMacro(int index) {
  selected_ = (index >= 0 && index < RowCount()) ? index : -1;
  if (IsSlot(selected_)) {
    const MacroRecord& slot = store_.records[selected_];
    // Copies the name and the image only; the playback settings in the working header stay as they
    // were. With no slot selected, the whole working record is reset instead.
    working_.CopyNameFrom(slot);
    working_.image = slot.image;
  } else {
    ResetMacroRecord(working_);
  }
  NotifyRows();
  if (view_) view_->WorkingRecordLoaded();
}

bool MacroStore::CommitCurrentMacro(int index) {
  if (!IsSlot(index)) return false;
  SetRowText(index, working_.Name());
  store_.records[index] = working_;
  return true;
}

bool MacroStore::SetWorkingNameAndCommit(int index, const QString& name) {
  if (!IsSlot(index) || name.isEmpty()) return false;
  working_.SetName(name);
  return CommitCurrentMacro(index);
}

bool MacroStore::RenameMacro(int index, const QString& name, bool alsoWorking) {
  if (!IsSlot(index) || name.isEmpty()) return false;
  MacroRecord& slot = store_.records[index];
  slot.SetName(name);
  SetRowText(index, slot.Name());
  // Without this, the next commit of the working record would bring the old name back.
  if (alsoWorking) working_.CopyNameFrom(slot);
  return true;
}

void MacroStore::DeleteMacro(int index) {
  if (!IsSlot(index) || index >= RowCount()) return;
  const int remembered = selected_;
  rows_.erase(rows_.begin() + index);
  for (int i = index; i + 1 < count_; ++i) store_.records[i] = store_.records[i + 1];
  // The last slot still holds a copy after the shift, and the whole array is written to the file,
  // so it is cleared.
  store_.records[count_ - 1] = MacroRecord{};
  --count_;
  const int last = RowCount() - 1;
  // The selection keeps its index, not its macro. With 5 rows and row 4 selected, deleting any row
  // leaves 3 as the last index, so row 3 is loaded.
  LoadSelectedMacro(last < 0 ? -1 : std::min(remembered, last));
}

// Gives unnamed rows the first free "New-" number. If New-00001 is taken, the first unnamed row
// gets New-00002; the next one tries 2 again, finds it taken and gets New-00003. With all false,
// just the selected row is considered.
void MacroStore::NameUnnamedMacros(bool all) {
  int n = 0;
  bool named = false;
  const int first = all ? 0 : selected_;
  const int end = all ? RowCount() : selected_ + 1;
  for (int row = std::max(first, 0); row < end && row < RowCount(); ++row) {
    if (!rows_[size_t(row)].isEmpty()) continue;
    while (n < MacroStoreCapacity) {
      ++n;
      const QString candidate = QStringLiteral("New-%1").arg(n, 5, 10, QLatin1Char('0'));
      if (FindMacroByName(candidate) != -1) continue;
      if (RenameMacro(row, candidate, row == selected_)) named = true;
      --n;  // the next unnamed row starts its search at the same number
      break;
    }
  }
  if (named) {
    if (view_) view_->MacroPopupListChanged();
    LoadSelectedMacro(selected_);
  }
}

int MacroStore::AddGivenRecord(const QString& name, const MacroRecord& record) {
  if (count_ >= MacroStoreCapacity) return -1;
  const int index = count_++;
  MacroRecord& slot = store_.records[index];
  ResetMacroRecord(slot);
  slot.SetName(name);
  slot.image = record.image;
  return index;
}

// Until-press wins when both mode bytes are set, and a header with neither counts as Times.
RepeatMode MacroStore::WorkingRepeatMode() const {
  if (working_.header.modeUntilPress) return RepeatMode::UntilPress;
  if (working_.header.modeUntilRelease) return RepeatMode::UntilRelease;
  return RepeatMode::Times;
}

bool MacroStore::BuildMacroImage(const std::vector<uint16_t>& events, const QString& repeatText, bool okInManagement) {
  bool built = false;
  if (events.size() <= size_t(MaxMacroEvents) && IsSlot(selected_)) {
    ActionImage& image = working_.image;
    for (size_t i = 0; i < events.size(); ++i) image.SetEvent(int(i), events[i]);
    image.eventCount = uint8_t(events.size());
    image.kind &= uint8_t(~KindUntilPressFlag);
    bool ok = false;
    const int repeat = repeatText.trimmed().toInt(&ok);
    // The field holds one byte of 1..255; anything else counts as 1.
    working_.header.repeatCount = (ok && repeat >= 1 && repeat <= 255) ? uint8_t(repeat) : 1;
    switch (WorkingRepeatMode()) {
      case RepeatMode::Times: image.repeat = working_.header.repeatCount; break;
      case RepeatMode::UntilPress: image.kind |= KindUntilPressFlag; break;
      case RepeatMode::UntilRelease: image.repeat = 0; break;
    }
    built = CommitCurrentMacro(selected_);
  }
  if (okInManagement) {
    NameUnnamedMacros(true);
    SaveMacroStore();
  }
  return built;
}

}  // namespace q905
