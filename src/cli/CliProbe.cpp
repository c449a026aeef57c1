// q905ctl probe: every hidraw node as udev and sysfs show it, without
// opening any: ids, USB interface, name, top-level collections, whether it
// is the keyboard's (and why not), and whether this user may open it, with
// the fix when not. With --emulate, the emulated keyboard's node.

#include "cli/CliBringUp.h"

#include "cli/CliCommands.h"
#include "cli/CliCommandsDetail.h"
#include "cli/EmulatedDescriptor.h"
#include "emulator/EmulatedKeyboard.h"
#include "platform/HidrawController.h"
#include "platform/KeyboardNodes.h"
#include "sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <span>
#include <string>
#include <vector>

namespace q905::cli {
namespace {

QString Hex(uint value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')); }

QString BusName(int bus) {
  switch (bus) {
    case 3: return QStringLiteral("usb");
    case 5: return QStringLiteral("bluetooth");
    case 0x18: return QStringLiteral("i2c");
    default: return QStringLiteral("bus %1").arg(bus);
  }
}

QString ReportIds(const HidCollectionInfo& collection, HidReportType type) {
  QStringList ids;
  for (const HidReportInfo& report : collection.Reports(type))
    ids << (report.id == 0 ? QStringLiteral("unnumbered") : QString::number(report.id));
  return ids.isEmpty() ? QStringLiteral("none") : ids.join(QLatin1Char(' '));
}

void WriteCollections(const QByteArray& descriptor, QTextStream& out) {
  if (descriptor.isEmpty()) {
    out << "  report descriptor: none in sysfs\n";
    return;
  }
  std::string error;
  const auto* bytes = reinterpret_cast<const uint8_t*>(descriptor.constData());
  const std::optional<HidDescriptorInfo> info =
      ParseReportDescriptor(std::span<const uint8_t>(bytes, size_t(descriptor.size())), &error);
  if (!info) {
    out << "  report descriptor: " << descriptor.size() << " bytes, malformed (" << QString::fromStdString(error)
        << ")\n";
    return;
  }
  int number = 0;
  for (const HidCollectionInfo& collection : info->collections)
    out << "  collection " << ++number << ": usage page " << Hex(collection.usagePage, 4) << " usage "
        << Hex(collection.usage, 4) << ", input reports " << ReportIds(collection, HidReportType::Input)
        << ", output reports " << ReportIds(collection, HidReportType::Output) << ", feature reports "
        << ReportIds(collection, HidReportType::Feature) << "\n";
}

QString OwnerText(const QString& devnode) {
  struct stat info {};
  if (::stat(QFile::encodeName(devnode).constData(), &info) != 0) return QStringLiteral("not found");
  const passwd* owner = ::getpwuid(info.st_uid);
  const group* grp = ::getgrgid(info.st_gid);
  return QStringLiteral("%1 %2:%3")
      .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'))
      .arg(owner ? QString::fromLocal8Bit(owner->pw_name) : QString::number(info.st_uid))
      .arg(grp ? QString::fromLocal8Bit(grp->gr_name) : QString::number(info.st_gid));
}

// The group of the node when it is not root's, which a user may join instead.
QString NodeGroup(const QString& devnode) {
  struct stat info {};
  if (::stat(QFile::encodeName(devnode).constData(), &info) != 0 || info.st_gid == 0) return {};
  const group* grp = ::getgrgid(info.st_gid);
  return grp ? QString::fromLocal8Bit(grp->gr_name) : QString();
}

void WriteAccess(const HidrawNodeInfo& node, const NodeVerdict& verdict, const KeyboardUsbIds& ids, QTextStream& out) {
  if (::access(QFile::encodeName(node.devnode).constData(), R_OK | W_OK) == 0) {
    out << "  access: this user can open it\n";
    return;
  }
  out << "  access: this user cannot open it (" << OwnerText(node.devnode) << ")\n";
  if (!verdict.keyboard) return;
  // Only the keyboard's own node needs access.
  if (ids.interfaceNumber < 0 && node.interfaceNumber >= 0)
    out << "  fix: first set Interface=" << node.interfaceNumber << " in the [Device] section of " << ModelConfigFile()
        << ",\n       so the rule covers this interface only, then\n";
  out << "  fix: q905ctl udev-rule | sudo tee /etc/udev/rules.d/70-q905.rules\n"
         "       sudo udevadm control --reload && sudo udevadm trigger\n";
  const QString group = NodeGroup(node.devnode);
  if (!group.isEmpty())
    out << "       or join the group \"" << group << "\" (sudo adduser $USER " << group << ") and log in again\n";
  out << "       (see q905ctl(1))\n";
}

void WriteNode(const HidrawNodeInfo& node, bool emulated, const KeyboardUsbIds& ids, QTextStream& out) {
  out << node.devnode << ": " << BusName(node.bus) << " " << Hex(node.attributes.vendorId, 4) << ":"
      << Hex(node.attributes.productId, 4) << ", ";
  if (node.interfaceNumber >= 0)
    out << "USB interface " << node.interfaceNumber;
  else
    out << "no USB interface";
  out << ", \"" << node.productName << "\"";
  if (!node.physicalPath.isEmpty()) out << " (" << node.physicalPath << ")";
  out << "\n";
  WriteCollections(node.sysfsDescriptor, out);
  const NodeVerdict verdict = JudgeKeyboardNode(node, ids);
  if (verdict.keyboard) {
    out << "  the keyboard's: yes\n";
  } else {
    out << "  the keyboard's: no\n";
    for (const QString& why : verdict.why) out << "    " << why << "\n";
  }
  if (emulated)
    out << "  access: emulated, nothing to open\n";
  else
    WriteAccess(node, verdict, ids, out);
}

}  // namespace

std::optional<int> RunBringUpCommand(const CliOptions& options, QTextStream& out, QString& error) {
  const QString name = options.command.value(0);
  if (name == QLatin1String("probe")) return Probe(options, out, error);
  if (name == QLatin1String("record")) return Record(options, out, error);
  return std::nullopt;
}

int Probe(const CliOptions& options, QTextStream& out, QString& error) {
  if (options.command.size() != 1) return Usage(error, QStringLiteral("usage: probe"));
  if (!options.configDir.isEmpty()) SetConfigFolderOverride(QDir(options.configDir).absolutePath());
  const KeyboardUsbIds ids = ReadKeyboardUsbIds();
  out << "configured: ids " << Hex(ids.vendorId, 4) << ":" << Hex(ids.productId, 4) << ", interface "
      << (ids.interfaceNumber < 0 ? QStringLiteral("any") : QString::number(ids.interfaceNumber)) << "\n";

  if (options.emulate) {
    EmulatedKeyboard keyboard;
    if (!options.stateFile.isEmpty() && QFileInfo::exists(options.stateFile) && !keyboard.LoadState(options.stateFile))
      return Failed(error, QStringLiteral("%1 is not an emulator state file").arg(options.stateFile));
    if (!options.descriptorFile.isEmpty() && !LoadEmulatedDescriptor(keyboard, options.descriptorFile, error))
      return ExitFailed;
    HidrawNodeInfo node;
    node.devnode = QStringLiteral("emulated");
    node.bus = 3;
    node.attributes = keyboard.Identity().attributes;
    node.productName = keyboard.Identity().productName;
    const std::vector<uint8_t>& descriptor = keyboard.Identity().reportDescriptor;
    node.sysfsDescriptor = QByteArray(reinterpret_cast<const char*>(descriptor.data()), qsizetype(descriptor.size()));
    WriteNode(node, true, ids, out);
    return ExitOk;
  }
  const std::vector<HidrawNodeInfo> nodes = hidraw::ListNodes();
  if (nodes.empty()) {
    out << "no hidraw nodes\n";
    return ExitOk;
  }
  for (const HidrawNodeInfo& node : nodes) WriteNode(node, false, ids, out);
  return ExitOk;
}

}  // namespace q905::cli
