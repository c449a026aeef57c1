#pragma once
// A private Xvfb server for tests that need a real X display.

#include <QString>

#include <sys/types.h>

namespace q905::test {

class XvfbServer {
 public:
  XvfbServer();   // starts the server; Running() tells whether it came up
  ~XvfbServer();  // stops it
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return pid_ > 0 && !display_.isEmpty(); }
  // ":N", for DISPLAY.
  QString Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  QString display_;
};

}  // namespace q905::test
