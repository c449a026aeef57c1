#include "cli/UdevRule.h"

namespace q905::cli {
namespace {

// sysfs writes idVendor and idProduct as four lower-case hex digits and
// bInterfaceNumber as two, and udev compares them as text.
QString Hex(uint value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')); }

const char* const kInstallLines =
    "# Install as /etc/udev/rules.d/70-q905.rules, then load it:\n"
    "#   sudo udevadm control --reload\n"
    "#   sudo udevadm trigger\n";

}  // namespace

QString UdevRuleText(uint16_t vendorId, uint16_t productId, int interfaceNumber) {
  const QString vendor = Hex(vendorId, 4);
  const QString product = Hex(productId, 4);
  // The 70- prefix sorts before 73-seat-late.rules, which turns the
  // uaccess tag into an ACL for the user at the seat.
  if (interfaceNumber < 0 || interfaceNumber > 0xFF)
    return QStringLiteral(
               "# Q905 keyboard, USB id %1:%2: the logged-in user may open its hidraw nodes.\n"
               "# Any device with this id pair gets the same access, on every USB interface,\n"
               "# the ones that carry its keystrokes included. To limit it to the keyboard's\n"
               "# own interface, find its number with \"q905ctl probe\", set Interface=N in\n"
               "# the [Device] section of config_Q905.ini and print the rule again.\n"
               "%3"
               "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", TAG+=\"uaccess\"\n")
        .arg(vendor, product, QLatin1String(kInstallLines));
  // udev matches all ATTRS of one line against one device: the ids belong
  // to the USB device, the interface number to its interface, so the ids
  // jump to the line that checks the interface.
  return QStringLiteral(
             "# Q905 keyboard, USB id %1:%2, interface %3: the logged-in user may open the\n"
             "# hidraw node of the keyboard's own interface only; the device's other\n"
             "# interfaces, which carry its keystrokes, stay closed.\n"
             "%4"
             "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", GOTO=\"q905_keyboard\"\n"
             "GOTO=\"q905_end\"\n"
             "LABEL=\"q905_keyboard\"\n"
             "ATTRS{bInterfaceNumber}==\"%5\", TAG+=\"uaccess\"\n"
             "LABEL=\"q905_end\"\n")
      .arg(vendor, product, QString::number(interfaceNumber), QLatin1String(kInstallLines),
           Hex(uint(interfaceNumber), 2));
}

}  // namespace q905::cli
