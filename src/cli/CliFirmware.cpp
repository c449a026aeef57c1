// q905ctl firmware check FILE, firmware update [--yes] FILE.

#include "cli/CliCommandsDetail.h"
#include "cli/CliCommands.h"
#include "cli/CommandTarget.h"
#include "text/Texts.h"
#include "update/FirmwareService.h"
#include "update/FirmwareVerdictText.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace q905::cli {
namespace {

// A bar with percent and bytes on a terminal, the status texts as lines otherwise.
class CliProgress : public FirmwareProgress {
 public:
  CliProgress(QTextStream& out, bool terminal) : out_(out), terminal_(terminal) {}

  // Has to come before the position calls: it sets the maximum that Draw divides by. Until then
  // maximum_ is 0 and no bar is drawn.
  void SetProgress(int minimum, int maximum, int position) override {
    maximum_ = maximum;
    Draw(position);
  }
  void SetProgressPosition(int position) override { Draw(position); }
  void CompleteProgress() override {
    // Draws the full bar whatever position came last. The newline after it leaves the bar's line,
    // which would otherwise be overwritten or continued by the next output.
    Draw(maximum_);
    if (terminal_) out_ << "\n";
    out_.flush();
  }
  void ShowStatus(TextId status) override {
    out_ << GetText(status) << "\n";
    // Flushed so that the line is seen when the status changes, not when the buffer fills.
    out_.flush();
  }

 private:
  void Draw(int position) {
    // The test of the maximum also keeps the division below from dividing by zero.
    if (!terminal_ || maximum_ <= 0) return;
    // The product is taken in 64 bits because position * 100 passes a 32-bit int from 21474837 on.
    // 30000 of 120000 bytes gives 25.
    DrawProgressBar(out_, static_cast<int>(int64_t(position) * 100 / maximum_), position, maximum_);
  }

  QTextStream& out_;
  bool terminal_;
  int maximum_ = 0;
};

// The verdict line goes to stdout for good and bad files alike; a rejected file adds its path and
// the reason as the error line.
int Check(CommandTarget& session, const QString& path, QTextStream& out, QString& error) {
  FirmwareImage image;
  const FirmwareFileVerdict verdict = session.Service().CheckFirmware(path, image);
  out << FirmwareVerdictLine(verdict) << "\n";
  if (verdict.accepted) return ExitOk;
  return Failed(error, QStringLiteral("%1: %2").arg(path, verdict.reason));
}

// The order is file, keyboard, question, transfer, and each failure returns before anything is
// sent. The image filled by CheckFirmware is the one handed to UpdateFirmware, so what was judged
// is what is sent.
int Update(CommandTarget& session, const QString& path, bool yes, QTextStream& out, QString& error) {
  const bool terminal = OnTerminal();
  KeyboardService& service = session.Service();
  KeyboardDevice& keyboard = session.Keyboard();
  FirmwareImage image;
  const FirmwareFileVerdict verdict = service.CheckFirmware(path, image);
  out << FirmwareVerdictLine(verdict) << "\n";
  if (!verdict.accepted) return Failed(error, QStringLiteral("%1: %2").arg(path, verdict.reason));
  // Tested before the question, so the user is not asked to confirm an update that cannot start.
  if (!keyboard.IsOpen()) return Failed(error, session.KeyboardProblem());
  if (!yes && !ConfirmUpdate(out, keyboard.Info().name, VersionText(static_cast<uint16_t>(verdict.version))))
    return Failed(error, QStringLiteral("not confirmed; nothing was sent"));
  CliProgress progress(out, terminal);
  return Outcome(service.UpdateFirmware(image, progress), error);
}

}  // namespace

void DrawProgressBar(QTextStream& out, int percent, int position, int maximum) {
  percent = std::clamp(percent, 0, 100);
  // Rounds down: 50 percent fills 20 cells, 99 percent 39, and only 100 fills all 40.
  const int filled = percent * 40 / 100;
  // The carriage return goes back to the line's start and no newline follows, so each call draws
  // over the last one. The percent is padded to three places to keep the text after it from
  // shifting.
  out << "\r[" << QString(filled, QLatin1Char('#')) << QString(40 - filled, QLatin1Char('-')) << "] "
      << QStringLiteral("%1").arg(percent, 3) << "%";
  if (maximum > 0) out << "  " << position << "/" << maximum << " bytes";
  out.flush();
}

bool ConfirmUpdate(QTextStream& out, const QString& keyboardName, const QString& fileVersion) {
  out << GetText(TextId::FirmwareConfirm) << " (" << keyboardName << ", FW: " << fileVersion << ") [y/N] ";
  out.flush();
  char answer[16] = {};
  // Only the first character counts. An empty line, any other letter, or the end of the input,
  // where fgets returns null, all mean no.
  return std::fgets(answer, sizeof answer, stdin) && (answer[0] == 'y' || answer[0] == 'Y');
}

bool OnTerminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

// Checks the words for both verbs and calls Check or Update only when there is a session.
int Firmware(CommandTarget* session, const QStringList& args, QTextStream& out, QString& error) {
  const QString usage = QStringLiteral("usage: firmware check FILE | firmware update [--yes] FILE");
  const QString verb = args.value(1);
  if (verb == QLatin1String("check") && args.size() == 3)
    return session ? Check(*session, args[2], out, error) : ExitOk;
  if (verb == QLatin1String("update")) {
    const bool yes = args.value(2) == QLatin1String("--yes");
    // "--yes" is recognised only directly after "update". "firmware update --yes" with no file has
    // three words where four are needed, so it gives the usage error.
    if (args.size() != (yes ? 4 : 3)) return Usage(error, usage);
    // Without a terminal nobody could answer the question. The test is part of checking the words,
    // so it also stops the command before a session exists.
    if (!yes && !OnTerminal())
      return Usage(error, QStringLiteral("firmware update needs --yes when not run on a terminal"));
    return session ? Update(*session, args.last(), yes, out, error) : ExitOk;
  }
  return Usage(error, usage);
}

}  // namespace q905::cli
