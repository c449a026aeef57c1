/*
 * Takes a keyboard through a firmware update over HID feature reports: unlock, enter, prepare,
 * write, verify, restart. Run orders and repeats the steps, and apart from the raw unlock reports
 * they all go through Transfer, which sends one packet and polls for its answer. Waiting pumps the
 * program's messages, and meanwhile the device may close or the program may start to quit, so both
 * are asked about again as the work goes on.
 */
#include "update/FirmwareTransfer.h"

#include "device/DeviceModel.h"
#include "device/FirmwareUpdateState.h"
#include "sys/EventPump.h"
#include "sys/Trace.h"

#include <algorithm>

namespace q905 {

namespace fc = firmware_command;

FirmwareUpdater::FirmwareUpdater(DeviceModel& device, const FirmwareImage& image, const UnlockSequence& unlock,
                                 FirmwareProgress& progress)
    : device_(device), image_(image), unlock_(unlock), progress_(progress) {}

bool FirmwareUpdater::Sendable() const { return !Pump().Terminating() && device_.IsOpen(); }

// Gives -1 when the packet was not sent or no matching, intact answer came, 0 for a restart that
// went out, 3 when verified data differs from the image, and otherwise the keyboard's status byte.
// The packet is taken by value because the report id, restart mark and sum are filled in here.
int FirmwareUpdater::Transfer(FirmwarePacket packet) {
  if (!device_.IsOpen()) return -1;
  packet.bytes[0] = device_.Info().firmwareReportId;
  if (packet.Command() == fc::Restart) packet.bytes[2] = kRestartMarkByte;
  // Sealed last, since the sum covers the report id and restart mark just set.
  packet.Seal();

  // A restart still goes out while the program quits (see WaitRestart).
  const bool restart = packet.Command() == fc::Restart;
  bool sent = false;
  for (int attempt = 0; attempt < kFirmwareSendAttempts && (restart ? device_.IsOpen() : Sendable()); ++attempt) {
    Pump().PumpMessages(0);
    // Pumping may have released the device.
    const HidDeviceRef hid = device_.HidDevice;
    if (!hid || !device_.IsOpen()) break;
    const bool ok = hid->SetFeature(packet.bytes.data(), packet.bytes.size());
    TraceTransfer(lcUpdate(), TraceDirection::SetFeature, packet.bytes.data(), packet.bytes.size(), ok);
    if (ok) {
      sent = true;
      break;
    }
    WaitWithMessages(1);
  }
  if (!sent) return -1;
  if (restart) {
    GetFirmwareUpdateState().transferActive = false;
    return 0;
  }

  FirmwarePacket answer;
  bool answered = false;
  for (int poll = 0; poll < kFirmwareAnswerPolls && Sendable(); ++poll) {
    Pump().PumpMessages(0);
    const HidDeviceRef hid = device_.HidDevice;
    if (!hid || !device_.IsOpen()) break;
    answer.bytes.fill(0);
    answer.bytes[0] = packet.bytes[0];
    // Primed with the command's complement, so a buffer the read leaves unchanged cannot pass for
    // an answer: for Write, 0x82 becomes 0x7D.
    answer.bytes[1] = static_cast<uint8_t>(~packet.Command());
    const bool got = hid->GetFeature(answer.bytes.data(), answer.bytes.size());
    TraceTransfer(lcUpdate(), TraceDirection::GetFeature, answer.bytes.data(), answer.bytes.size(), got);
    if (got && answer.bytes[0] == packet.bytes[0] && answer.Command() == packet.Command()) {
      answered = true;
      break;
    }
    WaitWithMessages(1);
  }
  if (!answered) return -1;
  if (answer.StoredSum() != answer.ComputedSum() || answer.Address() != packet.Address() ||
      answer.Length() != packet.Length())
    return -1;
  // The length and address limits are tested first, so the comparison stays inside the packet's
  // 128 data bytes and the 64 KB image.
  if (packet.Command() == fc::Verify && answer.Length() <= kFirmwarePacketData &&
      answer.Address() + answer.Length() <= kFirmwareImageSize &&
      !std::equal(answer.Data(), answer.Data() + answer.Length(), image_.bytes.begin() + answer.Address()))
    return 3;
  return answer.Status();
}

bool FirmwareUpdater::Unlock() {
  const auto send = [&](int index) {
    const HidDeviceRef hid = device_.HidDevice;
    const bool ok = hid && device_.IsOpen() && hid->SetFeature(unlock_[index].data(), unlock_[index].size());
    // The packager's unlock bytes stay out of the trace.
    TraceEvent(
        lcUpdate(),
        QStringLiteral("firmware: unlock report %1 %2").arg(index + 1).arg(QLatin1String(ok ? "sent" : "failed")));
    return ok;
  };
  // A failing first report is no error: the others are skipped and Enter still sends its command.
  // A later failure breaks the unlock off.
  if (!send(0)) return true;
  for (int index = 1; index < kUnlockReportCount; ++index)
    if (!send(index)) return false;
  return true;
}

// Zero means the keyboard entered firmware mode; 2 means the unlock broke off partway. With the
// device closed, the unlock is skipped and Transfer gives -1.
int FirmwareUpdater::Enter() {
  if (device_.IsOpen() && !Unlock()) return 2;
  return Transfer(FirmwarePacket::Request(0, fc::Enter, 0, nullptr, 0));
}

bool FirmwareUpdater::Prepare(uint32_t end) {
  // The count fits one byte because the end lies below 0xF400: for 0xF3FF the size is 29696 bytes,
  // which makes 232 blocks.
  const auto blocks = static_cast<uint8_t>((end - firmware_layout::RegionStart + 1) / kFirmwarePacketData);
  return Transfer(FirmwarePacket::Request(0, fc::Prepare, firmware_layout::RegionStart, &blocks, 1)) == 0;
}

// Sends the region in packets of up to 128 bytes, the last one possibly shorter. Any result but 0
// ends the pass, and Run then begins again from Prepare.
bool FirmwareUpdater::Pass(uint8_t command, uint32_t end) {
  const uint32_t size = end - firmware_layout::RegionStart + 1;
  progress_.SetProgress(0, static_cast<int>(size), 0);
  uint32_t done = 0;
  uint32_t nextMark = 1024;
  bool ok = true;
  while (done < size) {
    const uint32_t length = std::min<uint32_t>(kFirmwarePacketData, size - done);
    const uint32_t address = firmware_layout::RegionStart + done;
    if (Transfer(FirmwarePacket::Request(0, command, static_cast<uint16_t>(address), image_.bytes.data() + address,
                                         length)) != 0) {
      ok = false;
      break;
    }
    done += length;
    // Progress moves once per 1024 bytes: the eighth full packet brings done to 1024, which is
    // reported, and the next mark becomes 2048.
    if (done >= nextMark) {
      progress_.SetProgressPosition(static_cast<int>(done));
      nextMark = (done / 1024 + 1) * 1024;
    }
  }
  // Reached after a failure as well, so the progress begun above is closed either way.
  progress_.CompleteProgress();
  return ok;
}

bool FirmwareUpdater::WaitRestart() {
  // A quit here still boots the verified image: the restart is one packet
  // with no answer to wait for, and without it the keyboard would stay in
  // firmware mode until it is plugged in again. Only the wait for the
  // keyboard's return is given up.
  bool sent = false;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const bool quitting = Pump().Terminating();
    if (!quitting) {
      Pump().PumpMessages(0);
      WaitWithMessages(10);
    }
    if (!device_.IsOpen()) return false;
    if (Transfer(FirmwarePacket::Request(0, fc::Restart, 0, nullptr, 0)) >= 0) {
      sent = true;
      break;
    }
    // While quitting there is a single attempt, without the pause before it.
    if (quitting) return false;
  }
  if (!sent || !device_.HidDevice || Pump().Terminating()) return false;

  // The restarted keyboard is recognised by a changed identity, so this one must be noted before
  // it goes away. Two waits follow, each with its own kRestartWaitMs: first for this identity to
  // vanish or close, then for an open device with another one.
  const uint64_t identity = device_.HidDevice->Identity();
  const auto sameDevice = [&] { return device_.IsOpen() && device_.HidDevice->Identity() == identity; };
  const auto waitUntil = [&](const auto& done) {
    const uint32_t start = Pump().TickCount();
    while (!done()) {
      if (Pump().Terminating()) return false;
      // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
      // ms.
      const uint32_t elapsed = Pump().TickCount() - start;
      if (elapsed >= kRestartWaitMs) return false;
      Pump().PumpMessages(std::min<uint32_t>(kRestartWaitMs - elapsed, 50));
    }
    return true;
  };
  if (!waitUntil([&] { return !sameDevice(); })) return false;
  return waitUntil([&] { return device_.IsOpen() && device_.HidDevice->Identity() != identity; });
}

TextId FirmwareUpdater::Run() {
  const auto show = [&](TextId text) {
    progress_.ShowStatus(text);
    return text;
  };
  const std::optional<uint32_t> end = FirmwareRegionEnd(image_);
  if (!device_.IsOpen() || !end || device_.HidDevice->Caps().featureReportByteLength < kFirmwarePacketSize)
    return show(TextId::FirmwareInitFailed);

  // Stays true over the attempts, so after a failed write or verify the next one starts at Prepare
  // without unlocking again.
  bool entered = false;
  bool written = false;
  TextId last = TextId::FirmwareInitFailed;
  for (int attempt = 0; attempt < kFirmwareUpdateAttempts && Sendable(); ++attempt) {
    if (!entered) {
      show(TextId::FirmwareInitialising);
      if (Enter() != 0) {
        last = show(TextId::FirmwareInitFailed);
        continue;
      }
      entered = true;
    }
    show(TextId::FirmwareWriting);
    if (!Prepare(*end) || !Pass(fc::Write, *end)) {
      last = show(TextId::FirmwareWriteFailed);
      continue;
    }
    show(TextId::FirmwareVerifying);
    if (!Pass(fc::Verify, *end)) {
      last = show(TextId::FirmwareVerifyFailed);
      continue;
    }
    written = true;
    break;
  }
  // The last failure is already on display. If quitting kept the loop from running at all,
  // FirmwareInitFailed is returned without being shown.
  if (!written) return last;
  show(TextId::FirmwareRebooting);
  return show(WaitRestart() ? TextId::FirmwareSuccess : TextId::FirmwareRestartFailed);
}

}  // namespace q905
