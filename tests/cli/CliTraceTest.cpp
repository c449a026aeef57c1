// The debug trace: one line per HID transfer, as many as the keyboard saw.

#include "cli/CliCommands.h"
#include "cli/CliSession.h"
#include "emulator/EmulatedKeyboard.h"
#include "sys/SystemHelpers.h"
#include "sys/Trace.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace q905::cli {
namespace {

// Sends stderr to a file for the scope and gives back what was written.
class CapturedStderr {
 public:
  // Works on descriptor 2 itself, not just on the stream, so output that bypasses stdio is caught
  // too. The flush comes first so that text already buffered still goes to the old target. Closing
  // the file afterwards is harmless, because descriptor 2 keeps its own reference to it.
  explicit CapturedStderr(const QString& path) : path_(path) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "w");
    ::dup2(::fileno(file), 2);
    std::fclose(file);
  }
  // Flushes before switching back, so that buffered text lands in the file and not on the restored
  // stderr. A file that cannot be opened gives an empty string.
  QString Stop() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll());
  }

 private:
  QString path_;
  // A duplicate of the original stderr, held so that Stop can put it back.
  int saved_ = -1;
};

TEST(Trace, StatusWithDebugTracesEveryTransferTheKeyboardSaw) {
  QTemporaryDir dir;
  CliOptions options;
  options.emulate = true;
  options.debug = true;
  options.configDir = dir.path() + QStringLiteral("/config");
  options.command = {QStringLiteral("status")};

  // Has to start before the session does, since the arrival and claim lines checked below are
  // written while it starts.
  CapturedStderr captured(dir.path() + QStringLiteral("/stderr"));
  size_t transfers = 0;
  {
    // The session runs in this process so that the emulator's own log can be counted beside the
    // trace. Its scope ends before the capture stops, so lines written while it closes are caught
    // as well.
    CliSession session(options);
    QString error;
    ASSERT_TRUE(session.Start(error));
    QString output;
    QTextStream out(&output);
    EXPECT_EQ(RunCliCommand(session, options.command, out, error), ExitOk);
    ASSERT_TRUE(session.Emulator());
    // Read while the session, which gives access to the emulator, is still alive. A traced
    // transfer after this point would make the two counts differ.
    transfers = session.Emulator()->Log().size();
  }
  const QString trace = captured.Stop();
  EXPECT_FALSE(DebugOutput());  // the session puts the setting back

  int transferLines = 0;
  bool claimed = false;
  for (const QString& line : trace.split(QLatin1Char('\n'))) {
    if (line.contains(
            QRegularExpression(QStringLiteral("\\] (OUT|IN|GETF|SETF) id=0x[0-9a-f]{2} len=\\d+ (ok|fail):"))))
      ++transferLines;
    if (line.contains(QStringLiteral("claim: 1209:0001"))) claimed = true;
  }
  // Keeps the comparison below from passing with nothing on either side.
  EXPECT_GT(transfers, 10u);
  EXPECT_EQ(size_t(transferLines), transfers) << trace.left(2000).toStdString();
  EXPECT_TRUE(claimed);
  EXPECT_TRUE(trace.contains(QStringLiteral("arrival: 1209:0001")));
}

TEST(Trace, TheSwitchesChooseWhichCategoriesOfTheTraceAreWritten) {
  // With the multiline option the caret matches at each line start, so the whole trace can be
  // searched at once.
  const QRegularExpression transfer(QStringLiteral("^q905: \\[\\d+\\] (OUT|IN|GETF|SETF) id=0x[0-9a-f]{2} len=\\d+ "),
                                    QRegularExpression::MultilineOption);
  const QRegularExpression claim(QStringLiteral("^q905: \\[\\d+\\] claim: 1209:0001"),
                                 QRegularExpression::MultilineOption);
  // A null pointer leaves that variable unset, which differs from the case that sets Q905_DEBUG to
  // 0. Claims and transfers are expected separately because they belong to different logging
  // categories: turning off q905.hid removes the transfers and leaves the claim.
  const struct {
    const char* name;
    bool debugOption;
    const char* q905Debug;
    const char* loggingRules;
    bool claims, transfers;
  } cases[] = {
      {"no switch", false, nullptr, nullptr, false, false},
      {"--debug", true, nullptr, nullptr, true, true},
      {"Q905_DEBUG=1", false, "1", nullptr, true, true},
      {"Q905_DEBUG=0", false, "0", nullptr, false, false},
      {"the rules pick one category", false, nullptr, "q905.device.debug=true", true, false},
      {"the rules win over --debug", true, nullptr, "q905.hid.debug=false", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables are removed first, or settings in the shell that runs the tests would leak
    // into the cases that expect none.
    environment.remove(QStringLiteral("Q905_DEBUG"));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (c.q905Debug) environment.insert(QStringLiteral("Q905_DEBUG"), QString::fromLatin1(c.q905Debug));
    if (c.loggingRules) environment.insert(QStringLiteral("QT_LOGGING_RULES"), QString::fromLatin1(c.loggingRules));
    QStringList arguments = {QStringLiteral("--emulate"), QStringLiteral("--config"), dir.path() + "/config",
                             QStringLiteral("status")};
    // Put in front because global options have to precede the command.
    if (c.debugOption) arguments.prepend(QStringLiteral("--debug"));
    QProcess ctl;
    ctl.setProcessEnvironment(environment);
    ctl.start(QStringLiteral(Q905CTL_PATH), arguments);
    ASSERT_TRUE(ctl.waitForFinished(30000));
    EXPECT_EQ(ctl.exitCode(), 0);
    const QString trace = QString::fromLocal8Bit(ctl.readAllStandardError());
    EXPECT_EQ(trace.contains(claim), c.claims) << trace.left(2000).toStdString();
    EXPECT_EQ(trace.contains(transfer), c.transfers) << trace.left(2000).toStdString();
  }
}

TEST(Trace, LineShowsDirectionReportIdLengthAndTheFirstSixteenBytes) {
  uint8_t bytes[20];
  // Gives 0x40 to 0x53. The first byte doubles as the report id, so it appears both in the id
  // field and at the head of the dump.
  for (uint8_t i = 0; i < sizeof bytes; ++i) bytes[i] = uint8_t(0x40 + i);
  // The length stays 20 although only sixteen bytes are printed; 0x50 to 0x53 are dropped without
  // a mark.
  EXPECT_EQ(FormatTransferTrace(1234, TraceDirection::SetFeature, bytes, sizeof bytes, true),
            "[1234] SETF id=0x40 len=20 ok: 40 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f");
  // A transfer shorter than sixteen bytes is printed in full, with no padding.
  EXPECT_EQ(FormatTransferTrace(7, TraceDirection::Out, bytes, 2, false), "[7] OUT id=0x40 len=2 fail: 40 41");
}

}  // namespace
}  // namespace q905::cli
