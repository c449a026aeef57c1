#pragma once
// Keyboard repeat settings of the X server through XKB. The profile's delay
// d is (d + 1) x 250 ms before the first repeat; its speed s is an interval
// of 1000 / (s x 27.5 / 31 + 2.5) ms between repeats. Values read back map
// to the nearest d and s.

#include "sys/RepeatSettings.h"

#include <QByteArray>

#include <memory>

namespace q905 {

int RepeatDelayMs(int delay);
int RepeatIntervalMs(int speed);
int NearestRepeatDelay(int delayMs);
int NearestRepeatSpeed(int intervalMs);

class XkbRepeatSettings : public RepeatSettings {
 public:
  // The display is opened on first use: the given name, or $DISPLAY when
  // empty. Without a display reads fail and writes do nothing; that is said
  // once on stderr.
  explicit XkbRepeatSettings(QByteArray displayName = {});
  ~XkbRepeatSettings() override;
  XkbRepeatSettings(const XkbRepeatSettings&) = delete;
  XkbRepeatSettings& operator=(const XkbRepeatSettings&) = delete;

  std::optional<int> Read(RepeatValue which) override;
  bool Write(RepeatValue which, int value) override;

 private:
  struct Connection;
  Connection* Open();

  QByteArray displayName_;
  std::unique_ptr<Connection> connection_;
  bool triedOpen_ = false;
};

}  // namespace q905
