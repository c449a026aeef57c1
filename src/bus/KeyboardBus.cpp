/*
 * Puts the keyboard service on the session bus as one exported object. Incoming calls pass a busy
 * check where they would change something, have their numbers shifted from the bus's 1-based
 * counting to the service's 0-based one, and hand the service's result to Answer, which turns a
 * failure into a named error reply. In the other direction the service's change signals become
 * PropertiesChanged messages, which are dropped until Start has succeeded. The busy state joins
 * the front end's callback with the object's own update flag, and CheckBusy reports it only when
 * it flips.
 */
#include "bus/KeyboardBus.h"

#include "cli/ProgramCommand.h"
#include "device/KeyboardLimits.h"
#include "keyboard/KeyboardDevice.h"
#include "text/Texts.h"
#include "update/FirmwareVerdictText.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>

namespace q905 {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// ServiceError grows. None shares the Failed name, so the function has an answer for it too.
QString BusErrorName(ServiceError error) {
  switch (error) {
    case ServiceError::InvalidArgument: return QStringLiteral("org.q905.Keyboard1.Error.InvalidArgument");
    case ServiceError::NotConnected: return QStringLiteral("org.q905.Keyboard1.Error.NotConnected");
    case ServiceError::Busy: return QStringLiteral("org.q905.Keyboard1.Error.Busy");
    case ServiceError::None:
    case ServiceError::Failed: break;
  }
  return QStringLiteral("org.q905.Keyboard1.Error.Failed");
}

// Effect and colour move up by one while brightness and speed stay as they are: effect 0 and
// brightness 3 go out as 1 and 3. SetLighting takes the same offsets off again, so the two must
// change together.
QVariantMap LightingMap(const KeyboardLighting& lighting) {
  return {{QStringLiteral("effect"), lighting.effect + 1},
          {QStringLiteral("brightness"), lighting.brightness},
          {QStringLiteral("speed"), lighting.speed},
          {QStringLiteral("colour"), lighting.colour + 1},
          {QStringLiteral("userMode"), lighting.userMode}};
}

// The service is held by reference and must outlive this object. Each connection has this object
// as its context, so Qt drops it on destruction and no lambda runs on a dead bus object.
KeyboardBus::KeyboardBus(KeyboardService& service, std::function<bool()> busy, QDBusConnection connection)
    : service_(service), busy_(std::move(busy)), connection_(std::move(connection)) {
  connect(&service_, &KeyboardService::connectionChanged, this,
          [this](bool connected) { SendChanged(QStringLiteral("Connected"), connected); });
  connect(&service_, &KeyboardService::deviceNameChanged, this,
          [this](const QString& name) { SendChanged(QStringLiteral("DeviceName"), name); });
  connect(&service_, &KeyboardService::firmwareVersionChanged, this,
          [this](const QString& version) { SendChanged(QStringLiteral("FirmwareVersion"), version); });
  // Profile and mode get the same +1 here as in the property getters; otherwise a client would see
  // one number in the signal and another when it reads the property.
  connect(&service_, &KeyboardService::profileChanged, this,
          [this](int profile) { SendChanged(QStringLiteral("ActiveProfile"), profile + 1); });
  connect(&service_, &KeyboardService::modeChanged, this,
          [this](int mode) { SendChanged(QStringLiteral("CurrentMode"), mode + 1); });
  connect(&service_, &KeyboardService::lightingChanged, this,
          [this](const KeyboardLighting& lighting) { SendChanged(QStringLiteral("Lighting"), LightingMap(lighting)); });
  connect(&service_, &KeyboardService::profileNamesChanged, this,
          [this](const QStringList& names) { SendChanged(QStringLiteral("ProfileNames"), names); });
}

// Without a successful Start nothing is registered by this object, and the name may belong to
// another process, so there is nothing to give back.
KeyboardBus::~KeyboardBus() {
  if (!exported_) return;
  connection_.unregisterObject(QLatin1String(kBusPath));
  connection_.unregisterService(QLatin1String(kBusName));
}

// May fail at three points, and each returns with nothing of this object left on the bus. Needs a
// connected bus; the message in the result is meant for the user.
BusStartResult KeyboardBus::Start() {
  if (!connection_.isConnected())
    return {
        BusStart::NoBus,
        QStringLiteral("no session bus (%1); running without the bus service").arg(connection_.lastError().message())};
  const QString path = QLatin1String(kBusPath);
  const QString name = QLatin1String(kBusName);
  // The object goes up before the name: a client that waits for the name to appear can call at
  // once and finds the object there.
  if (!connection_.registerObject(path, this,
                                  QDBusConnection::ExportScriptableContents | QDBusConnection::ExportAllProperties))
    return {BusStart::NameTaken,
            QStringLiteral("%1 is already exported on the session bus; running without the bus service").arg(path)};
  if (!connection_.registerService(name)) {
    // Takes the first step back, so a failed start does not leave the object reachable on the
    // connection.
    connection_.unregisterObject(path);
    return {BusStart::NameTaken,
            QStringLiteral("the bus name %1 is taken by another process; running without the bus service").arg(name)};
  }
  exported_ = true;
  // The starting point for CheckBusy: only a change from this value is announced.
  shownBusy_ = IsBusy();
  return {BusStart::Exported, {}};
}

// Sends one property per message. The new value travels with it, so the last argument, the list of
// properties a client would have to read again, stays empty.
void KeyboardBus::SendChanged(const QString& property, const QVariant& value) {
  if (!exported_) return;
  QDBusMessage signal = QDBusMessage::createSignal(
      QLatin1String(kBusPath), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
  signal << QLatin1String(kBusInterface) << QVariantMap{{property, value}} << QStringList();
  connection_.send(signal);
}

// Compares with the value last announced, so repeated calls in the same state send nothing.
// Whoever changes something IsBusy depends on has to call this afterwards, as UpdateFirmware does
// on both sides of its work.
void KeyboardBus::CheckBusy() {
  const bool busy = IsBusy();
  if (busy == shownBusy_) return;
  shownBusy_ = busy;
  SendChanged(QStringLiteral("Busy"), busy);
}

bool KeyboardBus::IsConnected() const { return service_.Status().connected; }
QString KeyboardBus::DeviceName() const { return service_.Status().deviceName; }
QString KeyboardBus::FirmwareVersion() const { return service_.Status().firmwareVersion; }
int KeyboardBus::ActiveProfile() const { return service_.Status().activeProfile + 1; }
int KeyboardBus::CurrentMode() const { return service_.Status().currentMode + 1; }
QStringList KeyboardBus::ProfileNames() const { return service_.Status().profileNames; }
QVariantMap KeyboardBus::Lighting() const { return LightingMap(service_.Status().lighting); }
// The callback is tested first because calling an empty std::function throws; without one only the
// bus's own update counts as busy.
bool KeyboardBus::IsBusy() const { return updating_ || (busy_ && busy_()); }

void KeyboardBus::SetActiveProfile(int profile) { ActivateProfile(profile); }

// Outside a D-Bus call there is no message to reply to, so a failure then shows only in the
// returned false. On success nothing is sent here; Qt sends the normal reply when the slot
// returns.
bool KeyboardBus::Answer(const ServiceResult& result) {
  if (result.Ok()) return true;
  if (calledFromDBus()) sendErrorReply(BusErrorName(result.error), result.message);
  return false;
}

// Answer returns false for a failure, so the negation makes this true: the caller must return at
// once, as the error reply is already out.
bool KeyboardBus::RefuseWhileBusy() {
  if (!IsBusy()) return false;
  return !Answer(ServiceResult::Fail(
      ServiceError::Busy,
      QStringLiteral(
          "the program is busy (a dialog or a firmware update); nothing was changed, try again when it is done")));
}

// Unlike RefuseWhileBusy, true means go on. Answer's false for the failure is passed through as
// the refusal.
bool KeyboardBus::AbsolutePath(const QString& path) {
  if (!path.isEmpty() && QFileInfo(path).isAbsolute()) return true;
  return Answer(ServiceResult::Fail(
      ServiceError::InvalidArgument,
      QStringLiteral("\"%1\" is not an absolute path; the program does not know the caller's folder").arg(path)));
}

// Not refused while busy, so a client can ask at any time and read the busy field. The service's
// status is copied once, which keeps the fields taken from it consistent with each other.
QVariantMap KeyboardBus::Status() {
  const KeyboardStatus status = service_.Status();
  return {{QStringLiteral("connected"), status.connected},
          {QStringLiteral("deviceName"), status.deviceName},
          {QStringLiteral("productName"), status.productName},
          {QStringLiteral("firmwareVersion"), status.firmwareVersion},
          {QStringLiteral("activeProfile"), status.activeProfile + 1},
          {QStringLiteral("currentMode"), status.currentMode + 1},
          {QStringLiteral("lighting"), LightingMap(status.lighting)},
          {QStringLiteral("profileNames"), status.profileNames},
          {QStringLiteral("busy"), IsBusy()},
          // A firmware update needs the keyboard claimed only, compatible or not.
          {QStringLiteral("claimed"), service_.Keyboard() && service_.Keyboard()->IsOpen()},
          {QStringLiteral("problem"), status.connected ? QString() : service_.KeyboardProblem()}};
}

// The number is not range-checked here: profile 1 reaches the service as 0, and a 0 as -1. The
// service's result decides the answer.
void KeyboardBus::ActivateProfile(int profile) {
  if (RefuseWhileBusy()) return;
  Answer(service_.ActivateProfile(profile - 1));
}

void KeyboardBus::SetKeyAction(int profile, int mode, int gkey, const QString& action, const QString& value) {
  if (RefuseWhileBusy()) return;
  // An empty value is "no value": no action takes an empty one.
  const std::optional<QString> given = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
  Answer(service_.SetKeyAction(profile - 1, mode - 1, gkey - 1, action, given));
}

// Works all or nothing: the fields are gathered in one change, and the first bad one returns
// before the service is called. With effect 3 and speed 2 the change holds effect 2 and speed 2,
// and the fields not given stay unset.
void KeyboardBus::SetLighting(const QVariantMap& lighting) {
  if (RefuseWhileBusy()) return;
  LightingChange change;
  // Ties a bus key to the member of change it fills. The pointers lead into the local change, so
  // the table must not outlive it.
  struct Field {
    const char* key;
    std::optional<int>* value;
    int offset;  // effect, mode and colour are counted from 1 on the bus
  } fields[] = {{"mode", &change.mode, 1},
                {"effect", &change.effect, 1},
                {"brightness", &change.brightness, 0},
                {"speed", &change.speed, 0},
                {"colour", &change.colour, 1}};
  for (auto it = lighting.begin(); it != lighting.end(); ++it) {
    const Field* field = nullptr;
    for (const Field& f : fields)
      if (it.key() == QLatin1String(f.key)) field = &f;
    bool number = false;
    const int value = it.value().toInt(&number);
    // The type tests are needed because toInt also accepts the text "3" and turns true into 1;
    // both are refused here as not being numbers.
    if (!field || !number || it.value().typeId() == QMetaType::QString || it.value().typeId() == QMetaType::Bool) {
      Answer(ServiceResult::Fail(
          ServiceError::InvalidArgument,
          QStringLiteral("\"%1\" is not a lighting field with a number (mode, effect, brightness, speed, colour)")
              .arg(it.key())));
      return;
    }
    *field->value = value - field->offset;
  }
  // An empty map passes the loop untouched and would otherwise reach the service as a change
  // without content.
  if (lighting.isEmpty()) {
    Answer(ServiceResult::Fail(ServiceError::InvalidArgument, QStringLiteral("no lighting field was given")));
    return;
  }
  Answer(service_.SetLighting(change));
}

void KeyboardBus::ImportProfile(int profile, const QString& path) {
  // The || stops at the first refusal, so a call gets one error reply and not two.
  if (RefuseWhileBusy() || !AbsolutePath(path)) return;
  Answer(service_.ImportProfile(profile - 1, path));
}

void KeyboardBus::ExportProfile(int profile, const QString& path) {
  if (RefuseWhileBusy() || !AbsolutePath(path)) return;
  Answer(service_.ExportProfile(profile - 1, path));
}

QStringList KeyboardBus::ListMacros() {
  QStringList names;
  for (const MacroSummary& macro : service_.ListMacros()) names << macro.name;
  return names;
}

void KeyboardBus::ImportMacro(const QString& path) {
  if (RefuseWhileBusy() || !AbsolutePath(path)) return;
  Answer(service_.ImportMacro(path));
}

void KeyboardBus::ExportMacro(const QString& name, const QString& path) {
  if (RefuseWhileBusy() || !AbsolutePath(path)) return;
  Answer(service_.ExportMacro(name, path));
}

// A rejected file is a normal answer, false with the reason in the line; only a path that is not
// absolute becomes an error reply. Over the bus the reply carries the bool first and then the
// line.
bool KeyboardBus::CheckFirmware(const QString& path, QString& verdictLine) {
  if (!AbsolutePath(path)) return false;
  FirmwareImage image;
  const FirmwareFileVerdict verdict = service_.CheckFirmware(path, image);
  verdictLine = FirmwareVerdictLine(verdict);
  return verdict.accepted;
}

namespace {

// The update's progress as the bus signal: percent and the status text.
class BusProgress : public q905::FirmwareProgress {
 public:
  explicit BusProgress(std::function<void(int, const QString&)> send) : send_(std::move(send)) {}
  void SetProgress(int, int maximum, int position) override {
    maximum_ = maximum;
    SetProgressPosition(position);
  }
  void SetProgressPosition(int position) override {
    // The product is formed in 64 bits, since position times 100 can pass the range of int.
    // Position 50 of 200 gives 25, and a maximum of 0 gives 0 instead of a division by zero.
    const int percent = maximum_ > 0 ? int(int64_t(position) * 100 / maximum_) : 0;
    // Sends on a change of the whole percent only, which keeps a long transfer from flooding the
    // bus.
    if (percent != percent_) send_(percent_ = percent, text_);
  }
  void CompleteProgress() override { send_(percent_ = 100, text_); }
  void ShowStatus(TextId status) override { send_(percent_, text_ = GetText(status)); }

 private:
  std::function<void(int, const QString&)> send_;
  int maximum_ = 0;
  // Differs from every real percentage, so a first 0 is sent. A status shown before any progress
  // goes out with -1, which a receiver has to take as "no bar yet".
  int percent_ = -1;
  QString text_;
};

}  // namespace

// Checks the file first and passes on the very image that was checked. A rejected file ends the
// call before the busy state changes.
void KeyboardBus::UpdateFirmware(const QString& path) {
  if (RefuseWhileBusy() || !AbsolutePath(path)) return;
  FirmwareImage image;
  const FirmwareFileVerdict verdict = service_.CheckFirmware(path, image);
  if (!verdict.accepted) {
    Answer(ServiceResult::Fail(ServiceError::Failed,
                               QStringLiteral("%1: %2; nothing was sent").arg(path, verdict.reason)));
    return;
  }
  // Every other call is refused while the image goes out.
  updating_ = true;
  // Comes after the flag is set, because CheckBusy reads it through IsBusy.
  CheckBusy();
  BusProgress progress([this](int percent, const QString& text) { emit FirmwareProgress(percent, text); });
  const ServiceResult result = service_.UpdateFirmware(image, progress);
  // Cleared before the result is answered, so the change of Busy goes out ahead of the reply and a
  // client that has its reply may call again.
  updating_ = false;
  CheckBusy();
  Answer(result);
}

// After an error reply Qt ignores the return value and the output arguments, so the 1 counts only
// for a direct call. A command that ran and failed is no bus error: its status and error text come
// back in the normal reply.
int KeyboardBus::RunCommand(const QStringList& command, const QString& folder, QString& output, QString& error) {
  if (RefuseWhileBusy() || !AbsolutePath(folder)) return 1;
  const cli::ProgramCommandOutcome outcome = cli::RunProgramCommand(service_, command, folder);
  output = outcome.output;
  error = outcome.error;
  return outcome.status;
}

}  // namespace q905
