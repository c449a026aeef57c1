/*
 * Base for tests that need a keyboard model: deriving from the fixture gives each test a new model
 * already bound to the shell, whose fields the test sets or reads.
 */
#pragma once
// A keyboard model with a private configuration folder and a shell that
// records what the model asks of it.
#include "support/ConfigFolder.h"
#include "keyboard/KeyboardModel.h"
#include "keyboard/KeyboardShell.h"
#include "sys/Paths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace q905::test {

class RecordingShell : public KeyboardShell {
 public:
  bool IsKeyboardOpen() const override { return open; }
  bool IsKeyboardCompatible() const override { return compatible; }
  // Only the last value of on is kept and remember is dropped, so a test can't check the latter.
  void SetGameSwitching(bool on, bool remember) override {
    ++gameSwitchingCalls;
    gameSwitchingOn = on;
  }
  void RefreshPages() override { ++pageRefreshes; }

  bool open = false;
  bool compatible = true;
  int gameSwitchingCalls = 0;
  bool gameSwitchingOn = true;
  int pageRefreshes = 0;
};

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() { model.BindShell(&shell); }

  QString Folder() const { return config_.Path(); }
  static QByteArray Read(const QString& path) { return test::ConfigFolder::Read(path); }
  static bool Write(const QString& path, const QByteArray& bytes) { return test::ConfigFolder::Write(path, bytes); }

  // Members are destroyed in reverse order, so the model goes before the shell it points to and
  // before its folder.
  test::ConfigFolder config_;
  RecordingShell shell;
  KeyboardModel model;
};

// Low byte first: 0x34, 0x12 gives 0x1234. The casts prevent sign extension of bytes from 0x80 up.
inline uint16_t Le16At(const QByteArray& bytes, int offset) {
  return uint16_t(uint8_t(bytes[offset]) | (uint8_t(bytes[offset + 1]) << 8));
}

}  // namespace q905::test
