#pragma once
// The udev rule that lets the logged-in user open the keyboard's hidraw node
// without root, for one USB id pair and, when known, one USB interface.

#include <QString>

#include <cstdint>

namespace q905::cli {

// The rule file's text: comment lines naming the pair, where the file goes
// and the two commands that load it, then the rules. Without an interface
// number (-1) the rule covers every interface, and its comment says how to
// find the keyboard's.
QString UdevRuleText(uint16_t vendorId, uint16_t productId, int interfaceNumber = -1);

}  // namespace q905::cli
