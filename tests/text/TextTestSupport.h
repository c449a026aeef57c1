/*
 * Lets tests run the language and font code without real windows, installed fonts or the user's
 * settings. The fixture installs the two fakes globally before each test and removes them
 * afterwards; tests steer them through their public fields and read back what was recorded.
 */
#pragma once
// A clean language state for each test: a temporary config folder, a
// recording shell and a font source with a chosen list of installed fonts.

#include "sys/Paths.h"
#include "text/Language.h"
#include "text/TextShell.h"
#include "text/UiFont.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace q905::test {

class RecordingTextShell final : public TextShell {
 public:
  void RecaptionAll() override { calls.append(QStringLiteral("RecaptionAll")); }
  void ShowCurrentPage() override { calls.append(QStringLiteral("ShowCurrentPage")); }
  void ApplyUiFont(const QString& fontName, int charset) override {
    calls.append(QStringLiteral("ApplyUiFont %1 %2").arg(fontName).arg(charset));
  }
  QStringList calls;
};

class FakeFontSource final : public FontSource {
 public:
  QStringList Families() override { return families; }
  // The path is recorded even when adding fails. Successful calls hand out 7, 8 and so on; a
  // failure returns -1 and uses up no id.
  int AddFontFile(const QString& path) override {
    added.append(path);
    return addSucceeds ? nextId++ : -1;
  }
  void RemoveFont(int id) override { removed.append(id); }

  QStringList families;
  bool addSucceeds = true;
  int nextId = 7;
  QStringList added;
  QList<int> removed;
};

class LanguageFixture : public ::testing::Test {
 protected:
  // The fakes go in before the reset, so whatever the reset calls reaches them. The log is cleared
  // last, so a test sees only its own calls.
  void SetUp() override {
    ASSERT_TRUE(configDir.isValid());
    SetConfigFolderOverride(configDir.path());
    Installed<TextShell>::Install(shell);
    Installed<FontSource>::Install(fonts);
    ResetLanguageState();
    shell.calls.clear();
  }
  // Resets the language while the fakes are still installed, then uninstalls them before the
  // fixture's members are destroyed.
  void TearDown() override {
    ResetLanguageState();
    Installed<FontSource>::Reset();
    Installed<TextShell>::Reset();
    SetConfigFolderOverride({});
  }

  QString ConfigFile() const { return QDir(configDir.path()).filePath("config_main.ini"); }
  // Replaces the whole file. The QFile destructor closes it, so the bytes are on disk when this
  // returns.
  void WriteConfig(const QByteArray& bytes) {
    QFile file(ConfigFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A missing file reads the same as an empty one.
  QByteArray ReadConfig() const {
    QFile file(ConfigFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir configDir;
  RecordingTextShell shell;
  FakeFontSource fonts;
};

// Windows-style system language ids used by the tests.
inline constexpr int SYSTEM_ENGLISH = 0x0409;
inline constexpr int SYSTEM_PORTUGUESE_BRAZIL = 0x0416;
// The two Chinese ids share the primary language 0x04 in their low ten bits and differ in the
// sublanguage above, 2 here and 1 for Taiwan.
inline constexpr int SYSTEM_CHINESE_PRC = 0x0804;
inline constexpr int SYSTEM_CHINESE_TAIWAN = 0x0404;

}  // namespace q905::test
