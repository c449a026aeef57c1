// q905ctl record [--seconds N] FILE: claims the keyboard as any command
// does, listens for N seconds, and writes its node in hid-recorder format:
// the header (name, bus and ids, report descriptor), an "E:" line for every
// input report of the run, and every transfer of the run, the program's own
// writes included, as a "#" line in the debug trace's format. hid-decode and
// hid-replay read the file; it holds nothing but what the keyboard declares
// and sends and what the program sent it.

#include "cli/CliBringUp.h"

#include "cli/CliCommands.h"
#include "cli/CliCommandsDetail.h"
#include "cli/CliSession.h"
#include "device/HidRecording.h"
#include "emulator/EmulatedKeyboard.h"
#include "platform/HidrawNode.h"
#include "sys/AtomicFile.h"
#include "sys/EventPump.h"
#include "sys/ExportPath.h"
#include "sys/Paths.h"
#include "sys/SystemHelpers.h"
#include "sys/Trace.h"

#include <QFileInfo>

namespace q905::cli {
namespace {

constexpr int kDefaultSeconds = 10;
constexpr int kMostSeconds = 3600;

// The transfers of the run as the file's lines, in the order they happened.
class TransferLog {
 public:
  TransferLog() {
    SetTransferObserver([this](uint32_t tick, TraceDirection direction, const uint8_t* bytes, size_t length, bool ok) {
      if (!started_) {
        start_ = tick;
        started_ = true;
      }
      lines_ += "# " + FormatTransferTrace(tick, direction, bytes, length, ok).toUtf8() + '\n';
      if (direction == TraceDirection::In && bytes && length > 0)
        lines_ += FormatHidRecordingEvent(uint64_t(tick - start_), bytes, length);
    });
  }
  ~TransferLog() { SetTransferObserver({}); }
  TransferLog(const TransferLog&) = delete;
  TransferLog& operator=(const TransferLog&) = delete;
  const QByteArray& Lines() const { return lines_; }

 private:
  QByteArray lines_;
  uint32_t start_ = 0;
  bool started_ = false;
};

// The claimed keyboard's node as the file's header, or none.
std::optional<HidRecordedDevice> KeyboardNode(CliSession& session) {
  for (const HidDeviceRef& device : session.Controller().Devices()) {
    if (!session.Keyboard().MatchHidDevice(*device)) continue;
    HidRecordedDevice recorded;
    recorded.bus = 3;
    recorded.vendorId = device->Attributes().vendorId;
    recorded.productId = device->Attributes().productId;
    recorded.name = device->ProductName();
    if (EmulatedKeyboard* emulator = session.Emulator()) {
      recorded.physicalPath = QStringLiteral("emulated");
      recorded.descriptor = emulator->Identity().reportDescriptor;
    } else if (auto* node = dynamic_cast<HidrawDevice*>(device.get())) {
      recorded.bus = uint32_t(node->Node().bus);
      recorded.physicalPath = node->Node().physicalPath;
      const QByteArray& bytes = node->Node().sysfsDescriptor;
      recorded.descriptor.assign(bytes.begin(), bytes.end());
    }
    return recorded;
  }
  return std::nullopt;
}

}  // namespace

int Record(const CliOptions& options, QTextStream& out, QString& error) {
  QStringList args = options.command.mid(1);
  int seconds = kDefaultSeconds;
  if (args.value(0) == QLatin1String("--seconds")) {
    const std::optional<int> number = ParseNumber(args.value(1), 1, kMostSeconds);
    if (!number)
      return Usage(error, QStringLiteral("--seconds must be 1 to %1, not \"%2\"").arg(kMostSeconds).arg(args.value(1)));
    seconds = *number;
    args = args.mid(2);
  }
  if (args.size() != 1) return Usage(error, QStringLiteral("usage: record [--seconds N] FILE"));
  const QString path = QFileInfo(args[0]).absoluteFilePath();

  // Listening starts before the session, so the claim's transfers are in.
  TransferLog log;
  CliSession session(options);
  if (!session.Start(error)) return ExitFailed;
  // Never over the program's own files.
  const ExportDestination destination = ResolveExportDestination(path, GetConfigPath());
  if (!destination.error.isEmpty())
    return session.Finish(Failed(error, QStringLiteral("cannot record: %1").arg(destination.error)), error);
  const std::optional<HidRecordedDevice> node = KeyboardNode(session);
  if (!node)
    return session.Finish(
        Failed(error, session.HasRefusedNodes() ? session.AccessProblem() : QStringLiteral("no keyboard found")),
        error);
  WaitWithMessages(uint32_t(seconds) * 1000);

  QByteArray text = "# " +
                    QStringLiteral("q905ctl %1 recording of the keyboard's node, %2 s")
                        .arg(GetFileVersionText())
                        .arg(seconds)
                        .toUtf8() +
                    '\n';
  text += "# hid-decode and hid-replay read it; \"# [ms] ...\" lines are the transfers of the run\n";
  text += FormatHidRecordingHeader(*node);
  text += log.Lines();
  QString why;
  if (!WriteFileAtomically(destination.path, text, &why)) return session.Finish(Failed(error, why), error);
  out << "recorded " << node->name << " to " << destination.path << "\n";
  return session.Finish(ExitOk, error);
}

}  // namespace q905::cli
