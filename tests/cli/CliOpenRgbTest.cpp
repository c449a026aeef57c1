// q905ctl openrgb: the SDK server's setting in config_main.ini.

#include "CtlFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace q905::cli {
namespace {

// Drives the setting through separate q905ctl runs, so each answer has to come from what the run
// before it stored. It starts from the defaults, off and port 6742, changes both, looks into the
// file itself and then shows that switching leaves the port alone. Wrong usage comes last.
TEST_F(Q905ctl, OpenRgbTurnsTheServerSettingOnAndOff) {
  CtlRun run = Ctl({"openrgb", "status"});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.startsWith("openrgb: off, port 6742")) << run.out.toStdString();

  run = Ctl({"openrgb", "on", "--port", "7100"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.startsWith("openrgb: on, port 7100")) << run.out.toStdString();
  QFile file(Path("config/config_main.ini"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("[OpenRGB]") && text.contains("Server=1") && text.contains("Port=7100"))
      << text.constData();

  // Off keeps the port; on without a port keeps it too.
  EXPECT_TRUE(Ctl({"openrgb", "off"}).out.startsWith("openrgb: off, port 7100"));
  EXPECT_TRUE(Ctl({"openrgb", "on"}).out.startsWith("openrgb: on, port 7100"));

  // No verb, a port of 0, a port that is no number, a word too many and a port left out: each must
  // give status 2 and the usage line.
  for (const QStringList& words : {QStringList{"openrgb"}, QStringList{"openrgb", "on", "--port", "0"},
                                   QStringList{"openrgb", "on", "--port", "x"}, QStringList{"openrgb", "off", "now"},
                                   QStringList{"openrgb", "on", "--port"}}) {
    run = Ctl(words);
    EXPECT_EQ(run.status, 2) << words.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains("usage: openrgb")) << run.err.toStdString();
  }
}

}  // namespace
}  // namespace q905::cli
