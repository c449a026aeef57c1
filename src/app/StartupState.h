#pragma once
// The process-wide start-up state: the start words and how far the start
// has come. Device events and instance messages are acted on only once the
// start routine ran.

namespace q905 {

struct StartupState {
  bool destroy = false;
  bool deleteConfiguration = false;
  bool showAtFirstDevice = true;
  bool demo = false;
  bool beta = false;
  bool constructed = false;
  bool started = false;
  // A real quit (tray "Exit", message 1135) rather than a hide.
  bool realQuit = false;
  // The desktop offers no system tray: the window is the way in.
  bool noTray = false;
};

}  // namespace q905
