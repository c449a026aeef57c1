// The keyboard service on a real session bus (the test runs under its own
// dbus-run-session), driven by the desktop's own clients gdbus and busctl
// and by a second Qt connection.

#include "bus/KeyboardBus.h"
#include "emulator/SyntheticFirmware.h"
#include "keyboard/ProtocolFixture.h"
#include "update/HexText.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QFile>

namespace q905::test {
namespace {

// The exit code stays -1 for a client that was ended by a signal instead of exiting by itself.
struct ClientRun {
  int exitCode = -1;
  QString out, err;
};

// Each test starts with the emulated keyboard plugged in and the service exported on the bus.
// Clients run as separate processes, while the service answers them from this process's event
// loop.
class KeyboardBusTest : public ProtocolTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "the test runs under dbus-run-session";
    PlugAndClaim();
    ASSERT_EQ(bus.Start().state, BusStart::Exported);
  }

  // The client runs while this process answers it.
  static QProcess* Launch(const QString& program, const QStringList& args) {
    // The caller owns the process until Finish deletes it, so each Launch needs one Finish.
    auto* process = new QProcess;
    process->start(program, args);
    return process;
  }
  static ClientRun Finish(QProcess* process) {
    QElapsedTimer timer;
    timer.start();
    // The client waits for a reply that only this thread can send, so blocking in waitForFinished
    // alone would stall both. The loop therefore alternates between handling bus events and short
    // waits for the client, for at most 20 seconds.
    while (process->state() != QProcess::NotRunning && timer.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      process->waitForFinished(5);
    }
    // A monitor stopped with terminate() counts as ended by a signal and gives -1, so the tests
    // that use one look only at its output.
    ClientRun run{process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                  QString::fromUtf8(process->readAllStandardOutput()).trimmed(),
                  QString::fromUtf8(process->readAllStandardError()).trimmed()};
    delete process;
    return run;
  }
  static ClientRun Run(const QString& program, const QStringList& args) { return Finish(Launch(program, args)); }
  static QStringList Gdbus(const QString& method, const QStringList& args = {}) {
    return QStringList{"call", "--session", "--dest", kBusName, "--object-path", kBusPath, "--method", method} + args;
  }
  static void Spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  // Read through the callback given to bus, and declared before it so that it is initialised
  // first.
  bool busy = false;
  KeyboardBus bus{service, [this] { return busy; }};
};

TEST_F(KeyboardBusTest, PropertiesAreReadAndWrittenByTheDesktopsClients) {
  ClientRun read = Run("gdbus", Gdbus("org.freedesktop.DBus.Properties.Get", {kBusInterface, "ActiveProfile"}));
  ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
  // Profiles count from 1 on the bus and from 0 in the device, hence the + 1. In the other
  // direction, writing 3 below makes profile 2 active.
  EXPECT_EQ(read.out, QStringLiteral("(<%1>,)").arg(device->Selection.active + 1));

  ClientRun write =
      Run("busctl", {"--user", "set-property", kBusName, kBusPath, kBusInterface, "ActiveProfile", "i", "3"});
  ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
  EXPECT_EQ(device->Selection.active, 2);
  // Goes past the model: the emulated keyboard itself must hold the image of the newly active
  // profile.
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(2).Image()));

  ClientRun all = Run("gdbus", Gdbus("org.freedesktop.DBus.Properties.GetAll", {kBusInterface}));
  ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
  // Looks for each entry by itself, so the order in which gdbus prints the dictionary does not
  // matter.
  for (const char* name :
       {"'Connected': <true>", "'ActiveProfile': <3>", "'Busy': <false>", "'Lighting': <{", "'ProfileNames': <["})
    EXPECT_TRUE(all.out.contains(QLatin1String(name))) << name << " in " << all.out.toStdString();
}

TEST_F(KeyboardBusTest, AMethodCallReachesTheKeyboard) {
  // A copy, so the call below cannot change it; the two images are then compared byte by byte.
  const KeyboardImage before = model.Profile(device->Selection.active).Image();
  const QString profile = QString::number(device->Selection.active + 1);
  ClientRun set = Run("gdbus", Gdbus("org.q905.Keyboard1.SetKeyAction", {profile, "1", "2", "VolInc", ""}));
  ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
  const KeyboardImage after = model.Profile(device->Selection.active).Image();
  EXPECT_NE(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_TRUE(KeyboardHoldsImage(after));

  ClientRun light = Run("gdbus", Gdbus("org.q905.Keyboard1.SetLighting", {"{'brightness': <2>, 'colour': <4>}"}));
  ASSERT_EQ(light.exitCode, 0) << light.err.toStdString();
  EXPECT_EQ(service.Status().lighting.brightness, 2);
  // Colours count from 1 on the bus, so 4 is stored as 3, while the brightness above is passed
  // through as it is.
  EXPECT_EQ(service.Status().lighting.colour, 3);

  ClientRun status = Run("busctl", {"--user", "call", kBusName, kBusPath, kBusInterface, "Status"});
  ASSERT_EQ(status.exitCode, 0) << status.err.toStdString();
  // busctl prints the type before the value, so for the first profile the text is "activeProfile"
  // in quotes, then i 1.
  EXPECT_TRUE(status.out.contains(QStringLiteral("\"activeProfile\" i %1").arg(profile))) << status.out.toStdString();
}

TEST_F(KeyboardBusTest, FailuresAreNamedErrorsAndChangeNothing) {
  struct Case {
    const char* method;
    QStringList args;
    const char* error;
  } cases[] = {
      {"ActivateProfile", {"9"}, "org.q905.Keyboard1.Error.InvalidArgument"},
      {"SetKeyAction", {"1", "1", "1", "NoSuchAction", ""}, "org.q905.Keyboard1.Error.InvalidArgument"},
      {"SetLighting", {"{'brightness': <'high'>}"}, "org.q905.Keyboard1.Error.InvalidArgument"},
      {"ExportProfile", {"1", "relative.q905"}, "org.q905.Keyboard1.Error.InvalidArgument"},
      {"ImportMacro", {"/nonexistent/macro.mcr"}, "org.q905.Keyboard1.Error.Failed"},
  };
  const KeyboardImage before = model.Profile(device->Selection.active).Image();
  for (const Case& c : cases) {
    ClientRun run = Run("gdbus", Gdbus(QStringLiteral("org.q905.Keyboard1.") + c.method, c.args));
    // gdbus exits with a nonzero status on an error reply and prints the error's name to stderr,
    // which the next line checks.
    EXPECT_NE(run.exitCode, 0) << c.method;
    EXPECT_TRUE(run.err.contains(QLatin1String(c.error))) << c.method << ": " << run.err.toStdString();
  }
  const KeyboardImage after = model.Profile(device->Selection.active).Image();
  // One comparison after all the cases is enough, since a change made by any of them would still
  // show.
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

  controller.Unplug(keyboard);
  // The virtual clock does not move by itself, so pending work is run here to let the service
  // notice the unplugging before the call arrives.
  clock.RunPending();
  ClientRun run = Run("gdbus", Gdbus("org.q905.Keyboard1.ActivateProfile", {"2"}));
  EXPECT_TRUE(run.err.contains(QLatin1String("org.q905.Keyboard1.Error.NotConnected"))) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QLatin1String("the keyboard was disconnected"))) << run.err.toStdString();
}

TEST_F(KeyboardBusTest, ACallWhileTheProgramIsBusyAnswersBusyAndChangesNothing) {
  const int active = device->Selection.active;
  busy = true;
  // Setting the flag sends no notice by itself; CheckBusy makes the bus look at it again. The same
  // pair of steps ends the busy state below.
  bus.CheckBusy();
  // The property write is refused too (this Qt answers a property write without an error).
  Run("busctl", {"--user", "set-property", kBusName, kBusPath, kBusInterface, "ActiveProfile", "i", "4"});
  EXPECT_EQ(device->Selection.active, active);
  ClientRun call = Run("gdbus", Gdbus("org.q905.Keyboard1.ActivateProfile", {"4"}));
  EXPECT_TRUE(call.err.contains(QLatin1String("org.q905.Keyboard1.Error.Busy"))) << call.err.toStdString();
  EXPECT_EQ(device->Selection.active, active);
  // Reading still answers while busy.
  ClientRun read = Run("gdbus", Gdbus("org.freedesktop.DBus.Properties.Get", {kBusInterface, "Busy"}));
  EXPECT_EQ(read.out, QStringLiteral("(<true>,)"));
  busy = false;
  bus.CheckBusy();
  // The same call with the same argument now succeeds, so it was the busy state that refused it
  // before. Profile 4 on the bus is index 3 in the device.
  EXPECT_EQ(Run("gdbus", Gdbus("org.q905.Keyboard1.ActivateProfile", {"4"})).exitCode, 0);
  EXPECT_EQ(device->Selection.active, 3);
}

TEST_F(KeyboardBusTest, ChangesMadeBesideTheBusAreSentAsPropertiesChanged) {
  QProcess* monitor = Launch("gdbus", {"monitor", "--session", "--dest", kBusName, "--object-path", kBusPath});
  Spin(500);  // the monitor's match rule is in place
  // Changed on the device directly, not through a bus call. The mode is 2 here and 3 in the
  // signal, because the bus counts from 1.
  device->SetCurrentMode(2);
  // Gives the signal time to go out and be printed; the monitor would otherwise be stopped too
  // early. It never exits by itself, so it has to be terminated.
  Spin(300);
  monitor->terminate();
  const ClientRun seen = Finish(monitor);
  EXPECT_TRUE(seen.out.contains(QLatin1String("org.freedesktop.DBus.Properties.PropertiesChanged")) &&
              seen.out.contains(QLatin1String("'CurrentMode': <3>")))
      << seen.out.toStdString();
}

TEST_F(KeyboardBusTest, TwoClientsAtOnceAndOneThatLeavesMidCallAreBothServed) {
  // Killed right after its start, so its call may or may not have reached the bus; the service
  // must cope with both.
  QProcess* leaving = Launch("gdbus", Gdbus("org.q905.Keyboard1.ListMacros"));
  leaving->kill();
  QProcess* first = Launch("gdbus", Gdbus("org.q905.Keyboard1.ActivateProfile", {"2"}));
  QProcess* second = Launch("gdbus", Gdbus("org.freedesktop.DBus.Properties.Get", {kBusInterface, "Connected"}));
  // All three were launched before the first Finish, so the event loop in this one already serves
  // the other two.
  Finish(leaving);
  EXPECT_EQ(Finish(first).exitCode, 0);
  EXPECT_EQ(Finish(second).out, QStringLiteral("(<true>,)"));
  EXPECT_EQ(device->Selection.active, 1);
  // After the client that left, the method it had called must still answer.
  EXPECT_EQ(Run("gdbus", Gdbus("org.q905.Keyboard1.ListMacros")).exitCode, 0);
}

TEST_F(KeyboardBusTest, AFirmwareUpdateSendsItsProgressAndTheKeyboardReportsTheNewVersion) {
  // The 0104 and 6954 in the name match the version 1.04 and the sum 6954 in the verdict expected
  // below.
  const QString image = config.File(QStringLiteral("DX-6170-QB2291F-220124-2.00-0104-6954.hex"));
  ASSERT_TRUE(ConfigFolder::Write(image, q905::testing::ToHex(SyntheticFirmwareImage())));
  ClientRun check = Run("gdbus", Gdbus("org.q905.Keyboard1.CheckFirmware", {image}));
  EXPECT_EQ(check.out, QStringLiteral("(true, 'version 1.04, sum 6954, accepted')"));
  // No file was written under this longer name, so the update must fail and leave the keyboard at
  // version 1.03.
  ClientRun rejected = Run("gdbus", Gdbus("org.q905.Keyboard1.UpdateFirmware", {image + ".txt"}));
  EXPECT_TRUE(rejected.err.contains(QLatin1String("org.q905.Keyboard1.Error.Failed"))) << rejected.err.toStdString();
  EXPECT_EQ(service.Status().firmwareVersion, QStringLiteral("1.03"));

  // The monitor has to be listening before the update starts, or the first progress and busy
  // signals would be missed.
  QProcess* monitor = Launch("gdbus", {"monitor", "--session", "--dest", kBusName, "--object-path", kBusPath});
  Spin(500);
  ClientRun update = Run("gdbus", Gdbus("org.q905.Keyboard1.UpdateFirmware", {image}));
  EXPECT_EQ(update.exitCode, 0) << update.err.toStdString();
  clock.RunPending();
  Spin(300);
  monitor->terminate();
  const ClientRun seen = Finish(monitor);
  EXPECT_TRUE(seen.out.contains(QLatin1String("org.q905.Keyboard1.FirmwareProgress (100,"))) << seen.out.toStdString();
  EXPECT_TRUE(seen.out.contains(QLatin1String("'Busy': <true>"))) << seen.out.toStdString();
  EXPECT_FALSE(bus.IsBusy());
  // Waits in virtual time only: at most 50 steps of 100, ending as soon as the new version is
  // reported.
  for (int i = 0; i < 50 && service.Status().firmwareVersion != QStringLiteral("1.04"); ++i) clock.Advance(100);
  EXPECT_EQ(service.Status().firmwareVersion.toStdString(), "1.04");
}

// The members with their types, from introspection XML.
QStringList Members(const QString& xml) {
  // Gives one line per member, so that two descriptions can be compared as text. A property Busy
  // of type b with access read becomes "Busy bread", and an argument of type i with direction in
  // adds " iin" to its method's line.
  QStringList members;
  static const QRegularExpression member(
      QStringLiteral("<(method|property|signal) name=\"(\\w+)\"( type=\"([^\"]+)\" access=\"(\\w+)\")?"));
  // The argument's name is matched but not used, so renaming an argument makes no difference. The
  // attributes must come in this order to be found.
  static const QRegularExpression arg(QStringLiteral("<arg (name=\"\\w+\" )?type=\"([^\"]+)\" direction=\"(\\w+)\""));
  // Starts at the interface's name, and the loop stops at the first closing tag after it, which
  // keeps the other interfaces of the object out of the list.
  const QString body = xml.mid(xml.indexOf(QLatin1String(kBusInterface)));
  for (const QString& element : body.left(body.indexOf(QLatin1String("</interface>"))).split(QLatin1Char('<'))) {
    // Splitting at < removes that character, and the patterns need it back.
    const QString tag = QLatin1Char('<') + element;
    if (const auto m = member.match(tag); m.hasMatch())
      members << m.captured(2) + QLatin1Char(' ') + m.captured(4) + m.captured(5);
    if (const auto a = arg.match(tag); a.hasMatch()) members.last() += QLatin1Char(' ') + a.captured(2) + a.captured(3);
  }
  return members;
}

TEST_F(KeyboardBusTest, TheExportedInterfaceIsTheOneTheRepositoryDescribes) {
  ClientRun run = Run("gdbus", {"introspect", "--session", "--xml", "--dest", kBusName, "--object-path", kBusPath});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  QFile file(QStringLiteral(Q905_SOURCE_DIR "/packaging/org.q905.Keyboard1.xml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList described = Members(QString::fromUtf8(file.readAll()));
  // Guards against two empty lists comparing as equal when the parsing finds nothing. The number
  // has to change when a member is added or removed.
  EXPECT_EQ(described.size(), 21);
  EXPECT_EQ(Members(run.out).join(QLatin1Char('\n')).toStdString(), described.join(QLatin1Char('\n')).toStdString());
}

TEST(KeyboardBusNameTest, ANameTakenByAnotherProcessLeavesTheServiceOffTheBus) {
  // A second connection under its own name is a separate client to the bus, so it can play the
  // other process from inside this one.
  QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
  ASSERT_TRUE(other.registerService(QLatin1String(kBusName)));
  {
    // The inner scope destroys the bus object and the service before the name is given up below.
    test::ConfigFolder config;
    VirtualClock clock;
    ScopedInstall<EventPump> pump{clock};
    KeyboardService service{EmulatedService()};
    KeyboardBus bus(service, {});
    const BusStartResult result = bus.Start();
    EXPECT_EQ(result.state, BusStart::NameTaken);
    EXPECT_TRUE(result.message.contains(QLatin1String("org.q905.Keyboard"))) << result.message.toStdString();
    EXPECT_FALSE(bus.Exported());
    EXPECT_FALSE(QDBusConnection::sessionBus().objectRegisteredAt(QLatin1String(kBusPath)));
  }
  // Later code in this process needs the name free again, and Qt keeps a named connection until it
  // is disconnected by that name.
  other.unregisterService(QLatin1String(kBusName));
  QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

TEST(KeyboardBusNameTest, WithoutASessionBusTheServiceSaysSo) {
  // Nothing listens at this path, so the connection is created but not connected. It is handed to
  // KeyboardBus explicitly, because the test process does have a working session bus.
  QDBusConnection none =
      QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
  test::ConfigFolder config;
  VirtualClock clock;
  ScopedInstall<EventPump> pump{clock};
  KeyboardService service{EmulatedService()};
  KeyboardBus bus(service, {}, none);
  const BusStartResult result = bus.Start();
  EXPECT_EQ(result.state, BusStart::NoBus);
  EXPECT_TRUE(result.message.startsWith(QLatin1String("no session bus"))) << result.message.toStdString();
  QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

}  // namespace
}  // namespace q905::test
