#include "update/FirmwareVerdictText.h"

#include "device/DeviceModel.h"

namespace q905 {

QString FirmwareVerdictLine(const FirmwareFileVerdict& verdict) {
  const QString version =
      verdict.version >= 0 ? VersionText(static_cast<uint16_t>(verdict.version)) : QStringLiteral("?");
  const QString sum = QStringLiteral("%1").arg(verdict.imageSum, 4, 16, QLatin1Char('0')).toUpper();
  return QStringLiteral("version %1, sum %2, %3")
      .arg(version, sum, verdict.accepted ? QStringLiteral("accepted") : QStringLiteral("rejected: ") + verdict.reason);
}

}  // namespace q905
