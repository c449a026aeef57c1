#pragma once
// The constants of a device model: its names, the files it uses, the
// firmware it takes, its report ids and what it can do. One record per
// model; the device object only carries it (DeviceModel::Info()).

#include <QString>

#include <cstdint>

namespace q905 {

struct DeviceModelInfo {
  QString name;                // as the windows show it
  QString modelId;             // the start of its firmware files' names
  QString imageFile;           // its picture in the skins folder
  QString profileExtension;    // of exported profile files, with the dot
  QString profileDescription;  // the profile files' name in file dialogs
  QString firmwareDescription = QStringLiteral("Hex file");
  QString firmwarePattern;  // its firmware files' names, with ? and *
  uint16_t minVersion = 0;  // the firmware versions it supports
  uint16_t maxVersion = 0;
  int modeCount = 0;
  int lightSyncMask = 0;  // the light-sync device types it belongs to
  int firmwareTransferKind = 0;
  uint8_t outputReportId = 0;
  uint8_t unlockReportId = 0;
  uint8_t firmwareReportId = 0;
  uint8_t tickReportId = 0;  // 0: it sends no tick report
  bool lightSync = true;
  bool mouseFunctions = true;
  bool dpiFunction = true;
  bool reportRateFunction = true;
  bool shiftFunction = false;
  bool userKeyUsage = false;
  bool presetKeyCaption = false;
  bool firmwareUpdate = false;
};

}  // namespace q905
