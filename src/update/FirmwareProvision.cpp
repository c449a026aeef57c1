#include "update/FirmwareProvision.h"

#include "device/ClassDevice.h"
#include "device/FirmwareMarker.h"
#include "sys/Paths.h"
#include "sys/RegularFile.h"

#include <QList>

namespace q905 {
namespace {

QString& FolderOverride() {
  static QString folder;
  return folder;
}

constexpr qint64 kMaxUnlockFileSize = 4096;

}  // namespace

std::optional<UnlockSequence> ParseUnlockSequence(const QByteArray& text) {
  UnlockSequence sequence{};
  int row = 0;
  for (const QByteArray& rawLine : text.split('\n')) {
    const QByteArray line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (row >= kUnlockReportCount) return std::nullopt;
    QByteArray digits = line;
    digits.replace(' ', "").replace('\t', "");
    if (digits.size() != kUnlockReportSize * 2) return std::nullopt;
    for (int i = 0; i < kUnlockReportSize; ++i) {
      bool ok = false;
      const uint value = digits.mid(i * 2, 2).toUInt(&ok, 16);
      if (!ok) return std::nullopt;
      sequence[row][i] = static_cast<uint8_t>(value);
    }
    ++row;
  }
  if (row != kUnlockReportCount) return std::nullopt;
  return sequence;
}

std::optional<UnlockSequence> ReadUnlockFile(const QString& path) {
  const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxUnlockFileSize);
  if (!bytes) return std::nullopt;
  return ParseUnlockSequence(*bytes);
}

QString InstalledFirmwareFolder() {
  if (!FolderOverride().isEmpty()) return FolderOverride();
  return WithTrailingSlash(QStringLiteral(Q905_INSTALLED_DATA_DIR)) + QStringLiteral("firmware/");
}

void SetFirmwareFolderOverride(const QString& folder) { FolderOverride() = WithTrailingSlash(folder); }

TransferPermission PermitFirmwareTransfer(const TClassDevice& device, const FirmwareImage& image) {
  TransferPermission permission;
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
  const std::optional<UnlockSequence> unlock = ReadUnlockFile(InstalledFirmwareFolder() + QStringLiteral("unlock"));
  if (!unlock) return permission;
  permission.unlock = *unlock;
  permission.allowed = true;
  permission.refusal.clear();
  return permission;
}

}  // namespace q905
