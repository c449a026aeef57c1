#pragma once
// The keyboard service on the session bus: while it lives it owns the name
// org.q905.Keyboard and exports the service at /org/q905/Keyboard with the
// interface org.q905.Keyboard1 (packaging/org.q905.Keyboard1.xml describes it).
// Properties follow the service's change signals with PropertiesChanged;
// the methods call the service and answer its failures as named errors.
// A call while the program is busy answers the Busy error and changes
// nothing.

#include "session/KeyboardService.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace q905 {

inline constexpr const char* kBusName = "org.q905.Keyboard";
inline constexpr const char* kBusPath = "/org/q905/Keyboard";
inline constexpr const char* kBusInterface = "org.q905.Keyboard1";

enum class BusStart {
  Exported,   // the name is ours and the object is on the bus
  NoBus,      // there is no session bus
  NameTaken,  // another process owns the name
};

struct BusStartResult {
  BusStart state = BusStart::NoBus;
  QString message;  // for the one line on stderr when not exported
};

class KeyboardBus : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.q905.Keyboard1")
  Q_PROPERTY(bool Connected READ IsConnected)
  Q_PROPERTY(QString DeviceName READ DeviceName)
  Q_PROPERTY(QString FirmwareVersion READ FirmwareVersion)
  Q_PROPERTY(int ActiveProfile READ ActiveProfile WRITE SetActiveProfile)
  Q_PROPERTY(int CurrentMode READ CurrentMode)
  Q_PROPERTY(QStringList ProfileNames READ ProfileNames)
  Q_PROPERTY(QVariantMap Lighting READ Lighting)
  Q_PROPERTY(bool Busy READ IsBusy)

 public:
  // busy: whether the program is busy (a dialog's work, a firmware update
  // of the window); the bus's own firmware update counts too.
  KeyboardBus(KeyboardService& service, std::function<bool()> busy,
              QDBusConnection connection = QDBusConnection::sessionBus());
  ~KeyboardBus() override;
  KeyboardBus(const KeyboardBus&) = delete;
  KeyboardBus& operator=(const KeyboardBus&) = delete;

  // Registers the object, then takes the name. Not exported: nothing stays registered.
  BusStartResult Start();
  bool Exported() const { return exported_; }
  // The front end's busy state changed: the Busy property is sent when it differs.
  void CheckBusy();

  bool IsConnected() const;
  QString DeviceName() const;
  QString FirmwareVersion() const;
  int ActiveProfile() const;  // 1..5
  // A refused write keeps the value; a property write cannot answer an error here.
  void SetActiveProfile(int profile);
  int CurrentMode() const;  // 1..4
  QStringList ProfileNames() const;
  QVariantMap Lighting() const;
  bool IsBusy() const;

 public slots:
  Q_SCRIPTABLE QVariantMap Status();
  Q_SCRIPTABLE void ActivateProfile(int profile);
  Q_SCRIPTABLE void SetKeyAction(int profile, int mode, int gkey, const QString& action, const QString& value);
  Q_SCRIPTABLE void SetLighting(const QVariantMap& lighting);
  Q_SCRIPTABLE void ImportProfile(int profile, const QString& path);
  Q_SCRIPTABLE void ExportProfile(int profile, const QString& path);
  Q_SCRIPTABLE QStringList ListMacros();
  Q_SCRIPTABLE void ImportMacro(const QString& path);
  Q_SCRIPTABLE void ExportMacro(const QString& name, const QString& path);
  Q_SCRIPTABLE bool CheckFirmware(const QString& path, QString& verdict);
  Q_SCRIPTABLE void UpdateFirmware(const QString& path);
  // q905ctl's own: its command words, with file names taken from its
  // folder, run here with the exit status, output and error line q905ctl prints.
  Q_SCRIPTABLE int RunCommand(const QStringList& command, const QString& folder, QString& output, QString& error);

 signals:
  Q_SCRIPTABLE void FirmwareProgress(int percent, const QString& text);

 private:
  // Answers a failed result as its named error; true when it was Ok.
  bool Answer(const ServiceResult& result);
  // True, after answering the Busy error, while the program is busy.
  bool RefuseWhileBusy();
  // A path given over the bus: the caller's folder is not ours, so only absolute ones.
  bool AbsolutePath(const QString& path);
  void SendChanged(const QString& property, const QVariant& value);

  KeyboardService& service_;
  std::function<bool()> busy_;
  QDBusConnection connection_;
  bool exported_ = false;
  bool updating_ = false;
  bool shownBusy_ = false;
};

// The named error of a service failure, "org.q905.Keyboard1.Error.Busy" and so on.
QString BusErrorName(ServiceError error);
// The lighting as the bus shows it: 1-based effect and colour like q905ctl.
QVariantMap LightingMap(const KeyboardLighting& lighting);

}  // namespace q905
