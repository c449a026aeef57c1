/*
 * Judges a hidraw node from its USB ids, interface number and sysfs report descriptor alone. Each
 * failed check adds to the verdict's reasons, and the node passes exactly when there are none. A
 * wrong id or interface lets the judging go on, so one verdict can name several reasons; an absent
 * or malformed descriptor ends it.
 */
#include "platform/KeyboardNodes.h"

#include <span>
#include <string>

namespace q905 {
namespace {

QString Hex4(uint16_t value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')); }

}  // namespace

NodeVerdict JudgeKeyboardNode(const HidrawNodeInfo& node, const KeyboardUsbIds& ids) {
  NodeVerdict verdict;
  if (node.attributes.vendorId != ids.vendorId || node.attributes.productId != ids.productId)
    verdict.why << QStringLiteral("ids %1:%2 are not the configured %3:%4")
                       .arg(Hex4(node.attributes.vendorId), Hex4(node.attributes.productId), Hex4(ids.vendorId),
                            Hex4(ids.productId));
  // A negative configured number accepts every interface. A node off USB carries -1 and so fails
  // as soon as one is configured.
  if (ids.interfaceNumber >= 0 && node.interfaceNumber != ids.interfaceNumber)
    verdict.why << (node.interfaceNumber < 0
                        ? QStringLiteral("not a USB interface; the configured Interface is %1").arg(ids.interfaceNumber)
                        : QStringLiteral("USB interface %1, the configured Interface is %2")
                              .arg(node.interfaceNumber)
                              .arg(ids.interfaceNumber));
  if (node.sysfsDescriptor.isEmpty()) {
    verdict.why << QStringLiteral("sysfs shows no report descriptor");
    return verdict;
  }
  std::string error;
  const auto* bytes = reinterpret_cast<const uint8_t*>(node.sysfsDescriptor.constData());
  const std::optional<HidDescriptorInfo> descriptor =
      ParseReportDescriptor(std::span<const uint8_t>(bytes, size_t(node.sysfsDescriptor.size())), &error);
  if (!descriptor) {
    verdict.why << QStringLiteral("malformed report descriptor (%1)").arg(QString::fromStdString(error));
    return verdict;
  }
  QStringList mismatches;
  // One matching collection is enough: it drops the lines that earlier collections left.
  for (const HidCollectionInfo& collection : descriptor->collections) {
    const QString mismatch = KeyboardCollectionMismatch(collection);
    if (mismatch.isEmpty()) {
      mismatches.clear();
      break;
    }
    // Every earlier collection left one line, so the size plus one is this collection's position,
    // counted from 1.
    mismatches << QStringLiteral("collection %1: %2").arg(mismatches.size() + 1).arg(mismatch);
  }
  if (!mismatches.isEmpty()) verdict.why << QStringLiteral("no top-level collection is the keyboard's") << mismatches;
  verdict.keyboard = verdict.why.isEmpty();
  return verdict;
}

void SelectKeyboardNodes(HidrawController& controller, const KeyboardUsbIds& ids) {
  // The ids are captured by value because the controller keeps the selector after this function
  // has returned.
  controller.SetNodeSelector([ids](const HidrawNodeInfo& node) { return JudgeKeyboardNode(node, ids).keyboard; });
}

}  // namespace q905
