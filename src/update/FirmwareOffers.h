#pragma once
// The firmware the program offers each keyboard: the image it carries for
// the device and whether that image is offered and declined. Whoever offers
// updates holds these; the device model keeps none of it.

#include "update/BuiltInFirmware.h"

#include <QString>

#include <map>

namespace q905 {

class DeviceModel;

// The device's built-in image with the version its name gives; no file name
// when there is none, or its version lies outside the model's limits.
struct BuiltInImage {
  QString fileName;
  int version = -1;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// Looks the device's image up in the installed source. A name whose version
// the model does not accept is reported in a message and gives no image.
BuiltInImage FindBuiltInImage(DeviceModel& device);

struct FirmwareOffer {
  BuiltInImage builtIn;
  bool offered = false;
  bool declined = true;
};

// Keyed by the device objects, which live as long as their table and so
// longer than the offers.
class FirmwareOffers {
 public:
  // The device's offer. Once the device was claimed, lost or made virtual
  // since the last call, it starts afresh: its image looked up again, not
  // offered, declined.
  FirmwareOffer& Of(DeviceModel& device);

 private:
  struct Entry {
    int claimGeneration = 0;
    bool open = false;
    bool isVirtual = false;
    FirmwareOffer offer;
  };
  std::map<const DeviceModel*, Entry> entries_;
};

// "Name(description, V: version)" of the image offered to the device.
QString DescribeOffer(const DeviceModel& device, const FirmwareOffer& offer);

}  // namespace q905
