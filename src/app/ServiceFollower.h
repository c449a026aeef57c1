#pragma once
// The windows follow what the keyboard service reports: a change made
// beside them (over the session bus, by q905ctl through the program, by an
// OpenRGB client, by the keyboard itself) shows on the pages and in the main
// window's frame at once, as if it had been made there. The service's
// operations select the profile they change, as the profile menu does, and
// write it as Apply does: edits not yet applied stay in memory and are
// written with it, as with a game switch.

#include <QObject>

namespace q905 {

class KeyboardService;
class MainWindow;

class ServiceFollower : public QObject {
  Q_OBJECT

 public:
  ServiceFollower(KeyboardService& service, MainWindow& window);

 private:
  // The pages of the keyboard when it is the device the window shows.
  void RefreshPages();
  // The profile and mode selectors' captions and default items.
  void RefreshSelectors();
  // The selectors and the device and version captions.
  void RefreshCaptions();

  KeyboardService& service_;
  MainWindow& window_;
};

}  // namespace q905
