#pragma once
// The keyboard service: the one object every front end drives the keyboard
// through (the windows, q905ctl, the tests and the benchmarks). It owns the
// controller choice (hidraw nodes or the embedded emulated keyboard, with the
// firmware source that goes with it), the device table with the keyboard
// object, the keyboard model and the macro store; it offers the operations
// the front ends share as methods with result values, and reports changes of
// what they show as signals, whichever front end or the keyboard made them.

#include "device/Q905Device.h"
#include "device/DeviceTable.h"
#include "keyboard/KeyboardModel.h"
#include "macro/MacroStore.h"
#include "session/DeviceReactions.h"
#include "session/ServiceResult.h"
#include "sys/Installed.h"
#include "update/FirmwareProvision.h"
#include "update/FirmwareService.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace q905 {

class EmulatedController;
class EmulatedKeyboard;
class HidController;
class KeyboardDevice;

struct KeyboardServiceOptions {
  // The embedded emulated keyboard instead of the hidraw nodes.
  bool emulate = false;
  // The emulated keyboard to plug in (a test's or benchmark's own kind);
  // none: a factory-new one.
  std::unique_ptr<EmulatedKeyboard> emulatedKeyboard;
  // Every device object is made virtual (the start word "Demo").
  bool demo = false;
  // The USB ids the keyboard object matches; none: the configured ones.
  std::optional<KeyboardUsbIds> ids;
  // A hidraw node with the keyboard's ids that could not be opened.
  std::function<void(const QString& devnode, const QString& why)> onRefusedNode;
};

// What the front ends show of the keyboard.
struct KeyboardLighting {
  int effect = 0;  // of the current mode, 0-based
  int brightness = 0;
  int speed = 0;
  int colour = 0;  // 0-based
  bool userMode = false;
  bool operator==(const KeyboardLighting&) const = default;
};

struct KeyboardStatus {
  bool connected = false;  // plugged in, claimed, compatible and its settings read
  QString deviceName;
  QString productName;
  QString firmwareVersion;  // "1.04", empty while not connected
  int activeProfile = 0;    // 0-based
  int currentMode = 0;      // 0-based
  KeyboardLighting lighting;
  QStringList profileNames;
  bool operator==(const KeyboardStatus&) const = default;
};

// A lighting change: the fields that are set change, 0-based like the record.
struct LightingChange {
  std::optional<int> mode, effect, brightness, speed, colour;
};

struct MacroSummary {
  QString name;
  int events = 0;
};

// Whether the assignment menu's action can be set with this value (or
// none), before anything is asked of the keyboard: the InvalidArgument
// SetKeyAction would answer, or Ok.
ServiceResult CheckKeyActionWords(const QString& action, const std::optional<QString>& value);

class KeyboardService : public QObject {
  Q_OBJECT

 public:
  explicit KeyboardService(KeyboardServiceOptions options);
  ~KeyboardService() override;
  KeyboardService(const KeyboardService&) = delete;
  KeyboardService& operator=(const KeyboardService&) = delete;

  // Makes the controller (installed for the service's lifetime) and the
  // device objects, and loads every profile from the files. The
  // configuration folder must be usable by then. False when the device
  // objects cannot be made.
  bool CreateDevices();
  // Wires the controller's events to the device table, plugs the emulated
  // keyboard in and looks for keyboards.
  void Connect();
  // Only the wiring: a test plugs its keyboard in when it wants to.
  void ConnectEvents();
  // What the front end does when keyboards arrive and leave; without it,
  // the reactions of a front end without windows. Kept by reference.
  void SetDeviceReactions(DeviceReactions& reactions);
  // Ends the wiring and destroys the device objects; the last thing before
  // the front end goes.
  void ReleaseDevices();

  DeviceTable& Devices() { return devices_; }
  KeyboardModel& Model() { return model_; }
  MacroStore& Macros() { return macros_; }
  // The keyboard object; none before CreateDevices and once the table was cleared.
  KeyboardDevice* Keyboard() const;
  HidController* Controller() const { return controller_; }
  // With the emulated keyboard: it and its controller; otherwise none.
  EmulatedKeyboard* Emulator() const { return emulatedKeyboard_.get(); }
  EmulatedController* EmulatorController() const { return emulatedController_.get(); }
  bool Emulated() const { return options_.emulate; }
  // Pulls the emulated keyboard's cable or plugs it back in.
  void SetEmulatorPlugged(bool plugged);

  // Plugged in, claimed, compatible and its settings read.
  bool KeyboardReady() const;
  // Why the keyboard cannot be used, for an error line.
  QString KeyboardProblem() const;
  // Matching keyboard nodes that could not be opened, as "NODE: reason",
  // and the line that names them with the way to allow access.
  const QStringList& RefusedNodes() const { return refusedNodes_; }
  QString AccessProblem() const;

  KeyboardStatus Status() const;
  // Status().lighting, without the rest: asked for every packet of a client.
  KeyboardLighting Lighting() const;

  // Profile 0..4 becomes the keyboard's active profile, written as Apply does.
  ServiceResult ActivateProfile(int profile);
  // Profile 0..4 back to its factory settings: on the keyboard when it is
  // the active one, in its file otherwise.
  ServiceResult ResetProfile(int profile);
  // G key 0..5 of mode 0..3 of profile 0..4 gets the assignment menu's
  // action, with its value (a program, a text or a macro name) where it
  // takes one; the profile is written to the keyboard.
  ServiceResult SetKeyAction(int profile, int mode, int gkey, const QString& action,
                             const std::optional<QString>& value);
  // Changes the active profile's lighting live, then writes it.
  ServiceResult SetLighting(const LightingChange& change);
  // The same change shown by the keyboard only, as the lighting page's
  // controls show it before Apply; the profile stays unwritten.
  ServiceResult SetLightingLive(const LightingChange& change);
  // Writes the active profile's lighting as Apply does.
  ServiceResult SaveLighting();
  ServiceResult ImportProfile(int profile, const QString& path);
  ServiceResult ExportProfile(int profile, const QString& path);

  std::vector<MacroSummary> ListMacros();
  // The name the imported macro got in the store.
  ServiceResult ImportMacro(const QString& path, QString* importedName = nullptr);
  ServiceResult ExportMacro(const QString& name, const QString& path);

  // The file judged as an update of the keyboard would judge it.
  FirmwareFileVerdict CheckFirmware(const QString& path, FirmwareImage& image);
  // Sends the image, checked by CheckFirmware, to the keyboard.
  ServiceResult UpdateFirmware(const FirmwareImage& image, FirmwareProgress& progress);

  // Compares what the front ends show with what they were last told and
  // emits the signals of what differs. The service calls it after its own
  // operations and the keyboard's events; the keyboard object calls it
  // after the windows changed something.
  void CheckForChanges();

 signals:
  void connectionChanged(bool connected);
  void deviceNameChanged(const QString& name);
  void firmwareVersionChanged(const QString& version);
  void profileChanged(int profile);
  void modeChanged(int mode);
  void lightingChanged(const KeyboardLighting& lighting);
  void profileNamesChanged(const QStringList& names);
  // One of the service's operations changed what profile 0..4 holds (an
  // assignment, the lighting, an import or a reset); the windows' own edits
  // are not reported, they show them already.
  void profileEdited(int profile);

 private:
  void CreateController();
  // Writes the current profile as Apply does and checks that it arrived.
  ServiceResult ApplyAndCheck();
  bool KeyboardHoldsCurrentProfile();
  QString WriteProblem() const;
  void SelectQuietly(int profile);
  // Why a profile file operation cannot run: no keyboard object, a profile
  // out of range, or one of the keyboard's own files; none when it can.
  std::optional<ServiceResult> RefuseProfileFile(int profile, const QString& absolute) const;

  KeyboardServiceOptions options_;
  // The built-in firmware image, and with the emulator its own image and unlock sequence.
  InstalledFirmwareSource firmwareSource_;
  ScopedInstall<BuiltInFirmwareSource> firmwareSourceInstall_{firmwareSource_};
  EmulatedFirmware emulatedFirmware_;
  std::optional<ScopedInstall<EmulatedFirmware>> emulatedFirmwareInstall_;
  std::unique_ptr<HidController> hidraw_;
  std::unique_ptr<EmulatedController> emulatedController_;
  std::unique_ptr<EmulatedKeyboard> emulatedKeyboard_;
  HidController* controller_ = nullptr;
  std::optional<ScopedInstall<HidController>> controllerInstall_;
  QStringList refusedNodes_;
  MacroStore macros_;
  KeyboardModel model_;
  DeviceTable devices_;
  KeyboardDevice* keyboard_ = nullptr;
  DeviceReactions headlessReactions_;
  DeviceReactions* reactions_ = &headlessReactions_;
  bool wired_ = false;
  bool claimedOnce_ = false;
  KeyboardStatus shown_;
};

}  // namespace q905
Q_DECLARE_METATYPE(q905::KeyboardLighting)
