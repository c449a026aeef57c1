#pragma once
// Which hidraw nodes are the keyboard's, decided from what udev and sysfs
// tell before any node is opened: the configured USB ids, the configured
// USB interface when there is one, and a top-level collection of the report
// descriptor (sysfs's copy) that the keyboard model claims. Only such a node
// is opened, so the interfaces that carry the user's keystrokes never are.

#include "device/Q905Device.h"
#include "platform/HidrawController.h"
#include "platform/HidrawNode.h"

#include <QString>
#include <QStringList>

namespace q905 {

struct NodeVerdict {
  bool keyboard = false;
  // When not the keyboard's: every reason, one line each (a descriptor
  // without the keyboard's collection adds one line per collection).
  QStringList why;
};

NodeVerdict JudgeKeyboardNode(const HidrawNodeInfo& node, const KeyboardUsbIds& ids);

// Installs the verdict as the controller's node selector.
void SelectKeyboardNodes(HidrawController& controller, const KeyboardUsbIds& ids);

}  // namespace q905
