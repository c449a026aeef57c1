#include "sys/AtomicFile.h"

#include "support/Decoys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace q905 {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool WriteRaw(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

constexpr uid_t Nobody = 65534;

TEST(MayFollowLink, TheKernelsRuleForSharedStickyFolders) {
  constexpr uid_t Self = 1000, Other = 1001, Root = 0;
  struct Case {
    uid_t linkOwner;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t self;
    bool follow;
  };
  const Case cases[] = {
      {Other, Root, 01777, Self, false},  // another user's link in /tmp
      {Self, Root, 01777, Self, true},    // the user's own link
      {Root, Root, 01777, Self, true},    // the folder owner's link
      {Other, Other, 01777, Self, true},  // a shared folder of the link's owner
      {Other, Root, 01777, Root, false},  // root too is protected
      {Other, Root, 0777, Self, true},    // world-writable but not sticky
      {Other, Root, 01775, Self, true},   // sticky but not world-writable
      {Other, Root, 01770, Self, true},  {Other, Root, 0755, Self, true},
      {Other, Self, 01777, Self, false},  // the follower owning the folder does not count
  };
  for (const Case& c : cases)
    EXPECT_EQ(MayFollowLink(c.linkOwner, c.folderOwner, c.folderMode, c.self), c.follow)
        << c.linkOwner << " " << c.folderOwner << " " << std::oct << c.folderMode << " " << std::dec << c.self;
}

// Writes through a link named "link" in a folder set up per case, aimed at
// a victim file outside that folder.
TEST(WriteFileAtomically, LinksAreFollowedOnlyWhereTheRuleAllows) {
  struct Case {
    const char* name;
    mode_t folderMode;
    bool foreignFolder;  // the folder belongs to another user
    bool foreignLink;    // the link belongs to another user
    bool follow;
  };
  const Case cases[] = {
      {"own link in a shared sticky folder", 01777, false, false, true},
      {"foreign link in a shared sticky folder", 01777, false, true, false},
      {"foreign link in a sticky folder of its owner", 01777, true, true, true},
      {"foreign link in a world-writable folder without sticky bit", 0777, false, true, true},
      {"foreign link in a private folder", 0755, false, true, true},
  };
  const bool root = ::geteuid() == 0;
  for (const Case& c : cases) {
    if ((c.foreignFolder || c.foreignLink) && !root) continue;  // only root can hand files to others
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString shared = dir.filePath("shared");
    const QString victim = dir.filePath("victim");
    const QString link = shared + "/link";
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_TRUE(WriteRaw(victim, "precious"));
    ASSERT_TRUE(QFile::link(victim, link));
    const QByteArray linkName = QFile::encodeName(link);
    if (c.foreignLink) {
      ASSERT_EQ(::lchown(linkName.constData(), Nobody, Nobody), 0);
    }
    if (c.foreignFolder) {
      ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.folderMode), 0);

    QString error;
    EXPECT_EQ(WriteFileAtomically(link, "new", &error), c.follow) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(victim), c.follow ? "new" : "precious");
    // A refusal names the link.
    EXPECT_EQ(error.contains(link), !c.follow) << error.toStdString();
    // No temporary file stays behind either way.
    EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"link"});
  }
}

// Another user's link "planted" to victim, in the folder shared made
// world-writable and sticky (needs root, for the link's owner).
void PlantInSharedFolder(const QString& shared, const QString& victim) {
  ASSERT_TRUE(QDir().mkdir(shared));
  ASSERT_TRUE(QFile::link(victim, shared + "/planted"));
  ASSERT_EQ(::lchown(QFile::encodeName(shared + "/planted").constData(), Nobody, Nobody), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
}

TEST(WriteFileAtomically, EveryLinkOfAChainIsChecked) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
  QTemporaryDir dir;
  const QString shared = dir.filePath("shared");
  const QString victim = dir.filePath("victim");
  ASSERT_TRUE(WriteRaw(victim, "precious"));
  ASSERT_NO_FATAL_FAILURE(PlantInSharedFolder(shared, victim));
  // The user's own link leads into the planted one (relative, as links often are).
  const QString own = dir.filePath("own");
  ASSERT_TRUE(QFile::link("shared/planted", own));
  QString error;
  EXPECT_FALSE(WriteFileAtomically(own, "new", &error));
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_TRUE(error.contains("planted")) << error.toStdString();
}

// The rule holds for a link anywhere in the path, not only the last part:
// another user's link to a folder in a shared folder is not followed.
TEST(WriteFileAtomically, LinksToFoldersOnTheWayAreCheckedToo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
  QTemporaryDir dir;
  const QString shared = dir.filePath("shared");
  const QString victim = dir.filePath("victim");
  ASSERT_TRUE(QDir().mkdir(victim));
  ASSERT_NO_FATAL_FAILURE(PlantInSharedFolder(shared, victim));
  // Directly, and through a link of the user's own that leads into it.
  ASSERT_TRUE(QFile::link("shared/planted/deeper", dir.filePath("own")));
  ASSERT_TRUE(QDir().mkdir(victim + "/deeper"));
  for (const QString& path :
       {shared + "/planted/file", shared + "/./planted/../planted/file", dir.filePath("own/file")}) {
    SCOPED_TRACE(path.toStdString());
    QString error;
    EXPECT_FALSE(WriteFileAtomically(path, "new", &error));
    EXPECT_TRUE(error.contains("planted: a link of another user in a shared folder")) << error.toStdString();
  }
  EXPECT_EQ(QDir(victim).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"deeper"});
  EXPECT_TRUE(QDir(victim + "/deeper").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  // The user's own links to folders are followed as before.
  ASSERT_TRUE(QFile::link(victim, dir.filePath("mine")));
  EXPECT_TRUE(WriteFileAtomically(dir.filePath("mine/file"), "new"));
  EXPECT_EQ(ReadAll(victim + "/file"), "new");
}

TEST(WriteFileAtomically, NeverCreatesFolders) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing");
  QString error;
  EXPECT_FALSE(WriteFileAtomically(missing + "/sub/file", "x", &error));
  EXPECT_FALSE(error.isEmpty());
  // A link into a missing folder does not create it either.
  ASSERT_TRUE(QFile::link(missing + "/file", dir.filePath("dangling")));
  EXPECT_FALSE(WriteFileAtomically(dir.filePath("dangling"), "x"));
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_FALSE(WriteFileAtomically(dir.path() + "/", "x"));
  EXPECT_FALSE(WriteFileAtomically(QString(), "x"));
  // A dangling link into an existing folder makes its target.
  ASSERT_TRUE(QFile::link(dir.filePath("made"), dir.filePath("ahead")));
  EXPECT_TRUE(WriteFileAtomically(dir.filePath("ahead"), "x"));
  EXPECT_EQ(ReadAll(dir.filePath("made")), "x");
}

TEST(WriteFileAtomically, PrivateFilesAreMade0600AndReplacedFilesKeepTheirMode) {
  QTemporaryDir dir;
  const auto mode = [](const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 07777u;
  };
  const mode_t before = ::umask(022);
  ASSERT_TRUE(WritePrivateFileAtomically(dir.filePath("private"), "typed"));
  EXPECT_EQ(mode(dir.filePath("private")), 0600u);
  ASSERT_TRUE(WriteFileAtomically(dir.filePath("usual"), "x"));
  EXPECT_EQ(mode(dir.filePath("usual")), 0644u);
  ASSERT_TRUE(WritePrivateFileAtomically(dir.filePath("usual"), "y"));
  EXPECT_EQ(mode(dir.filePath("usual")), 0644u);
  ::umask(before);
}

// A node, FIFO, socket or folder at the path, or at the end of its link, is
// never replaced by a file: the write fails naming the file and the kind.
TEST(WriteFileAtomically, ReplacesOnlyRegularFiles) {
  using test::Decoy;
  for (const Decoy kind : {Decoy::CharacterDevice, Decoy::Fifo, Decoy::Socket, Decoy::Folder}) {
    for (const bool throughLink : {false, true}) {
      SCOPED_TRACE(std::string(test::DecoyName(kind)) + (throughLink ? " through a link" : ""));
      QTemporaryDir dir;
      const QString decoy = dir.filePath("decoy");
      if (!test::MakeDecoy(kind, decoy)) {
        ASSERT_NE(::geteuid(), 0u);
        continue;  // device nodes need root
      }
      const QString path = throughLink ? dir.filePath("link") : decoy;
      if (throughLink) ASSERT_TRUE(QFile::link("decoy", path));
      QString error;
      EXPECT_FALSE(WriteFileAtomically(path, "new", &error));
      EXPECT_EQ(test::TypeAt(decoy), test::DecoyType(kind));
      if (throughLink) {
        EXPECT_EQ(test::TypeAt(path), mode_t(S_IFLNK));
      }
      EXPECT_TRUE(error.startsWith("cannot write " + path + ": ")) << error.toStdString();
      EXPECT_TRUE(error.contains(test::DecoyName(kind))) << error.toStdString();
      EXPECT_TRUE(error.endsWith("not a regular file")) << error.toStdString();
      EXPECT_EQ(WriteFailure(path), error);
      EXPECT_EQ(
          QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
          throughLink ? 2 : 1);
    }
  }
}

// A write killed part way leaves no temporary file behind: it writes into
// an unnamed file, named only once complete.
TEST(WriteFileAtomically, AKilledWriteLeavesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big");
  ASSERT_TRUE(WriteRaw(path, "old"));
  const QByteArray folder = QFile::encodeName(dir.path());
  bool caught = false;
  for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      WriteFileAtomically(path, QByteArray(64 << 20, 'x'));
      ::_exit(0);
    }
    // Kill it as soon as it has a file of the folder open.
    const QByteArray fds = "/proc/" + QByteArray::number(child) + "/fd";
    while (!caught) {
      int status = 0;
      if (::waitpid(child, &status, WNOHANG) == child) break;
      for (int fd = 3; fd < 64; ++fd) {
        char target[4096];
        const ssize_t n = ::readlink((fds + '/' + QByteArray::number(fd)).constData(), target, sizeof target);
        if (n > 0 && QByteArray(target, n).startsWith(folder + '/')) caught = true;
      }
    }
    if (caught) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
  }
  if (!caught) GTEST_SKIP() << "every write ended before it was seen";
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"big"});
  EXPECT_EQ(ReadAll(path), "old");
}

TEST(WriteFailure, TheLatestFailureOfEachPath) {
  QTemporaryDir dir;
  const QString file = dir.filePath("file");
  EXPECT_EQ(WriteFailure(file), "cannot write " + file);
  ASSERT_TRUE(QDir().mkdir(file));
  EXPECT_FALSE(WriteFileAtomically(file, "x"));
  EXPECT_TRUE(WriteFailure(file).endsWith("a folder, not a regular file"));
  ASSERT_TRUE(QDir().rmdir(file));
  EXPECT_TRUE(WriteFileAtomically(file, "x"));
  EXPECT_EQ(WriteFailure(file), "cannot write " + file);
}

// Sets a file's (or a link's own) modification time to seconds ago.
bool Age(const QString& path, qint64 seconds) {
  const timespec then{::time(nullptr) - seconds, 0};
  const timespec times[2] = {then, then};
  return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

TEST(RemoveStaleTemporaries, OnlyOldLeftoversOfTheWritesPattern) {
  QTemporaryDir dir;
  const auto at = [&](const QString& name) { return dir.filePath(name); };
  // Leftovers made the way a write makes them.
  const auto leftover = [&](const char* target) {
    QByteArray name = QFile::encodeName(at(QStringLiteral(".%1.XXXXXX").arg(target)));
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) ::close(fd);
    return QFile::decodeName(name);
  };
  const QString old1 = leftover("Default1.Q905");
  const QString old2 = leftover("config_Q905.ini");
  const QString fresh = leftover("macro.vek");
  ASSERT_TRUE(Age(old1, 3600));
  ASSERT_TRUE(Age(old2, 61));
  ASSERT_TRUE(Age(fresh, 30));

  // Everything else stays however old it is.
  const QStringList keep = {"Default1.Q905", ".Default1.Q905.ab3xy", ".Default1.Q905.ab-3xy", "Default1.Q905.Ab3xYz",
                            "..Ab3xYz",      ".macro.vek.Ab3xYz7"};
  for (const QString& name : keep) {
    ASSERT_TRUE(WriteRaw(at(name), "mine"));
    ASSERT_TRUE(Age(at(name), 3600));
  }
  ASSERT_TRUE(QDir().mkdir(at(".folder.Ab3xYz")));
  ASSERT_TRUE(Age(at(".folder.Ab3xYz"), 3600));
  ASSERT_TRUE(QFile::link(at("Default1.Q905"), at(".link.Ab3xYz")));
  ASSERT_TRUE(Age(at(".link.Ab3xYz"), 3600));

  EXPECT_EQ(RemoveStaleTemporaries(dir.path(), 60), 2);
  EXPECT_FALSE(QFileInfo::exists(old1));
  EXPECT_FALSE(QFileInfo::exists(old2));
  EXPECT_TRUE(QFileInfo::exists(fresh));
  for (const QString& name : keep) EXPECT_EQ(ReadAll(at(name)), "mine") << name.toStdString();
  EXPECT_TRUE(QFileInfo(at(".folder.Ab3xYz")).isDir());
  EXPECT_TRUE(QFileInfo(at(".link.Ab3xYz")).isSymLink());

  EXPECT_EQ(RemoveStaleTemporaries(dir.filePath("missing"), 60), -1);
}

}  // namespace
}  // namespace q905
