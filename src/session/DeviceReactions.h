#pragma once
// What a front end does when keyboards arrive and leave: the device layer
// reports each change (DeviceChange), and ApplyDeviceChange turns it into
// these reactions in their fixed order. The defaults are a front end
// without windows: the current device follows the usable ones and every
// device sends its tick report; the program's windows override the rest.

#include "device/DeviceDiscovery.h"

#include <functional>

namespace q905 {

class DeviceReactions {
 public:
  virtual ~DeviceReactions() = default;

  // Device events are ignored until start-up has finished.
  virtual bool IsStarted() { return true; }
  virtual void SetTrayConnected(bool connected) {}
  // Makes the device current; fails for an index outside the table or a
  // device that is not usable.
  virtual bool SelectDevice(DeviceTable& table, int index, bool force);
  // Tries the devices after the current one, wrapping, until one is selected.
  virtual bool SelectNextDevice(DeviceTable& table);
  virtual void RefreshDeviceCaptions() {}
  // Opens the main window when the start settings asked for it at the first
  // device, and drops that request.
  virtual void ShowMainWindowAtFirstDevice() {}
  virtual void CloseMainWindow() {}
  virtual void SetGameSwitching(bool on, bool remember) {}
  virtual void RecountFirmwareOffers() {}
  virtual void RefreshLightSyncDevices(int deviceTypeMask) {}
  // Every chosen device sends its tick report (-1 for all).
  virtual void SendTickCount(DeviceTable& table, int deviceIndex);
};

void ApplyDeviceChange(DeviceTable& table, const DeviceChange& change, DeviceReactions& reactions);

// Wires the controller's events to the table with the reactions, both of
// which must outlive the wiring (DisconnectDeviceEvents ends it); after
// runs at the end of every event.
void ConnectDeviceEvents(HidController& controller, DeviceTable& table, DeviceReactions& reactions,
                         std::function<void()> after = {});

}  // namespace q905
