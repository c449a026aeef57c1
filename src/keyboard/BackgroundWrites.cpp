/*
 * Passes a batch of file writes to one worker thread; Finish joins it before the outcomes are
 * read.
 */
#include "keyboard/BackgroundWrites.h"

#include "sys/AtomicFile.h"

#include <system_error>
#include <utility>

namespace q905 {

void BackgroundWrites::WriteAll(std::vector<FileWrite>& writes) {
  for (FileWrite& write : writes) write.ok = WritePrivateFileAtomically(write.path, write.bytes);
}

void BackgroundWrites::Start(std::vector<FileWrite> writes) {
  // Assigning to a std::thread that is still joinable ends the program, so an earlier batch is
  // joined first and its outcomes dropped.
  Finish();
  writes_ = std::move(writes);
  if (writes_.empty()) return;
  try {
    thread_ = std::thread([this] { WriteAll(writes_); });
  } catch (const std::system_error&) {
    WriteAll(writes_);
  }
}

std::vector<FileWrite> BackgroundWrites::Finish() {
  if (thread_.joinable()) thread_.join();
  return std::exchange(writes_, {});
}

}  // namespace q905
