#pragma once
// What an update may send, and to whom. A real keyboard gets only an image
// that holds no synthetic tag, and only with the unlock sequence a packager
// installed as "firmware/unlock" in the installed data folder; an emulated
// keyboard gets the sequence its host installed (EmulatedFirmware). Without
// the sequence nothing is sent.

#include "sys/Installed.h"
#include "update/FirmwareImage.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace q905 {

class TClassDevice;

inline constexpr int kUnlockReportCount = 9;
inline constexpr int kUnlockReportSize = 8;
using UnlockSequence = std::array<std::array<uint8_t, kUnlockReportSize>, kUnlockReportCount>;

// The name the built-in image has, installed or emulated.
inline constexpr const char* kBuiltInFirmwareName = "DX-6170-QB2291F-220124-2.00-0104-6954.hex";

// Nine lines of eight hexadecimal bytes (spaces between them optional);
// empty lines and lines starting with '#' are skipped. None when malformed.
std::optional<UnlockSequence> ParseUnlockSequence(const QByteArray& text);
// The sequence of an unlock file: a small regular file, read without
// blocking; none when missing, refused or malformed.
std::optional<UnlockSequence> ReadUnlockFile(const QString& path);

// The firmware folder of the installed data folder (ending in '/'); tests
// point it elsewhere, an empty text removes the override.
QString InstalledFirmwareFolder();
void SetFirmwareFolderOverride(const QString& folder);

// Installed (Installed<EmulatedFirmware>) by a root that hosts the emulated
// keyboard: the emulator's unlock sequence and synthetic built-in image.
struct EmulatedFirmware {
  UnlockSequence unlock{};
  std::vector<uint8_t> image;
};

struct TransferPermission {
  bool allowed = false;
  UnlockSequence unlock{};
  QString refusal;  // a fixed English line when refused
};

// Whether the image may go to the device, and with which unlock sequence.
TransferPermission PermitFirmwareTransfer(const TClassDevice& device, const FirmwareImage& image);

inline const QString kUnlockNotInstalled = QStringLiteral("the unlock sequence of this keyboard is not installed");
inline const QString kSyntheticImageRefused =
    QStringLiteral("this image was made for the emulated keyboard and is never sent to a real keyboard");

}  // namespace q905
