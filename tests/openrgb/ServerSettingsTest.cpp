// The [OpenRGB] settings of config_main.ini, and their writing beside the
// file's other lines.

#include "openrgb/ServerSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905::sdk {
namespace {

// Each call replaces the file of the call before. The text is complete for the reader because the
// QFile closes, and so flushes, on return.
QString WriteFile(const QTemporaryDir& dir, const QByteArray& text) {
  const QString path = dir.filePath("config_main.ini");
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return path;
}

TEST(ServerSettings, OffOnTheDefaultPortUnlessTheFileSaysOtherwise) {
  QTemporaryDir dir;
  // In these cases only the value 1 switches a setting on: 2, "yes" and "true" all read as off. A
  // port outside the valid range, such as 70000 or 0, falls back to 6742 and is not clamped.
  struct Case {
    QByteArray text;
    bool server;
    int port;
    bool others;
  } cases[] = {
      {"", false, 6742, false},
      {"[OpenRGB]\nServer=1\n", true, 6742, false},
      {"[OpenRGB]\nServer=1\nPort=7000\nAllowOtherUsers=1\n", true, 7000, true},
      {"[OpenRGB]\nServer=2\nPort=70000\n", false, 6742, false},
      {"[OpenRGB]\nServer=yes\nPort=0\nAllowOtherUsers=true\n", false, 6742, false},
  };
  for (const Case& c : cases) {
    const ServerSettings s = ReadServerSettings(WriteFile(dir, c.text));
    EXPECT_EQ(s.server, c.server) << c.text.constData();
    EXPECT_EQ(s.port, c.port) << c.text.constData();
    EXPECT_EQ(s.allowOtherUsers, c.others) << c.text.constData();
  }
  // A file that does not exist reads as server off.
  EXPECT_FALSE(ReadServerSettings(dir.filePath("missing.ini")).server);
}

TEST(ServerSettings, WritingKeepsTheOtherLinesAsTheyWere) {
  QTemporaryDir dir;
  // The CRLF endings and the spaces around "=" are there to be kept: the check below compares
  // bytes, so a writer that normalised either would fail.
  const QString path = WriteFile(dir, "; mine\r\n[Main]\r\nLanguage = 1\r\n");
  ASSERT_TRUE(WriteServerSettings(path, true, 7001));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.startsWith("; mine\r\n[Main]\r\nLanguage = 1\r\n")) << text.constData();
  const ServerSettings s = ReadServerSettings(path);
  EXPECT_TRUE(s.server);
  EXPECT_EQ(s.port, 7001);
}

}  // namespace
}  // namespace q905::sdk
