/*
 * Runs the keyboard from controller choice to shutdown and tells front ends what changed.
 * CreateDevices picks the controller, makes the keyboard object and loads the profiles; Connect
 * then wires the events and looks for devices, and does nothing without a controller. Operations
 * change the shared model through the keyboard object, write it, and judge success by comparing
 * the model with its mirror. Operations and events alike end in CheckForChanges, which compares a
 * fresh status with the last one reported.
 */
#include "session/KeyboardService.h"

#include "emulator/EmulatedController.h"
#include "emulator/EmulatedKeyboard.h"
#include "emulator/SyntheticFirmware.h"
#include "keyboard/KeyboardDevice.h"
#include "platform/HidrawController.h"
#include "platform/KeyboardNodes.h"
#include "sys/AtomicFile.h"
#include "sys/EventPump.h"

#include <cstring>

namespace q905 {

KeyboardService::KeyboardService(KeyboardServiceOptions options) : options_(std::move(options)) {
  if (options_.emulate) {
    emulatedFirmware_.unlock = EmulatedUnlockSequence();
    emulatedFirmware_.image = SyntheticFirmwareImage();
    emulatedFirmwareInstall_.emplace(emulatedFirmware_);
    // The caller's keyboard is moved out of the options, so from here on emulatedKeyboard_ is its
    // only owner.
    emulatedKeyboard_ =
        options_.emulatedKeyboard ? std::move(options_.emulatedKeyboard) : std::make_unique<EmulatedKeyboard>();
    emulatedController_ = std::make_unique<EmulatedController>();
  }
}

KeyboardService::~KeyboardService() { ReleaseDevices(); }

void KeyboardService::CreateController() {
  // A second call keeps the controller already chosen, since controllerInstall_ and the wiring
  // refer to it.
  if (controller_) return;
  if (emulatedController_) {
    controller_ = emulatedController_.get();
  } else {
    auto hidraw = std::make_unique<HidrawController>();
    // Only the keyboard's own interface is opened at all.
    SelectKeyboardNodes(*hidraw, options_.ids.value_or(ReadKeyboardUsbIds()));
    // Each refusal is kept for AccessProblem as well as passed on, so the reason can still be told
    // when no callback was given.
    hidraw->SetRefusalReporter([this](const QString& devnode, const QString& why) {
      refusedNodes_ << QStringLiteral("%1: %2").arg(devnode, why);
      if (options_.onRefusedNode) options_.onRefusedNode(devnode, why);
    });
    hidraw_ = std::move(hidraw);
    controller_ = hidraw_.get();
  }
  controllerInstall_.emplace(*controller_);
}

bool KeyboardService::CreateDevices() {
  CreateController();
  const bool created = CreateClassDevices(devices_, {[this]() -> std::unique_ptr<DeviceModel> {
                                            if (options_.ids)
                                              return std::make_unique<KeyboardDevice>(*options_.ids, model_, macros_);
                                            return std::make_unique<KeyboardDevice>(model_, macros_);
                                          }},
                                          options_.demo);
  if (!created) return false;
  // The only factory passed above makes a KeyboardDevice, so entry 0 is the keyboard.
  keyboard_ = dynamic_cast<KeyboardDevice*>(devices_.Get(0));
  keyboard_->SetChangeListener([this] { CheckForChanges(); });
  // All five profiles, as the pages have them at start-up.
  model_.LoadProfiles(-1);
  // The baseline is taken after the profiles are loaded, so the first CheckForChanges does not
  // announce their names as changes.
  shown_ = Status();
  return true;
}

void KeyboardService::Connect() {
  if (!controller_) return;
  // The wiring comes before the plug and the search, so that the arrival they cause reaches the
  // table and the reactions.
  ConnectEvents();
  if (emulatedKeyboard_) emulatedController_->Plug(*emulatedKeyboard_);
  controller_->DeviceChange();
}

void KeyboardService::ConnectEvents() {
  if (!controller_) return;
  ConnectDeviceEvents(*controller_, devices_, *reactions_, [this] { CheckForChanges(); });
  wired_ = true;
}

void KeyboardService::SetDeviceReactions(DeviceReactions& reactions) {
  // The installed callbacks hold the reactions object itself, not this pointer, so changing the
  // pointer alone would leave the old object in use.
  reactions_ = &reactions;
  // A wiring already made takes the new reactions.
  if (wired_) ConnectEvents();
}

KeyboardDevice* KeyboardService::Keyboard() const {
  // A front end may have emptied the table itself.
  return keyboard_ && devices_.IndexOf(keyboard_) >= 0 ? keyboard_ : nullptr;
}

void KeyboardService::ReleaseDevices() {
  // Events are cut off first and the change listener next, so neither can call into the service
  // while the devices are destroyed. The destructor comes here again after an explicit call;
  // Keyboard() is then null and the listener step is skipped.
  if (controller_) DisconnectDeviceEvents(*controller_);
  wired_ = false;
  if (KeyboardDevice* keyboard = Keyboard()) keyboard->SetChangeListener({});
  keyboard_ = nullptr;
  devices_.Clear();
}

void KeyboardService::SetEmulatorPlugged(bool plugged) {
  if (!emulatedKeyboard_ || !emulatedController_) return;
  if (plugged)
    emulatedController_->Plug(*emulatedKeyboard_);
  else
    emulatedController_->Unplug(*emulatedKeyboard_);
}

bool KeyboardService::KeyboardReady() const {
  return Keyboard() && Keyboard()->IsOpen() && Keyboard()->Compatible && Keyboard()->SettingsLoaded &&
         Keyboard()->SettingsRead();
}

QString KeyboardService::KeyboardProblem() const {
  // The order decides which reason wins: a keyboard that was open once counts as disconnected even
  // if a node was refused, and a refused node is named before the plain absence of a keyboard.
  if (!Keyboard() || !Keyboard()->IsOpen()) {
    if (claimedOnce_) return QStringLiteral("the keyboard was disconnected");
    if (!refusedNodes_.isEmpty()) return AccessProblem();
    return QStringLiteral("no Q905 keyboard is connected");
  }
  if (!Keyboard()->Compatible)
    return QStringLiteral("the keyboard's firmware %1 is not supported")
        .arg(VersionText(uint16_t(Keyboard()->DeviceVersion)));
  // This is what remains once the other causes are ruled out, so the text only makes sense while
  // KeyboardReady is false.
  return QStringLiteral("the keyboard's settings could not be read");
}

QString KeyboardService::AccessProblem() const {
  return QStringLiteral(
             "cannot open the Q905 keyboard (%1); install the udev rule that \"q905ctl udev-rule\" prints (see "
             "q905ctl(1))")
      .arg(refusedNodes_.join(QStringLiteral("; ")));
}

QString KeyboardService::WriteProblem() const {
  if (!KeyboardReady()) return KeyboardProblem();
  return QStringLiteral("writing profile %1 to the keyboard failed").arg(Keyboard()->Selection.current + 1);
}

bool KeyboardService::KeyboardHoldsCurrentProfile() {
  if (!KeyboardReady()) return false;
  // One differing byte is enough to count the profile as not held; this is how the write
  // operations learn whether their write arrived.
  const KeyboardImage image = model_.Profile(Keyboard()->Selection.current).Image();
  return std::memcmp(&image, &model_.Mirror(), sizeof image) == 0;
}

// Callers must have checked KeyboardReady, as the keyboard is used without a null test. The
// signals go out before the comparison, so front ends hear of the edit even when the result is a
// failure.
ServiceResult KeyboardService::ApplyAndCheck() {
  Keyboard()->ApplyChanges(true);
  CheckForChanges();
  emit profileEdited(Keyboard()->Selection.current);
  if (!KeyboardHoldsCurrentProfile()) return ServiceResult::Fail(ServiceError::Failed, WriteProblem());
  return ServiceResult::Done();
}

void KeyboardService::SelectQuietly(int profile) {
  // The flag is set for the length of this one selection only; left on, it would affect later
  // selections made elsewhere.
  Keyboard()->SuppressProfileSync = true;
  Keyboard()->SelectProfile(profile);
  Keyboard()->SuppressProfileSync = false;
}

KeyboardStatus KeyboardService::Status() const {
  KeyboardStatus status;
  for (int p = 0; p < ProfileCount; ++p) status.profileNames << model_.Profile(p).Name();
  // Without a keyboard object the profile names are still filled in; everything else keeps its
  // default.
  if (!Keyboard()) return status;
  status.connected = KeyboardReady();
  status.deviceName = Keyboard()->Info().name;
  status.productName = Keyboard()->ProductName;
  if (status.connected) status.firmwareVersion = VersionText(uint16_t(Keyboard()->DeviceVersion));
  status.activeProfile = Keyboard()->Selection.active;
  status.currentMode = model_.Profile(status.activeProfile).header.settings[header_byte::CurrentMode];
  status.lighting = Lighting();
  return status;
}

KeyboardLighting KeyboardService::Lighting() const {
  KeyboardLighting lighting;
  if (!Keyboard()) return lighting;
  const uint8_t* header = model_.Profile(Keyboard()->Selection.active).header.settings;
  // The mode byte picks one of the effect bytes, so it is capped to stay among them: with four
  // modes, a stored 9 reads the effect of mode 3.
  const int mode = std::min<int>(header[header_byte::CurrentMode], ModeCount - 1);
  lighting.effect = header[header_byte::Effect0 + mode];
  lighting.brightness = header[header_byte::Brightness];
  lighting.speed = header[header_byte::EffectSpeed];
  lighting.colour = header[header_byte::BasicColor];
  lighting.userMode = header[header_byte::UserMode] != 0;
  return lighting;
}

void KeyboardService::CheckForChanges() {
  const KeyboardStatus now = Status();
  if (Keyboard() && Keyboard()->IsOpen()) claimedOnce_ = true;
  const KeyboardStatus before = shown_;
  // The new status is stored before any signal goes out. A slot that calls back into
  // CheckForChanges then compares with the current state and does not repeat the same signals.
  shown_ = now;
  if (now.connected != before.connected) emit connectionChanged(now.connected);
  if (now.deviceName != before.deviceName) emit deviceNameChanged(now.deviceName);
  if (now.firmwareVersion != before.firmwareVersion) emit firmwareVersionChanged(now.firmwareVersion);
  if (now.activeProfile != before.activeProfile) emit profileChanged(now.activeProfile);
  if (now.currentMode != before.currentMode) emit modeChanged(now.currentMode);
  if (!(now.lighting == before.lighting)) emit lightingChanged(now.lighting);
  if (now.profileNames != before.profileNames) emit profileNamesChanged(now.profileNames);
}

ServiceResult KeyboardService::ActivateProfile(int profile) {
  // The range is tested before the connection, so a bad number is InvalidArgument even with no
  // keyboard plugged in.
  if (profile < 0 || profile >= ProfileCount)
    return ServiceResult::Fail(ServiceError::InvalidArgument,
                               QStringLiteral("profile must be 1 to %1").arg(ProfileCount));
  if (!KeyboardReady()) return ServiceResult::Fail(ServiceError::NotConnected, KeyboardProblem());
  SelectQuietly(profile);
  return ApplyAndCheck();
}

ServiceResult KeyboardService::ResetProfile(int profile) {
  if (profile < 0 || profile >= ProfileCount)
    return ServiceResult::Fail(ServiceError::InvalidArgument,
                               QStringLiteral("profile must be 1 to %1").arg(ProfileCount));
  // This branch needs the keyboard object but no connection, so an inactive profile can be reset
  // while the keyboard is unplugged. Without the object the code falls through to the NotConnected
  // answer.
  if (Keyboard() && profile != Keyboard()->Selection.active) {
    // The keyboard holds the active profile only; another one is reset in its file.
    model_.ResetProfile(profile);
    CheckForChanges();
    emit profileEdited(profile);
    // The reset is already in the model and reported by now; a failed save does not take it back.
    if (!model_.SaveProfiles(profile))
      return ServiceResult::Fail(ServiceError::Failed, WriteFailure(ProfileFilePath(profile)));
    return ServiceResult::Done();
  }
  if (!KeyboardReady()) return ServiceResult::Fail(ServiceError::NotConnected, KeyboardProblem());
  SelectQuietly(profile);
  Keyboard()->ResetCurrentProfile();
  CheckForChanges();
  emit profileEdited(profile);
  if (!KeyboardHoldsCurrentProfile()) return ServiceResult::Fail(ServiceError::Failed, WriteProblem());
  return ServiceResult::Done();
}

}  // namespace q905
