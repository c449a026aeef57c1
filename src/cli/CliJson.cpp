/*
 * Builds the JSON answers of q905ctl from the same session the plain text commands use. Each
 * function gathers its values into one QJsonObject and hands it to a shared writer, so one call
 * prints at most one document. Positions such as profile, mode and key are counted from 1, as on
 * the command line, although they are stored from 0. Failures are told through the error string
 * and the exit status, not inside the JSON.
 */
#include "cli/CliJson.h"

#include "cli/CommandTarget.h"
#include "device/KeyboardLimits.h"
#include "keyboard/KeyActionCaption.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace q905::cli {
namespace {

// toJson returns UTF-8 bytes, which are decoded again because the stream takes text. The indented
// form ends with a newline, so none is added.
void Write(QTextStream& out, const QJsonObject& object) {
  out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

}  // namespace

int StatusJson(CommandTarget& session, QTextStream& out, QString& error) {
  // Returns before anything is written, so a keyboard that is not ready leaves stdout empty
  // instead of holding a partial object.
  if (!session.KeyboardReady()) {
    error = session.KeyboardProblem();
    return ExitFailed;
  }
  KeyboardDevice& keyboard = session.Keyboard();
  KeyboardModel& model = session.Model();
  const int active = keyboard.Selection.active;
  keyboard.Selection.current = active;
  const ProfileRecord& profile = model.Profile(active);
  const uint8_t* header = profile.header.settings;
  QJsonArray effects;
  // The effects lie in consecutive header bytes, one for each mode, starting at Effect0. A stored
  // 0 is shown as 1, the number "light set --effect" takes.
  for (int m = 0; m < ModeCount; ++m) effects.append(header[header_byte::Effect0 + m] + 1);
  QJsonArray keys;
  for (int k = 0; k < MacroKeyCount; ++k) {
    // The call takes the key's index from 0, while the object below shows it as k + 1.
    const KeyActionCaption caption = DescribeKeyAction(model, k, active, keyboard.Info().presetKeyCaption);
    keys.append(QJsonObject{{"key", k + 1}, {"code", caption.code}, {"caption", caption.text}});
  }
  // One byte holds four switches, read by mask below. A value of 0x41, for example, gives
  // noShiftTab and wasdArrowsExchanged as true and the other two as false.
  const uint8_t options = header[header_byte::GameOptions];
  // Mode, effect and colour are raised by one, but brightness and speed are levels with a real 0
  // and go out as stored. Scripts depend on these key names, so renaming one breaks its readers.
  Write(out, QJsonObject{
                 {"device", QJsonObject{{"name", keyboard.Info().name},
                                        {"product", keyboard.ProductName},
                                        {"firmware", VersionText(uint16_t(keyboard.DeviceVersion))}}},
                 {"activeProfile", active + 1},
                 {"profileName", profile.Name()},
                 {"currentMode", header[header_byte::CurrentMode] + 1},
                 {"modeEffects", effects},
                 {"userLighting", header[header_byte::UserMode] != 0},
                 {"brightness", header[header_byte::Brightness]},
                 {"speed", header[header_byte::EffectSpeed]},
                 {"colour", header[header_byte::BasicColor] + 1},
                 {"gameMode", header[header_byte::GameMode] != 0},
                 {"gameModeOptions", QJsonObject{{"noShiftTab", (options & 0x01) != 0},
                                                 {"noAltTab", (options & 0x02) != 0},
                                                 {"noAltF4", (options & 0x04) != 0},
                                                 {"wasdArrowsExchanged", (options & 0x40) != 0}}},
                 {"repeatDelay", int(profile.repeatDelay.Get())},
                 {"repeatSpeed", int(profile.repeatSpeed.Get())},
                 {"keys", keys},
             });
  return ExitOk;
}

int DevicesJson(CommandTarget& session, QTextStream& out, QString& error) {
  KeyboardDevice& keyboard = session.Keyboard();
  QJsonArray devices;
  for (const HidDeviceRef& device : session.Controller().Devices()) {
    // Devices that are not the keyboard are left out, so the array may end up empty.
    if (!keyboard.MatchHidDevice(*device)) continue;
    const uint16_t version = device->Attributes().versionNumber;
    devices.append(
        QJsonObject{{"name", keyboard.Info().name},
                    {"product", device->ProductName()},
                    {"firmware", VersionText(version)},
                    {"compatible", keyboard.Info().minVersion <= version && version <= keyboard.Info().maxVersion}});
  }
  // Written even when the array is empty: a reader still gets a valid document, and the exit
  // status and error line tell that nothing was found.
  Write(out, QJsonObject{{"devices", devices}});
  if (!devices.isEmpty()) return ExitOk;
  error = session.HasRefusedNodes() ? session.AccessProblem() : QStringLiteral("no keyboard found");
  return ExitFailed;
}

// An empty store is no failure: it gives an empty array and ExitOk. The numbers follow the same
// order as the plain list.
int MacroListJson(CommandTarget& session, QTextStream& out) {
  QJsonArray macros;
  int number = 0;
  for (const MacroSummary& macro : session.Service().ListMacros())
    macros.append(QJsonObject{{"number", ++number}, {"name", macro.name}, {"events", macro.events}});
  Write(out, QJsonObject{{"macros", macros}});
  return ExitOk;
}

}  // namespace q905::cli
