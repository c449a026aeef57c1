#include "sys/RegularFile.h"

#include "support/Decoys.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q905 {
namespace {

constexpr qint64 Bound = 64;

// A file of the given length without writing it: sparse, it costs no disk.
bool MakeSparse(const QString& path, qint64 size) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  const bool ok = ::ftruncate(fd, size) == 0;
  // The close comes first in the condition so that it also runs when ftruncate failed; with ok in
  // front, the descriptor would leak.
  return ::close(fd) == 0 && ok;
}

bool WriteRaw(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(ReadRegularFile, OnlyRegularFilesUpToTheBound) {
  QTemporaryDir dir;
  const auto at = [&](const char* name) { return dir.filePath(name); };
  ASSERT_TRUE(WriteRaw(at("small"), "[Setting]\n"));
  ASSERT_TRUE(WriteRaw(at("empty"), ""));
  ASSERT_TRUE(WriteRaw(at("exact"), QByteArray(Bound, 'x')));
  ASSERT_TRUE(MakeSparse(at("one-more"), Bound + 1));
  ASSERT_TRUE(MakeSparse(at("huge"), qint64(8) << 30));
  ASSERT_TRUE(QFile::link(at("small"), at("link")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
  // A link to a device that never ends: one of the test's own where the
  // user may make device nodes (root), otherwise the FIFO stands in.
  const bool device = test::MakeDecoy(test::Decoy::EndlessDevice, at("zero-node"));
  ASSERT_TRUE(QFile::link(device ? at("zero-node") : at("fifo"), at("zeros")));

  struct Case {
    QString path;
    std::optional<QByteArray> content;
    const char* why;
  };
  const Case cases[] = {
      {at("small"), QByteArray("[Setting]\n"), ""},
      {at("empty"), QByteArray(), ""},
      {at("exact"), QByteArray(Bound, 'x'), ""},
      {at("link"), QByteArray("[Setting]\n"), ""},  // links to regular files are fine
      {at("one-more"), std::nullopt, "larger than 64 bytes"},
      {at("huge"), std::nullopt, "larger than 64 bytes"},
      {at("fifo"), std::nullopt, "a FIFO, not a regular file"},  // and it does not wait for a writer
      {at("zeros"), std::nullopt, device ? "a character device, not a regular file" : "a FIFO, not a regular file"},
      {dir.path(), std::nullopt, "a folder, not a regular file"},
      {at("missing"), std::nullopt, "No such file or directory"},
      {at("small/below"), std::nullopt, "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    QString why = QStringLiteral("<unset>");
    EXPECT_EQ(ReadRegularFile(c.path, Bound, &why), c.content);
    EXPECT_EQ(why, QString::fromUtf8(c.why));
  }
  // Files that tell no size are read up to the bound as well.
  const auto status = ReadRegularFile(QStringLiteral("/proc/self/status"), 1 << 20);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->startsWith("Name:"));
}

TEST(ReadRegularFile, OneLineOnStderrForARefusedFileNoneForAMissingOne) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("config_Q905.ini");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ReadRegularFile(fifo, Bound));
  const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_EQ(said.count('\n'), 1);
  EXPECT_TRUE(said.contains(fifo + " is taken as missing: a FIFO, not a regular file")) << said.toStdString();
  // Settings are read key by key: the same file is not named again.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ReadRegularFile(fifo, Bound));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  EXPECT_FALSE(ReadRegularFile(dir.filePath("missing"), Bound));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace q905
