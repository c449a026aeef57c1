// Live changes while the pages are edited, opening and closing the pages,
// applying the changes and painting the LED frame into the keyboard view.

#include "keyboard/KeyboardDevice.h"

#include "device/FirmwareUpdateState.h"
#include "keyboard/KeyboardUi.h"

#include <algorithm>

#include <optional>

namespace q905 {

namespace {
// These are the bits that 1 << kind gives in pendingLive_: kind 0 sets 1, kind 1 sets 2.
constexpr int PendingHeader = 1;
constexpr int PendingOther = 2;
}  // namespace

// Without end, opens a live transaction on the keyboard, sends the header if it is pending and
// repaints the LEDs. With end, leaves the live state and, unless the program exits, brings
// keyboard and records together again.
void KeyboardDevice::LiveChange(int kind, bool end, bool exiting) {
  if (!Compatible) return;
  if (GetFirmwareUpdateState().updateInProgress) {
    // Postponed, not dropped: the retry timer sends it after the update.
    StartSingleShot(retryTimer_);
    return;
  }
  if (end && !liveActive_) return;
  KeyboardUi& ui = GetKeyboardUi();
  // The end of a live change writes: busy while it runs, unless the program ends.
  std::optional<BusyScope> busy;
  if (end && !exiting) busy.emplace(ui);
  // Recorded before the busy check, so a change postponed there is still known when the retry
  // timer fires.
  if (!end && (kind == 0 || kind == 1)) pendingLive_ |= 1 << kind;

  if (Busy) {
    if (!end) {
      StartSingleShot(retryTimer_);
      return;
    }
    // An end is not left to the retry timer, which only repeats changes; it waits here instead,
    // for a limited time.
    WaitWhileBusy();
  }

  if (end) {
    // On exit only the command is sent. Otherwise the keyboard is read back, and its profile is
    // overwritten only when AdoptKeyboard returns false.
    if (SendKeyboardCommand(keyboard_command::EndLiveState) && !exiting && ReadKeyboard() && !AdoptKeyboard())
      WriteKeyboard(false);
    pendingLive_ = 0;
    liveActive_ = false;
  } else {
    // If this command fails the pending bits stay set. A failed kind 0 followed by kind 1 leaves 1
    // | 2 = 3, so the header still goes out.
    if (SendKeyboardCommand(keyboard_command::BeginLive)) {
      if (pendingLive_ & PendingHeader) {
        pendingLive_ &= ~PendingHeader;
        ProfileHeader& header = model_.Profile(Selection.current).header;
        header.settings[header_byte::ChangeMarker] = 0;
        // The keyboard checks the header's sum; a stale one would damage it.
        header.UpdateChecksum();
        WriteMemory(HeaderAddress, sizeof header, reinterpret_cast<const uint8_t*>(&header));
      }
      pendingLive_ &= ~PendingOther;
      SendKeyboardCommand(keyboard_command::EndLiveChange);
      PaintLedFrame(true);
    }
  }

  // The busy scope ends before the listener is told. A change also sets liveActive_ when its
  // command failed, so that closing the pages still sends the end.
  busy.reset();
  if (!end) liveActive_ = true;
  NotifyChange();
}

void KeyboardDevice::OnPagesOpened() {
  ledTimerHeld_ = false;
  // A real device that is not open has no LEDs to read, so the timer stays off; a virtual one
  // carries on.
  if (!IsVirtual() && !IsOpen()) {
    ledTimer_.Stop();
    return;
  }
  SelectProfile(Selection.active);
  SendKeyboardCommand(keyboard_command::ReadHeader);
  ledTimer_.Start();
}

void KeyboardDevice::OnPagesClosed(bool exiting) {
  ledTimer_.Stop();
  ledTimerHeld_ = false;
  model_.SetWindowsRepeat(RepeatValue::Delay, model_.CommittedDelay(), false, false);
  model_.SetWindowsRepeat(RepeatValue::Speed, model_.CommittedSpeed(), false, false);
  if (!exiting) {
    // Loading the files drops unsaved edits. It must precede the LiveChange below, whose end may
    // write the records to the keyboard.
    model_.LoadProfiles(-1);
    SuppressProfileSync = true;
    SelectProfile(Selection.active);
    SuppressProfileSync = false;
  }
  LiveChange(0, true, exiting);
}

void KeyboardDevice::ApplyChanges(bool makeActive) {
  if (makeActive) Selection.applied = Selection.current;
  WriteKeyboard(true);
  NotifyChange();
}

void KeyboardDevice::PaintLedFrame(bool read) {
  KeyboardView* view = GetKeyboardUi().View();
  if (!view || !keyMap_.Valid()) return;
  // The timer stands still during the read and the painting, and starts again only if it was
  // running, so a paint from LiveChange does not set a stopped timer going.
  const bool wasRunning = ledTimer_.Enabled();
  ledTimer_.Stop();
  const bool ok =
      !read || GetFeatureReport(keyboard_report::LedFrame, keyMap_.LedFrame().data(), uint16_t(keyMap_.LedFrameSize()));
  if (ok) {
    static constexpr int Opacity[5] = {0, 60, 80, 100, 120};
    const int brightness = model_.Profile(Selection.current).header.settings[header_byte::Brightness];
    // A brightness above 4 uses the last entry: 2 gives 80, while 7 is cut to 4 and gives 120.
    const int opacity = Opacity[std::min(brightness, 4)];
    for (int name = 0; name < KeyNameCount; ++name) {
      const auto place = keyMap_.Place(name);
      if (!place) continue;
      const auto colour = keyMap_.LedColour(*place);
      view->PaintKey(name, colour[0], colour[1], colour[2], opacity);
    }
    for (int led = 0; led < StatusLedCount; ++led) {
      // A status LED that is off is painted black; a lit one is blue, except the last, which is
      // red.
      if (keyMap_.StatusLed(led) == 0)
        view->PaintStatusLed(led, 0, 0, 0, 200);
      else if (led == StatusLedCount - 1)
        view->PaintStatusLed(led, 255, 0, 0, 200);
      else
        view->PaintStatusLed(led, 0, 64, 255, 200);
    }
    view->Redraw();
  }
  if (wasRunning) ledTimer_.Start();
}

}  // namespace q905
