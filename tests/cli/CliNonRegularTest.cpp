// Every file q905ctl writes, with something that is not a regular file in
// its place (a device node, FIFO, socket or folder, or a link to one): the
// command fails with one line naming the file and why, and the thing stays.

#include "CtlFixture.h"
#include "macro/MacroStore.h"
#include "support/Decoys.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <string>
#include <unistd.h>

namespace q905::cli {
namespace {

using test::Decoy;

class Q905ctlNonRegular : public Q905ctl {
 protected:
  // q905ctl on a case folder of its own: state file, config folder and
  // XDG_CONFIG_HOME (for the autostart entry) all inside it.
  CtlRun Run(const QString& folder, const QString& state, const QStringList& arguments) {
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/xdg"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(Q905CTL_PATH),
                  QStringList{QStringLiteral("--emulate=") + state, QStringLiteral("--config"),
                              folder + QStringLiteral("/config")} +
                      arguments);
    return Finish(process);
  }
};

TEST_F(Q905ctlNonRegular, EveryWriterRefusesWhatIsNotARegularFile) {
  // A macro file to import and, once imported, a macro to export.
  MacroRecord macro = MakeDefaultMacroRecord();
  macro.SetName(QStringLiteral("Tap"));
  macro.image.eventCount = 1;
  macro.image.SetEvent(0, 0x0004);
  const QString macroFile = Path("tap.macro");
  {
    QFile file(macroFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SerializeMacroExport(macro));
  }

  struct Writer {
    const char* name;
    QString target;       // relative to the case folder
    QStringList command;  // FOLDER in it stands for the case folder
    bool storeMacro;      // the macro is imported first
  };
  const Writer writers[] = {
      {"profile export", "out.Q905", {"profile", "export", "1", "FOLDER/out.Q905"}, false},
      {"macro export", "out.macro", {"macro", "export", "Tap", "FOLDER/out.macro"}, true},
      {"profile file", "config/Default3.Q905", {"profile", "reset", "3"}, false},
      {"macro store", "config/macro.vek", {"macro", "import", macroFile}, false},
      {"keyboard settings", "config/config_Q905.ini", {"profile", "activate", "2"}, false},
      {"emulator state", "state", {"light", "set", "--brightness", "1"}, false},
      {"autostart entry", "xdg/autostart/q905.desktop", {"autostart", "on"}, false},
  };
  const Decoy kinds[] = {Decoy::CharacterDevice, Decoy::Fifo, Decoy::Socket, Decoy::Folder};
  int n = 0;
  for (const Writer& writer : writers) {
    for (const Decoy kind : kinds) {
      for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(std::string(writer.name) + " on a " + test::DecoyName(kind) +
                     (throughLink ? " through a link" : ""));
        // Short names: a socket's path has a small limit.
        const QString folder = Path(QString::number(n++));
        const QString state = folder + QStringLiteral("/state");
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/xdg/autostart")));
        if (writer.storeMacro) {
          ASSERT_EQ(Run(folder, state, {"macro", "import", macroFile}).status, 0);
        }
        ASSERT_EQ(Run(folder, state, {"status"}).status, 0);

        const QString target = folder + QLatin1Char('/') + writer.target;
        QFile::remove(target);
        const QString decoy = throughLink ? folder + QStringLiteral("/decoy") : target;
        if (!test::MakeDecoy(kind, decoy)) {
          ASSERT_NE(::geteuid(), 0u);
          continue;  // device nodes need root
        }
        if (throughLink) {
          ASSERT_TRUE(QFile::link(decoy, target));
        }

        QStringList command = writer.command;
        command.replaceInStrings(QStringLiteral("FOLDER"), folder);
        const CtlRun run = Run(folder, state, command);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        // The last line is the failure: a reader may have said before it
        // that it took the file as missing.
        const QString last = run.err.trimmed().section(QLatin1Char('\n'), -1);
        EXPECT_TRUE(last.contains(target)) << run.err.toStdString();
        EXPECT_TRUE(last.contains(QLatin1String(test::DecoyName(kind)))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("damaged"))) << run.err.toStdString();
        EXPECT_EQ(test::TypeAt(decoy), test::DecoyType(kind));
        if (throughLink) {
          EXPECT_EQ(test::TypeAt(target), mode_t(S_IFLNK));
        }
        // No temporary file left beside it.
        const QStringList hidden =
            QDir(QFileInfo(decoy).path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace q905::cli
