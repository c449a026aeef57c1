// The repository builds and tests from a clone with nothing beside it: no
// tracked file reads a path outside it.
#include "repo/PathEscapes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace q905::test {
namespace {

// "{up}" stands for the two dots, so this file does not trip its own check.
QString Line(const char* text) {
  // Each {up} in the text is replaced, not just the first, so a row with "/{up}/{up}" yields a
  // climb of two steps.
  return QString::fromLatin1(text).replace(QStringLiteral("{up}"), QStringLiteral(".") + QStringLiteral("."));
}

// The file matters as much as the line: FindPathEscape counts the slashes in it to learn how many
// folders the line may climb from its own folder.
struct Case {
  const char* file;
  const char* line;
  bool escapes;
};
// Anchors at the source root escape with a single step. Anchors at the file's own folder escape
// only when the steps outnumber the slashes in the path: scripts/dev has one slash, so one step
// ends at the root and passes, while two steps give 2 > 1 and escape. $rootdir must not be taken
// for $root, and the last row has no climb after its dirname.
constexpr Case kCases[] = {
    {"cmake/Q905.cmake", "DIR=\"${PROJECT_SOURCE_DIR}/{up}/shared/testdata\"", true},
    {"tests/x/CMakeLists.txt", "set(d ${CMAKE_SOURCE_DIR}/{up})", true},
    {"fuzz/build.sh", "images=\"$root/{up}/testdata/images\"", true},
    {"fuzz/build.sh", "cp \"${root}/{up}/x\" .", true},
    {"README.md", "copy from {up}/shared/testdata", true},
    {"tests/x/Test.cpp", "QStringLiteral(Q905_SOURCE_DIR \"/{up}/x\")", true},
    {"scripts/dev", "cd \"$(dirname \"$0\")/{up}\"", false},
    {"scripts/dev", "cd \"$(dirname \"$0\")/{up}/{up}\"", true},
    {"tests/skin/CMakeLists.txt", "include(${CMAKE_CURRENT_SOURCE_DIR}/{up}/common.cmake)", false},
    {"src/CMakeLists.txt", "include(${CMAKE_CURRENT_LIST_DIR}/{up}/{up}/x.cmake)", true},
    {"fuzz/build.sh", "inc=\"-I$root/src -I$rootdir/{up}\"", false},
    {"fuzz/build.sh", "root=$(dirname \"$here\")", false},
};

TEST(RepositoryPaths, EscapesAreFoundAndClimbsInsideAreNot) {
  for (const Case& c : kCases) {
    const QString line = Line(c.line);
    EXPECT_EQ(!FindPathEscape(QString::fromLatin1(c.file), line).isEmpty(), c.escapes)
        << c.file << ": " << line.toStdString();
  }
}

// The file list comes from git, so build output and other untracked files are not examined. Where
// no list can be had, the test is skipped, not failed.
TEST(RepositoryPaths, NoTrackedFileReadsOutsideTheRepository) {
  const QString root = QStringLiteral(Q905_SOURCE_DIR);
  const QString git = QStandardPaths::findExecutable(QStringLiteral("git"));
  if (git.isEmpty()) GTEST_SKIP() << "git is not installed";
  // In a linked work tree .git is a file and not a folder; exists() accepts both.
  if (!QFile::exists(root + QStringLiteral("/.git"))) GTEST_SKIP() << "the sources are not a git checkout";

  QProcess lsFiles;
  // git ls-files prints names relative to its working directory. Run from the root, they have the
  // form whose slashes FindPathEscape counts.
  lsFiles.setWorkingDirectory(root);
  // With -z each name ends in a zero byte and is printed unquoted, so blanks and non-ASCII letters
  // come through as they are.
  lsFiles.start(git, {QStringLiteral("ls-files"), QStringLiteral("-z")});
  // The first test also catches a git that did not start or ran past 30 seconds. The exit code
  // means something only after a normal exit, so it is asked last.
  if (!lsFiles.waitForFinished(30000) || lsFiles.exitStatus() != QProcess::NormalExit || lsFiles.exitCode() != 0)
    GTEST_SKIP() << "git ls-files failed: " << lsFiles.readAllStandardError().toStdString();
  const QList<QByteArray> files = lsFiles.readAllStandardOutput().split('\0');

  for (const QByteArray& name : files) {
    // The zero byte after the last name leaves one empty piece at the end of the split.
    if (name.isEmpty()) continue;
    QFile file(root + QLatin1Char('/') + QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly)) continue;  // deleted in the work tree, not yet committed
    const QByteArray bytes = file.readAll();
    // One zero byte anywhere marks the whole file as binary.
    if (bytes.contains('\0')) continue;  // pictures and descriptors
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      // Lines of a CRLF file keep their carriage return here. The pattern takes it as white space,
      // so a climb at the end of such a line is still found.
      const QString escape = FindPathEscape(QString::fromUtf8(name), lines[i]);
      EXPECT_TRUE(escape.isEmpty()) << name.toStdString() << ":" << i + 1 << ": " << escape.toStdString() << ": "
                                    << lines[i].trimmed().toStdString();
    }
  }
}

}  // namespace
}  // namespace q905::test
