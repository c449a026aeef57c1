// What the install and package tests share: running a tool, and the files
// an installed tree holds.
#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace q905::test {

struct ToolRun {
  int status = -1;
  QString out;
  QString err;
};

inline ToolRun RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                       const QString& folder = {}, int ms = 60000) {
  QProcess process;
  process.setProcessEnvironment(environment);
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.start(program, arguments);
  if (!process.waitForFinished(ms)) {
    process.kill();
    process.waitForFinished(3000);
    return {-1, {}, QStringLiteral("%1 did not finish").arg(program)};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardOutput()),
          QString::fromLocal8Bit(process.readAllStandardError())};
}

// The files the tree under root must hold for a program installed in
// root (bin/, share/), with the udev rule at rule, relative to root.
inline void ExpectTree(const QString& root, const QString& rule) {
  QStringList expected = {"bin/q905",
                          "bin/q905ctl",
                          "share/q905/skins/skin_main.ini",
                          "share/q905/skins/skin_message_hint.ini",
                          "share/q905/Icon.ico",
                          "share/q905/IconUnplug.ico",
                          "share/applications/q905.desktop",
                          "share/metainfo/org.q905.q905.metainfo.xml",
                          "share/bash-completion/completions/q905ctl",
                          rule};
  for (const char* size : {"16", "22", "24", "32", "48", "64", "128", "256"})
    expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/q905.png").arg(QLatin1String(size));
  for (const QString& file : expected) EXPECT_TRUE(QFileInfo(root + "/" + file).isFile()) << file.toStdString();
  EXPECT_TRUE(QFileInfo(root + "/bin/q905").isExecutable());
  EXPECT_TRUE(QFileInfo(root + "/bin/q905ctl").isExecutable());
  // Nothing of the build tree came along.
  EXPECT_FALSE(QFileInfo::exists(root + "/bin/skins"));
  EXPECT_FALSE(QFileInfo::exists(root + "/bin/skingen"));
}

}  // namespace q905::test
