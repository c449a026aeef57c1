/*
 * Reads process ids, start times and executable links from a proc folder whose root the caller
 * names. ProcFolder keeps that folder open: Open lists all processes and, on a real procfs, tries
 * to learn the constant between a process id and its directory position. List then seeks straight
 * to a range of ids with that constant, or without it lists everything and filters. List finds
 * nothing until Open has succeeded.
 */
#include "platform/ProcFolder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace q905 {
namespace {

// The digit loops stop once an id reaches this limit, so it stays below 1000000000 and fits pid_t.
// The unread rest then makes the parser reject the number: 1234567890 stops at 123456789 with the
// 0 left over.
constexpr pid_t kIdLimit = 100000000;

// The id an entry's name spells, or 0 for other names.
pid_t IdOf(const char* name) {
  pid_t id = 0;
  const char* c = name;
  if (*c == 0) return 0;
  for (; *c >= '0' && *c <= '9' && id < kIdLimit; ++c) id = id * 10 + (*c - '0');
  return *c == 0 ? id : 0;
}

// Up to size - 1 bytes of a small file, zero-terminated; the length read or -1.
ssize_t ReadSmallFile(const std::string& path, char* buffer, size_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const ssize_t got = ::read(fd, buffer, size - 1);
  ::close(fd);
  // A failed read leaves an empty string. After a failed open the buffer is untouched, so callers
  // must check the result first.
  buffer[got > 0 ? got : 0] = 0;
  return got;
}

std::string PidPath(const std::string& procRoot, pid_t pid, const char* name) {
  return procRoot + '/' + std::to_string(pid) + '/' + name;
}

}  // namespace

std::vector<pid_t> ListProcessIds(const std::string& procRoot) {
  ProcFolder folder;
  std::vector<pid_t> ids;
  for (const ProcEntry& entry : folder.Open(procRoot)) ids.push_back(entry.pid);
  return ids;
}

std::optional<pid_t> ReadLastProcessId(const std::string& procRoot) {
  std::array<char, 128> text;
  if (ReadSmallFile(procRoot + "/loadavg", text.data(), text.size()) <= 0) return std::nullopt;
  // "0.52 0.58 0.59 1/467 12345"
  const char* c = text.data();
  for (int field = 0; field < 4; ++field) {
    c = std::strchr(c, ' ');
    if (!c) return std::nullopt;
    ++c;
  }
  pid_t id = 0;
  const char* digits = c;
  for (; *c >= '0' && *c <= '9' && id < kIdLimit; ++c) id = id * 10 + (*c - '0');
  if (c == digits || (*c != '\n' && *c != 0)) return std::nullopt;
  return id;
}

std::optional<uint64_t> ReadStartTicks(const std::string& procRoot, pid_t pid) {
  std::array<char, 1024> text;
  if (ReadSmallFile(PidPath(procRoot, pid, "stat"), text.data(), text.size()) <= 0) return std::nullopt;
  // "PID (NAME) STATE ..." where the name may hold anything: the fields follow
  // the last ')'. The start time is the 22nd field, the 20th after it.
  const char* c = std::strrchr(text.data(), ')');
  if (!c) return std::nullopt;
  // The first space found stands before field 3, the state, so the 20th stands before field 22.
  for (int field = 0; field < 20; ++field) {
    c = std::strchr(c + 1, ' ');
    if (!c) return std::nullopt;
  }
  uint64_t ticks = 0;
  const char* digits = ++c;
  // Below 2^60 one more digit still fits: ten times that plus 9 is under 2^64.
  for (; *c >= '0' && *c <= '9' && ticks < (uint64_t{1} << 60); ++c) ticks = ticks * 10 + uint64_t(*c - '0');
  if (c == digits) return std::nullopt;
  return ticks;
}

// Time since boot, suspend included, in the same clock ticks as ReadStartTicks. At 100 ticks a
// second, 12.345 s gives 1200 + 34 = 1234.
uint64_t BootTicks() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const long hz = sysconf(_SC_CLK_TCK);
  const uint64_t perSecond = hz > 0 ? uint64_t(hz) : 100;
  return uint64_t(now.tv_sec) * perSecond + uint64_t(now.tv_nsec) * perSecond / 1000000000u;
}

std::string ReadExecutableLink(const std::string& procRoot, pid_t pid) {
  std::array<char, 4096> target;
  const ssize_t got = ::readlink(PidPath(procRoot, pid, "exe").c_str(), target.data(), target.size());
  // readlink cuts a long target without an error, so a full buffer counts as failure.
  if (got <= 0 || size_t(got) >= target.size()) return {};
  return std::string(target.data(), size_t(got));
}

std::vector<ProcEntry> ProcFolder::Open(const std::string& procRoot) {
  Close();
  fd_ = ::open(procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return {};
  struct statfs facts {};
  // On other file systems d_off need not follow the id, so no offset is learned there and List
  // filters full listings.
  const bool kernelFolder = ::fstatfs(fd_, &facts) == 0 && facts.f_type == PROC_SUPER_MAGIC;
  return ListAll(kernelFolder);
}

void ProcFolder::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  idOffset_.reset();
}

std::vector<ProcEntry> ProcFolder::ListAll(bool learnOffset) {
  std::vector<ProcEntry> ids;
  if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return ids;
  // Each entry gives the position of the one after it: for two ids in a row
  // that position less the second id is the offset, the same for every pair.
  std::optional<off_t> offset;
  bool consistent = learnOffset;
  int pairs = 0;
  pid_t previous = 0;
  off_t previousNext = 0;
  alignas(dirent64) std::array<char, 32768> buffer;
  for (;;) {
    const ssize_t got = ::getdents64(fd_, buffer.data(), buffer.size());
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += entry->d_reclen;
      const pid_t id = IdOf(entry->d_name);
      if (id > 0) {
        ids.push_back(ProcEntry{id, ino_t(entry->d_ino)});
        // If id 10 gives 270 as the next position and id 14 follows, the offset is 256. One pair
        // that disagrees rules out seeking.
        if (previous > 0 && consistent) {
          const off_t pairOffset = previousNext - id;
          if (offset && *offset != pairOffset) consistent = false;
          offset = pairOffset;
          ++pairs;
        }
      }
      // This is 0 for a name that is no id, so only directly neighbouring ids form a pair.
      previous = id;
      previousNext = entry->d_off;
    }
  }
  // A single pair has nothing to contradict it, so at least two must agree.
  if (consistent && pairs >= 2 && *offset > 0) idOffset_ = offset;
  return ids;
}

std::vector<ProcEntry> ProcFolder::List(pid_t first, pid_t last) {
  std::vector<ProcEntry> ids;
  if (fd_ < 0 || first > last) return ids;
  if (!idOffset_) {
    for (const ProcEntry& entry : ListAll(false))
      if (entry.pid >= first && entry.pid <= last) ids.push_back(entry);
    std::sort(ids.begin(), ids.end(), [](const ProcEntry& a, const ProcEntry& b) { return a.pid < b.pid; });
    return ids;
  }
  // With offset 256, a first of 1000 seeks to 1256, and the listing resumes at id 1000 or the next
  // one alive.
  if (::lseek(fd_, off_t(first) + *idOffset_, SEEK_SET) < 0) return ids;
  // Room for every id of the range and one more, so that a small range is
  // one read; the kernel fills what it is given.
  constexpr size_t kEntrySize = 32;
  // Ids 1000 to 1009 ask for 11 entries, 352 bytes; a range that needs more than 8192 bytes may
  // take several reads.
  const size_t wanted = (size_t(last - first) + 2) * kEntrySize;
  std::vector<char> buffer(std::clamp<size_t>(wanted, 256, 8192));
  for (;;) {
    const ssize_t got = ::getdents64(fd_, buffer.data(), buffer.size());
    if (got <= 0) return ids;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += entry->d_reclen;
      const pid_t id = IdOf(entry->d_name);
      // Ids ascend here, so the first one past the range ends the listing.
      if (id > last) return ids;
      if (id >= first) ids.push_back(ProcEntry{id, ino_t(entry->d_ino)});
    }
  }
}

}  // namespace q905
