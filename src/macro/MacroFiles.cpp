// Macro export and import files.
#include "macro/Checksum.h"
#include "macro/MacroStore.h"
#include "sys/AtomicFile.h"
#include "sys/ExportPath.h"
#include "sys/Paths.h"
#include "sys/RegularFile.h"

#include <QFile>

#include <cstring>

namespace q905 {

namespace {
// 300 record bytes and a 2-byte checksum, 302 in all.
constexpr qsizetype ExportFileSize = qsizetype(sizeof(MacroRecord)) + 2;
}

QByteArray SerializeMacroExport(const MacroRecord& record) {
  // The record's memory is the file format, so a change to its layout changes the files too.
  QByteArray bytes(reinterpret_cast<const char*>(&record), sizeof(record));
  const uint16_t sum = SeededSum16(&record, sizeof(record), ExportChecksumSeed);
  // Low byte first: a sum of 0x1234 is written as 34 12, the order ParseMacroExport reads.
  bytes.append(char(sum & 0xFF));
  bytes.append(char(sum >> 8));
  return bytes;
}

std::optional<MacroRecord> ParseMacroExport(const QByteArray& bytes, QString* why) {
  const auto refuse = [why](const QString& reason) {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (bytes.size() != ExportFileSize) return refuse(QStringLiteral("it is not %1 bytes long").arg(ExportFileSize));
  MacroRecord record{};
  std::memcpy(&record, bytes.constData(), sizeof(record));
  const auto* tail = reinterpret_cast<const uint8_t*>(bytes.constData()) + sizeof(record);
  const uint16_t stored = uint16_t(tail[0] | (tail[1] << 8));
  if (stored != SeededSum16(&record, sizeof(record), ExportChecksumSeed))
    return refuse(QStringLiteral("its checksum is wrong"));
  // A valid sum does not make the fields valid; the store takes none out of range.
  const QString problem = MacroRecordRangeProblem(record);
  if (!problem.isEmpty()) return refuse(problem);
  return record;
}

std::optional<MacroRecord> ReadMacroExportFile(const QString& path, QString* why) {
  QString unread;
  const std::optional<QByteArray> bytes = ReadRegularFile(path, ExportFileSize, &unread);
  if (!bytes) {
    // Without a reason from the reader a general one is given, so a caller that passes why gets a
    // text.
    if (why) *why = unread.isEmpty() ? QStringLiteral("it cannot be read") : unread;
    return std::nullopt;
  }
  return ParseMacroExport(*bytes, why);
}

QString SuffixedMacroName(const QString& base, int k) {
  const QString suffix = QStringLiteral("#%1").arg(k);
  // Cuts the base and not the suffix, to stay within 15 characters: a 15-character name with k 12
  // keeps 12 characters before "#12".
  return base.left(std::max<qsizetype>(0, MacroNameMaxChars - suffix.size())) + suffix;
}

bool MacroStore::CanExportMacro(int eventRows) const {
  return RowCount() >= 1 && selected_ >= 0 && selected_ < RowCount() && eventRows >= 1 && !working_.Name().isEmpty();
}

bool MacroStore::ExportMacro(const QString& path, QString* why) const {
  const ExportDestination destination = ResolveExportDestination(path, GetConfigPath());
  if (!destination.error.isEmpty()) {
    if (why) *why = destination.error;
    return false;
  }
  if (WriteFileAtomically(destination.path, SerializeMacroExport(working_))) return true;
  if (why) *why = QStringLiteral("%1 could not be written").arg(path);
  return false;
}

int MacroStore::ImportMacroRecord(const MacroRecord& fileRecord) {
  if (!CanImportMacro()) return -1;
  // Of the file's header only the name is used; the settings come from the working record as it
  // was before the import.
  const MacroHeader kept = working_.header;

  MacroRecord named = fileRecord;
  named.header.name[MacroNameUnits - 1].Set(0);
  const QString base = named.Name();
  QString candidate = base;
  // Fewer than 100 macros are stored here, so one of the first 100 suffixes is free.
  for (int k = 1; FindMacroByName(candidate) != -1; ++k) {
    if (k > MacroStoreCapacity) return -1;
    // Each try starts from the base again, so a taken "Jump" leads to "Jump#1" and then "Jump#2",
    // not "Jump#1#2".
    candidate = SuffixedMacroName(base, k);
  }

  // A macro without a name is reused as the slot before a new one is appended.
  int slot = FindMacroByName(QString());
  if (slot == -1) slot = AppendMacro(candidate);
  if (slot == -1) return -1;

  working_ = fileRecord;
  working_.header = kept;
  // A file without a name still brings its events in; naming below gives it one.
  if (!SetWorkingNameAndCommit(slot, candidate)) {
    working_.SetName(QString());
    CommitCurrentMacro(slot);
  }

  NameUnnamedMacros(true);
  if (view_) view_->MacroPopupListChanged();
  // Loaded last, so that the working record shows the slot as it stands after naming.
  LoadSelectedMacro(slot);
  return slot;
}

bool MacroStore::SetSlotSettings(int index, const MacroRecord& from) {
  if (!IsSlot(index)) return false;
  MacroHeader& header = store_.records[index].header;
  const size_t nameBytes = sizeof header.name;
  std::memcpy(reinterpret_cast<uint8_t*>(&header) + nameBytes,
              reinterpret_cast<const uint8_t*>(&from.header) + nameBytes, sizeof header - nameBytes);
  return true;
}

}  // namespace q905
