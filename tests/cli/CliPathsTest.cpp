// Paths as q905ctl gets them: a name the file-name encoding cannot carry is
// refused rather than turned into another name, and an import says whether
// its file is missing, unreadable or no profile.

#include "CtlFixture.h"
#include "support/Decoys.h"

#include <QDir>
#include <QFile>

#include <string>

namespace q905::cli {
namespace {

class Q905ctlPaths : public Q905ctl {
 protected:
  // q905ctl through the shell, so arguments and the environment may hold
  // bytes a QString cannot: \377 below is the byte 0xFF, never UTF-8.
  CtlRun Shell(const QString& script) {
    QProcess process;
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("CTL"), QStringLiteral(Q905CTL_PATH));
    environment.insert(QStringLiteral("DIR"), dir_.path());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    return Finish(process);
  }
  // Anything below the test's folder whose name was made from U+FFFD.
  QStringList Replaced() const {
    QStringList found;
    const QByteArray replacement = QStringLiteral("\uFFFD").toUtf8();
    for (const QString& name : QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
      if (QFile::encodeName(name).contains(replacement)) found << name;
    return found;
  }
};

TEST_F(Q905ctlPaths, NamesThatAreNotValidInTheEncodingAreRefused) {
  const struct {
    const char* name;
    const char* script;
  } cases[] = {
      {"config folder", R"sh("$CTL" --emulate --config "$DIR/$(printf 'cfg\377')" status)sh"},
      {"state file", R"sh("$CTL" --emulate="$DIR/$(printf 'st\377')" --config "$DIR/config" status)sh"},
      {"import file", R"sh("$CTL" --emulate --config "$DIR/config" profile import 2 "$DIR/$(printf 'p\377.Q905')")sh"},
      {"XDG_CONFIG_HOME", R"sh(XDG_CONFIG_HOME="$DIR/$(printf 'x\377')" "$CTL" --emulate status)sh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CtlRun run = Shell(QString::fromLatin1(c.script));
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("is not valid in the file names' encoding")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("%FF")) << run.err.toStdString();
    EXPECT_EQ(Replaced(), QStringList());
  }
}

TEST_F(Q905ctlPaths, AnImportSaysWhetherItsFileIsMissingUnreadableOrNoProfile) {
  ASSERT_TRUE(test::MakeDecoy(test::Decoy::Fifo, Path("fifo.Q905")));
  ASSERT_TRUE(QDir().mkdir(Path("folder.Q905")));
  {
    QFile file(Path("small.Q905"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a profile");
  }
  const struct {
    const char* file;
    QString said;
  } cases[] = {
      {"missing.Q905", Path("missing.Q905") + " does not exist"},
      {"fifo.Q905", Path("fifo.Q905") + " cannot be read: a FIFO, not a regular file"},
      {"folder.Q905", Path("folder.Q905") + " cannot be read: a folder, not a regular file"},
      {"small.Q905", Path("small.Q905") + " is not a valid Q905 profile file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const CtlRun run = Ctl({"profile", "import", "2", Path(c.file)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "q905ctl: " + c.said + "\n");
  }
}

}  // namespace
}  // namespace q905::cli
