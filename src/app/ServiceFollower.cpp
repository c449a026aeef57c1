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
    if (keyboard && keyboard->Selection.current == profile) RefreshPages(true);
    RefreshSelectors();
  });
  connect(&service_, &KeyboardService::lightingChanged, this, [this] { RefreshPages(false); });
  connect(&service_, &KeyboardService::profileChanged, this, [this] { RefreshSelectors(); });
  connect(&service_, &KeyboardService::modeChanged, this, [this] {
    RefreshPages(false);
    RefreshSelectors();
  });
  connect(&service_, &KeyboardService::connectionChanged, this, [this] { RefreshCaptions(); });
  connect(&service_, &KeyboardService::firmwareVersionChanged, this, [this] { RefreshCaptions(); });
}

void ServiceFollower::RefreshPages(bool all) {
  KeyboardDevice* keyboard = service_.Keyboard();
  if (!keyboard || !keyboard->Pages() || service_.Devices().Current() != keyboard) return;
  // All of them repaints the keyboard view from the keyboard's LED frame;
  // the displays alone are what a lighting or mode change touches.
  if (all)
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
