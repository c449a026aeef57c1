/*
 * Decides whether an image may go to a device and supplies the unlock reports for it.
 * PermitFirmwareTransfer starts out refused: an emulated device needs the sequence its host
 * installed, while another device needs an image without the synthetic tag and a well-formed
 * unlock file. That file passes through ReadUnlockFile and ParseUnlockSequence, whose reason for
 * refusing travels back through why into the permission.
 */
#include "update/FirmwareProvision.h"

#include "device/DeviceModel.h"
#include "device/FirmwareMarker.h"
#include "sys/Paths.h"
#include "sys/RegularFile.h"

#include <QFileInfo>
#include <QList>

namespace q905 {
namespace {

QString& FolderOverride() {
  static QString folder;
  return folder;
}

constexpr qint64 kMaxUnlockFileSize = 4096;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<UnlockSequence> ParseUnlockSequence(const QByteArray& text, uint8_t reportId, QString* why) {
  const auto refuse = [why](const QString& reason) {
    if (why) *why = reason;
    return std::nullopt;
  };
  UnlockSequence sequence{};
  int row = 0;
  // Counts skipped lines too, so a message names the line as an editor shows it; row counts only
  // the reports stored.
  int lineNumber = 0;
  for (const QByteArray& rawLine : text.split('\n')) {
    ++lineNumber;
    // Trimming also takes off the '\r' of a file with CRLF line ends.
    const QByteArray line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    // Must come before the row is written: with nine reports stored, row is 9 and would index past
    // the array.
    if (row >= kUnlockReportCount)
      return refuse(QStringLiteral("line %1: more than %2 reports").arg(lineNumber).arg(kUnlockReportCount));
    QByteArray digits = line;
    digits.replace(' ', "").replace('\t', "");
    if (digits.size() != kUnlockReportSize * 2)
      return refuse(QStringLiteral("line %1: not %2 bytes").arg(lineNumber).arg(kUnlockReportSize));
    for (int i = 0; i < kUnlockReportSize; ++i) {
      const int high = HexDigit(digits[i * 2]);
      const int low = HexDigit(digits[i * 2 + 1]);
      if (high < 0 || low < 0) return refuse(QStringLiteral("line %1: not hexadecimal").arg(lineNumber));
      sequence[row][i] = static_cast<uint8_t>(high * 16 + low);
    }
    // The line goes out as it stands, so its first byte picks the report.
    if (sequence[row][0] != reportId)
      return refuse(QStringLiteral("line %1: not a report %2").arg(lineNumber).arg(reportId));
    ++row;
  }
  if (row != kUnlockReportCount)
    return refuse(QStringLiteral("%1 reports instead of %2").arg(row).arg(kUnlockReportCount));
  return sequence;
}

std::optional<UnlockSequence> ReadUnlockFile(const QString& path, uint8_t reportId, QString* why) {
  const std::optional<QByteArray> bytes = ReadRegularFileQuietly(path, kMaxUnlockFileSize, why);
  if (!bytes) return std::nullopt;
  return ParseUnlockSequence(*bytes, reportId, why);
}

// The callers append a file name directly, so the folder has to end in '/'.
QString InstalledFirmwareFolder() {
  if (!FolderOverride().isEmpty()) return FolderOverride();
  return GetFirmwareFolder();
}

void SetFirmwareFolderOverride(const QString& folder) { FolderOverride() = WithTrailingSlash(folder); }

TransferPermission PermitFirmwareTransfer(DeviceModel& device, const FirmwareImage& image) {
  TransferPermission permission;
  // Set first, so that the early returns for a host without a sequence and for a missing file
  // already carry their reason.
  permission.refusal = kUnlockNotInstalled;
  if (device.HidDevice && device.HidDevice->IsEmulated()) {
    const EmulatedFirmware* emulated = Installed<EmulatedFirmware>::Get();
    if (!emulated) return permission;
    permission.unlock = emulated->unlock;
    permission.allowed = true;
    permission.refusal.clear();
    return permission;
  }
  // Everything else may be real hardware.
  if (HoldsSyntheticFirmwareTag(image.bytes.data(), image.bytes.size())) {
    permission.refusal = kSyntheticImageRefused;
    return permission;
  }
  const QString path = InstalledFirmwareFolder() + QStringLiteral("unlock");
  // No file at all is the usual case: nothing is installed.
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return permission;
  // A symbolic link whose target is gone also gets here, instead of counting as nothing installed.
  QString why;
  const std::optional<UnlockSequence> unlock = ReadUnlockFile(path, device.Info().unlockReportId, &why);
  if (!unlock) {
    // ParseUnlockSequence gives a reason at each of its refusals, so an empty one can only come
    // from the read and is reported as the size limit.
    if (why.isEmpty()) why = QStringLiteral("it is larger than %1 bytes").arg(kMaxUnlockFileSize);
    permission.refusal = QStringLiteral("the installed unlock file is refused (%1)").arg(why);
    return permission;
  }
  permission.unlock = *unlock;
  permission.allowed = true;
  permission.refusal.clear();
  return permission;
}

}  // namespace q905
