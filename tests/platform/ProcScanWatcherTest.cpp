// The /proc scan: which processes it reports, read from a /proc of our own
// making (pid folders with exe links and stat files, and a loadavg holding
// the kernel's last id), and the listing of a range on the real /proc.

#include "platform/ProcFolder.h"
#include "platform/ProcScanWatcher.h"
#include "sys/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace q905 {
namespace {

constexpr uint64_t kLongAgo = 5;
constexpr uint64_t kFarAhead = uint64_t{1} << 50;  // after any scan

class FakeProcTree {
 public:
  explicit FakeProcTree(const QString& root) : root_(root) {}
  void Add(int pid, const QString& exe, uint64_t startTicks = kLongAgo) {
    QDir().mkpath(Base(pid));
    Relink(pid, exe);
    Write(Base(pid) + "/stat", QByteArray::number(pid) + " (a b) c) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 " +
                                   QByteArray::number(qulonglong(startTicks)) + " 1000 100\n");
  }
  // The id given to another process: a new folder (made before the old one
  // goes, so it cannot get the old one's inode).
  void Replace(int pid, const QString& exe, uint64_t startTicks) {
    FakeProcTree other(root_ + "/next");
    QDir().mkpath(root_ + "/next");
    other.Add(pid, exe, startTicks);
    Remove(pid);
    QDir().rename(root_ + "/next/" + QString::number(pid), Base(pid));
    QDir().rmdir(root_ + "/next");
  }
  void Relink(int pid, const QString& exe) {
    QFile::remove(Base(pid) + "/exe");
    QFile::link(exe, Base(pid) + "/exe");
  }
  void Remove(int pid) { QDir(Base(pid)).removeRecursively(); }
  // The kernel's last id given out.
  void SetLast(int pid) { Write(root_ + "/loadavg", "0.10 0.20 0.30 1/300 " + QByteArray::number(pid) + "\n"); }

 private:
  QString Base(int pid) const { return root_ + "/" + QString::number(pid); }
  static void Write(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
  }
  QString root_;
};

TEST(ProcScanWatcher, ReportsWhatStartedBetweenTwoScans) {
  struct Step {
    std::function<void(FakeProcTree&)> change;
    std::vector<pid_t> reported;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // Each case starts with 40 and 100 running and 120 the last id given out.
  const std::vector<Case> cases = {
      {"a new process is found",
       {{[](FakeProcTree& t) { t.Add(121, "/bin/b"), t.Add(125, "/bin/c"), t.SetLast(125); }, {121, 125}},
        {[](FakeProcTree& t) { t.Add(126, "/bin/d"), t.SetLast(130); }, {126}}}},
      {"nothing created: the folder is not read",
       {{[](FakeProcTree& t) { t.Add(121, "/bin/b"); }, {}}, {[](FakeProcTree& t) { t.SetLast(121); }, {121}}}},
      {"an ended process is forgotten and its id found again when given out again",
       {{[](FakeProcTree& t) { t.Remove(100), t.SetLast(130); }, {}},
        {[](FakeProcTree& t) { t.Replace(100, "/bin/a", kFarAhead), t.SetLast(100); }, {100}}}},
      {"an id that ended and was given out again between two scans",
       {{[](FakeProcTree& t) {
           t.Replace(100, "/bin/e", kFarAhead);
           t.SetLast(100);  // wrapped past 40, which still runs
         },
         {100}}}},
      {"a new process that runs another program (exec) is reported again",
       {{[](FakeProcTree& t) { t.Add(121, "/bin/sh"), t.SetLast(121); }, {121}},
        {[](FakeProcTree& t) { t.Relink(121, "/usr/games/foo"); }, {121}},
        {[](FakeProcTree&) {}, {}}}},
      {"a process running before the start is not followed into exec",
       {{[](FakeProcTree& t) { t.Relink(100, "/usr/games/foo"); }, {}}}},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeProcTree tree(dir.path());
    tree.Add(40, "/bin/old");
    tree.Add(100, "/bin/a");
    tree.SetLast(120);
    VirtualClock clock;
    ScopedInstall<EventPump> pump{clock};
    ProcScanWatcher watcher(dir.path());
    std::vector<pid_t> reported;
    ASSERT_TRUE(watcher.Start([&reported](ProgramEvent, pid_t pid) { reported.push_back(pid); }));
    int step = 0;
    for (const Step& s : c.steps) {
      reported.clear();
      s.change(tree);
      clock.Advance(1000);
      std::sort(reported.begin(), reported.end());
      EXPECT_EQ(reported, s.reported) << c.what << ", step " << step++;
    }
  }
}

TEST(ProcScanWatcher, ComparesTheWholeFolderWithoutTheLastId) {
  QTemporaryDir dir;
  FakeProcTree tree(dir.path());
  tree.Add(100, "/bin/a");
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  ProcScanWatcher watcher(dir.path());
  std::vector<pid_t> reported;
  ASSERT_TRUE(watcher.Start([&reported](ProgramEvent, pid_t pid) { reported.push_back(pid); }));
  tree.Add(50, "/bin/b");
  tree.Remove(100);
  clock.Advance(1000);
  EXPECT_EQ(reported, (std::vector<pid_t>{50}));
  tree.Add(100, "/bin/a");
  clock.Advance(1000);
  EXPECT_EQ(reported, (std::vector<pid_t>{50, 100}));
}

TEST(ProcScanWatcher, FollowsAProcessIntoExecForItsFirstScansOnly) {
  QTemporaryDir dir;
  FakeProcTree tree(dir.path());
  tree.SetLast(10);
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  ProcScanWatcher watcher(dir.path());
  int reports = 0;
  ASSERT_TRUE(watcher.Start([&reports](ProgramEvent, pid_t) { ++reports; }));
  tree.Add(11, "/bin/sh");
  tree.SetLast(11);
  clock.Advance(1000);
  EXPECT_EQ(reports, 1);
  clock.Advance(1000 * (ProcScanWatcher::kYoungScans - 1));
  tree.Relink(11, "/usr/games/foo");
  clock.Advance(1000);
  EXPECT_EQ(reports, 2);  // each program it runs starts the time anew
  clock.Advance(1000 * ProcScanWatcher::kYoungScans);
  tree.Relink(11, "/usr/games/bar");
  clock.Advance(1000);
  EXPECT_EQ(reports, 2);
}

// On the kernel's folder: a child started is reported at the next scan, and
// again once it has replaced itself with another program.
TEST(ProcScanWatcher, FindsAChildOnTheKernelsFolderAndFollowsItsExec) {
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  ProcScanWatcher watcher;
  std::vector<pid_t> reported;
  ASSERT_TRUE(watcher.Start([&reported](ProgramEvent, pid_t pid) { reported.push_back(pid); }));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    char go = 0;
    close(ready[1]);
    if (read(ready[0], &go, 1) == 1) execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(0);
  }
  ASSERT_GT(child, 0);
  close(ready[0]);
  clock.Advance(1000);
  EXPECT_EQ(std::count(reported.begin(), reported.end(), child), 1);
  const std::string before = ReadExecutableLink("/proc", child);
  ASSERT_EQ(write(ready[1], "x", 1), 1);
  close(ready[1]);
  for (int wait = 0; wait < 200 && ReadExecutableLink("/proc", child) == before; ++wait) usleep(10000);
  clock.Advance(1000);
  EXPECT_EQ(std::count(reported.begin(), reported.end(), child), 2);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// The kernel's folder lists from an id: a range holds its running processes
// and no others, a process started now included.
TEST(ProcFolder, ListsARangeOfTheKernelsFolder) {
  const pid_t child = fork();
  if (child == 0) {
    pause();
    _exit(0);
  }
  ASSERT_GT(child, 0);
  ProcFolder folder;
  ASSERT_FALSE(folder.Open("/proc").empty());
  EXPECT_TRUE(folder.ListsFromAnId());
  const std::optional<pid_t> last = ReadLastProcessId("/proc");
  ASSERT_TRUE(last);
  EXPECT_GE(*last, 1);
  const pid_t first = std::max(1, child - 200);
  std::vector<pid_t> range;
  for (const ProcEntry& entry : folder.List(first, child + 200)) range.push_back(entry.pid);
  for (pid_t id : range) EXPECT_TRUE(id >= first && id <= child + 200) << id;
  // Processes may end or start meanwhile; these two run throughout.
  if (getpid() >= first && getpid() <= child + 200)
    EXPECT_TRUE(std::binary_search(range.begin(), range.end(), getpid()));
  EXPECT_TRUE(std::binary_search(range.begin(), range.end(), child));
  EXPECT_TRUE(std::is_sorted(range.begin(), range.end()));
  const std::vector<ProcEntry> one = folder.List(child, child);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].pid, child);
  EXPECT_EQ(folder.List(child, child)[0].inode, one[0].inode);  // the same while it runs
  const std::optional<uint64_t> start = ReadStartTicks("/proc", child);
  ASSERT_TRUE(start);
  EXPECT_LE(*start, BootTicks());
  EXPECT_EQ(ReadExecutableLink("/proc", getpid()), ReadExecutableLink("/proc", child));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(folder.List(child, child).empty());
}

}  // namespace
}  // namespace q905
