// Where an export may write.

#include "sys/ExportPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905 {
namespace {

// Resolves each path against the real folder tree. Whatever ends up in the configuration folder is
// refused, whether reached directly, through a link or through "..", and so are a missing folder,
// a folder as the target and an empty path. For example, out/sub/../../config climbs from sub to
// out, then to the root, and enters config, although the text begins in out.
TEST(ExportPath, DestinationsTable) {
  QTemporaryDir dir;
  const QString root = dir.path();
  const QString config = root + "/config/";
  ASSERT_TRUE(QDir().mkpath(config));
  ASSERT_TRUE(QDir().mkpath(root + "/out/sub"));
  QFile(config + "macro.vek").open(QIODevice::WriteOnly);
  QFile::link(config + "macro.vek", root + "/out/link.macro");
  // The target does not exist yet, but writing through the link would create it in the
  // configuration folder.
  QFile::link(config + "Default9.Q905", root + "/out/dangling.macro");
  QFile::link(root + "/config", root + "/out/cfg");

  const struct {
    QString path;
    QString resolved;  // empty: refused
  } cases[] = {
      {root + "/out/a.macro", root + "/out/a.macro"},
      {root + "/out/sub/../b.macro", root + "/out/b.macro"},
      {config + "macro.vek", {}},
      {config + "anything.else", {}},
      {root + "/out/link.macro", {}},
      {root + "/out/dangling.macro", {}},
      {root + "/out/cfg/Default1.Q905", {}},
      {root + "/out/sub/../../config/lightSyncData.bin", {}},
      {root + "/missing/a.macro", {}},
      {root + "/out/sub", {}},
      {QString(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const ExportDestination d = ResolveExportDestination(c.path, config);
    if (c.resolved.isEmpty()) {
      EXPECT_FALSE(d.error.isEmpty());
      // An error has to fit on one line.
      EXPECT_FALSE(d.error.contains('\n'));
    } else {
      EXPECT_TRUE(d.error.isEmpty()) << d.error.toStdString();
      EXPECT_EQ(d.path, QDir::cleanPath(c.resolved));
    }
  }
  // Resolving a path must not create its missing folder.
  EXPECT_FALSE(QFileInfo::exists(root + "/missing"));
}

}  // namespace
}  // namespace q905
