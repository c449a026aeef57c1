#pragma once
// Profile files written on a thread of their own, so that a keyboard write
// ending with a save does not hold the event loop for the disk's flushes.
// One batch at a time; its outcomes are taken back on the calling thread.

#include <QByteArray>
#include <QString>

#include <thread>
#include <vector>

namespace q905 {

struct FileWrite {
  int profile = 0;
  QString path;
  QByteArray bytes;
  bool ok = false;  // the outcome, once finished
};

class BackgroundWrites {
 public:
  BackgroundWrites() = default;
  ~BackgroundWrites() { Finish(); }
  BackgroundWrites(const BackgroundWrites&) = delete;
  BackgroundWrites& operator=(const BackgroundWrites&) = delete;

  // Starts writing the batch; the caller has finished the previous one.
  // Written at once, on this thread, when no thread can be started.
  void Start(std::vector<FileWrite> writes);
  // Waits for the batch and hands it back with its outcomes; empty when none runs.
  std::vector<FileWrite> Finish();
  bool Pending() const { return !writes_.empty(); }

 private:
  static void WriteAll(std::vector<FileWrite>& writes);

  std::thread thread_;
  std::vector<FileWrite> writes_;  // the worker's alone until it is joined
};

}  // namespace q905
