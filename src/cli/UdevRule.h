#pragma once
// The udev rule that lets the logged-in user open the keyboard's hidraw node
// without root, for one USB id pair.

#include <QString>

#include <cstdint>

namespace q905::cli {

// The rule file's text: comment lines naming the pair, where the file goes
// and the two commands that load it, then the rule line itself.
QString UdevRuleText(uint16_t vendorId, uint16_t productId);

}  // namespace q905::cli
