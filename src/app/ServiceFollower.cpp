#include "app/ServiceFollower.h"

#include "app/MainWindow.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/KeyboardPages.h"
#include "session/KeyboardService.h"

namespace q905 {

ServiceFollower::ServiceFollower(KeyboardService& service, MainWindow& window) : service_(service), window_(window) {
  connect(&service_, &KeyboardService::profileEdited, this, [this](int profile) {
    KeyboardDevice* keyboard = service_.Keyboard();
    // A profile the pages do not show changes nothing there.
    if (keyboard && keyboard->Selection.current == profile) RefreshPages();
    RefreshSelectors();
  });
  // The keyboard's own lighting and mode changes refresh the displays
  // already, and the windows' own edits show as they are made: refreshing
  // the pages on those would only reset the control the user is using.
  connect(&service_, &KeyboardService::profileChanged, this, [this] { RefreshSelectors(); });
  connect(&service_, &KeyboardService::modeChanged, this, [this] { RefreshSelectors(); });
  connect(&service_, &KeyboardService::connectionChanged, this, [this] { RefreshCaptions(); });
  connect(&service_, &KeyboardService::firmwareVersionChanged, this, [this] { RefreshCaptions(); });
}

void ServiceFollower::RefreshPages() {
  KeyboardDevice* keyboard = service_.Keyboard();
  if (!keyboard || !keyboard->Pages() || service_.Devices().Current() != keyboard) return;
  // A hidden window costs the keyboard no transfer (the keyboard view's LED
  // frame): its displays follow, and a page is filled anew when it shows.
  if (window_.isVisible())
    keyboard->Pages()->Refresh(-1);
  else
    keyboard->Pages()->RefreshSettingDisplays();
}

void ServiceFollower::RefreshSelectors() {
  if (!window_.Skin()) return;
  window_.RefreshProfileSelector();
  if (DeviceModel* device = service_.Devices().Current()) window_.RefreshModeSelector(*device);
}

void ServiceFollower::RefreshCaptions() {
  if (!window_.Skin()) return;
  window_.RefreshProfileSelector();
  window_.RefreshDeviceCaptions();
}

}  // namespace q905
