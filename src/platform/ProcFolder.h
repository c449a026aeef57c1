#pragma once
// Reading the process folder cheaply: the kernel's latest process id, and the
// ids of a range without listing the whole folder where the folder allows it.

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace q905 {

// The numeric entries of the folder (the process ids), in no fixed order.
std::vector<pid_t> ListProcessIds(const std::string& procRoot);

// The id the kernel gave out last (the fifth field of ROOT/loadavg); none
// when the file is missing or not of that form. It changes with every
// process or thread created, so an unchanged one means nothing started.
std::optional<pid_t> ReadLastProcessId(const std::string& procRoot);

// When the process started, in clock ticks since boot (ROOT/PID/stat); none
// when it cannot be read.
std::optional<uint64_t> ReadStartTicks(const std::string& procRoot, pid_t pid);

// Now, in the clock ticks of ReadStartTicks.
uint64_t BootTicks();

// The target of ROOT/PID/exe; empty when it cannot be read.
std::string ReadExecutableLink(const std::string& procRoot, pid_t pid);

// A process folder's entry: its id, and the number of the folder's inode,
// which the kernel keeps while the process runs and gives anew when the id
// goes to another process (or, rarely, when it had to drop its cache).
struct ProcEntry {
  pid_t pid = 0;
  ino_t inode = 0;
};

// The folder kept open between scans. The kernel's process folder lists its
// process ids in ascending order at positions that follow from the id, so a
// listing can start at an id; Open learns whether this folder does, and List
// falls back to the whole folder when not.
class ProcFolder {
 public:
  ProcFolder() = default;
  ~ProcFolder() { Close(); }
  ProcFolder(const ProcFolder&) = delete;
  ProcFolder& operator=(const ProcFolder&) = delete;

  // Opens the folder and returns its entries (empty when it cannot be opened).
  std::vector<ProcEntry> Open(const std::string& procRoot);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  bool ListsFromAnId() const { return idOffset_.has_value(); }

  // The entries of the ids from first to last (inclusive), by rising id.
  std::vector<ProcEntry> List(pid_t first, pid_t last);

 private:
  std::vector<ProcEntry> ListAll(bool learnOffset);

  int fd_ = -1;
  std::optional<off_t> idOffset_;  // the position of id N is N + offset
};

}  // namespace q905
