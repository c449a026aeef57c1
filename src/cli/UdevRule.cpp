#include "cli/UdevRule.h"

namespace q905::cli {
namespace {

// sysfs writes idVendor and idProduct as four lower-case hex digits, and
// udev compares them as text.
QString Hex4(uint16_t value) { return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')); }

}  // namespace

QString UdevRuleText(uint16_t vendorId, uint16_t productId) {
  const QString vendor = Hex4(vendorId);
  const QString product = Hex4(productId);
  // The 70- prefix sorts before 73-seat-late.rules, which turns the
  // uaccess tag into an ACL for the user at the seat.
  return QStringLiteral(
             "# Q905 keyboard, USB id %1:%2: the logged-in user may open its hidraw node.\n"
             "# Any device with this id pair gets the same access.\n"
             "# Install as /etc/udev/rules.d/70-q905.rules, then load it:\n"
             "#   sudo udevadm control --reload\n"
             "#   sudo udevadm trigger\n"
             "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", TAG+=\"uaccess\"\n")
      .arg(vendor, product);
}

}  // namespace q905::cli
