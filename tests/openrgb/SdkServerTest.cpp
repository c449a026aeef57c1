// The server over loopback sockets against the emulated keyboard; its live
// changes are paced on the virtual clock.

#include "keyboard/LightingTables.h"
#include "keyboard/ProtocolFixture.h"
#include "openrgb/SdkProtocol.h"
#include "openrgb/SdkServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <algorithm>

namespace q905::test {
namespace {

using namespace q905::sdk;

class FakeLookup : public PeerUidLookup {
 public:
  // This process's own user unless a test replaces it; the new value counts for connections looked
  // up afterwards.
  std::optional<uint32_t> uid = uint32_t(::getuid());
  std::optional<uint32_t> PeerUid(const TcpEnds&) override { return uid; }
};

// Runs the sockets' events until the condition holds, or a few seconds of real time.
bool Until(const std::function<bool()>& condition) {
  // Server and clients share this thread, so a blocking wait on a socket would keep the server
  // from answering. The deadline is in real time because the sockets don't follow the virtual
  // clock.
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class SdkClient {
 public:
  explicit SdkClient(quint16 port) {
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.connectToHost(QHostAddress::LocalHost, port);
  }
  bool Connected() {
    return Until([this] { return socket.state() == QAbstractSocket::ConnectedState; });
  }
  void Send(uint32_t id, const QByteArray& payload = {}, uint32_t device = 0) {
    socket.write(Packet(device, id, payload));
    // Hands the bytes to the system at once instead of at the next pass of the event loop.
    socket.flush();
  }
  // The next packet from the server, read without the server's bounds (a
  // controller data block is larger than any request); none when none came.
  std::optional<PacketFramer::Frame> Receive() {
    // The header is read first and kept in the member until its whole payload has arrived, so a
    // wait that times out in between can be resumed by the next call. Bytes that are no header end
    // the wait at once, without a frame.
    std::optional<PacketFramer::Frame> frame;
    Until([&] {
      if (!header) {
        if (socket.bytesAvailable() < HeaderSize) return false;
        header = ParseHeader(socket.read(HeaderSize));
        if (!header) return true;
      }
      if (socket.bytesAvailable() < qint64(header->size)) return false;
      frame = PacketFramer::Frame{*header, socket.read(header->size)};
      // Cleared so that the next call starts with a header again.
      header.reset();
      return true;
    });
    return frame;
  }
  bool Closed() {
    // The socket leaves this state as soon as connecting starts, so finding it again means that
    // the connection ended.
    return Until([this] { return socket.state() == QAbstractSocket::UnconnectedState; });
  }
  QTcpSocket socket;
  std::optional<Header> header;
};

// The version 3 layout with one colour; the brightness fields are always written, so the client
// must have announced version 3 or later.
QByteArray ModePayload(int32_t index, uint32_t speed, uint32_t brightness, uint32_t color) {
  QByteArray m;
  const auto u32 = [&m](uint32_t v) { m += UInt32(v); };
  // The explicit length is needed because the literal contains zero bytes: the name's length 2,
  // "M" and its closing zero.
  m += QByteArray("\x02\x00M\x00", 4);
  for (uint32_t v : {uint32_t(index), 0u, 0u, 5u, 0u, 5u, 1u, 1u, speed, brightness, 0u, uint32_t(ColorModeSpecific)})
    u32(v);
  m += QByteArray("\x01\x00", 2);
  u32(color);
  const QByteArray body = UInt32(uint32_t(index)) + m;
  return UInt32(uint32_t(body.size() + 4)) + body;
}

// The size 10 counts itself: 4 bytes of size, 2 of count and 4 of colour.
QByteArray LedsPayload(uint32_t color) { return UInt32(10) + QByteArray("\x01\x00", 2) + UInt32(color); }

class SdkServerTest : public ProtocolTest {
 protected:
  SdkServerTest() {
    ServerOptions options;
    // The system picks a free port, which the tests then ask for with Port().
    options.port = 0;
    options.location = QStringLiteral("emulated");
    server = std::make_unique<SdkServer>(service, options, &lookup);
    QString problem;
    EXPECT_TRUE(server->Start(&problem)) << problem.toStdString();
  }
  // Connects and settles the version before handing the client over. Reading the answer here keeps
  // it out of the test's own Receive calls, and shows that the server has admitted the client.
  std::unique_ptr<SdkClient> Client(uint32_t version = 4) {
    auto client = std::make_unique<SdkClient>(server->Port());
    EXPECT_TRUE(client->Connected());
    client->Send(RequestProtocolVersion, UInt32(version));
    const auto answer = client->Receive();
    EXPECT_TRUE(answer);
    if (answer) {
      EXPECT_EQ(answer->payload, UInt32(std::min<uint32_t>(version, ServerProtocolVersion)));
    }
    return client;
  }
  // Counts the live changes completed since the command at index first, by their closing command.
  // The min keeps the start inside the list if it is shorter than that.
  int LiveChanges(size_t first) {
    const std::vector<uint8_t>& all = keyboard.Commands();
    return int(std::count(all.begin() + long(std::min(first, all.size())), all.end(), keyboard_command::EndLiveChange));
  }

  // Declared before the server, which holds a pointer to it, so it is destroyed after the server.
  FakeLookup lookup;
  std::unique_ptr<SdkServer> server;
};

TEST_F(SdkServerTest, AClientSeesTheKeyboardComeAndGo) {
  auto client = Client(9);  // a newer client gets our version
  client->Send(RequestControllerCount);
  EXPECT_EQ(client->Receive()->payload, UInt32(0));

  PlugAndClaim();
  // The notice comes unasked and packets arrive in order, so it has to be read before the answer
  // to the next request.
  ASSERT_EQ(client->Receive()->header.id, uint32_t(DeviceListUpdated));
  client->Send(RequestControllerCount);
  EXPECT_EQ(client->Receive()->payload, UInt32(1));
  client->Send(RequestControllerData, UInt32(3));
  const auto data = client->Receive();
  ASSERT_TRUE(data);
  // The block's first word is its whole size, that word included.
  EXPECT_EQ(data->payload.first(4), UInt32(uint32_t(data->payload.size())));
  EXPECT_TRUE(data->payload.contains("emulated"));

  controller.Unplug(keyboard);
  clock.RunPending();
  ASSERT_EQ(client->Receive()->header.id, uint32_t(DeviceListUpdated));
  client->Send(RequestControllerCount);
  EXPECT_EQ(client->Receive()->payload, UInt32(0));
}

TEST_F(SdkServerTest, AModeUpdateChangesTheLightingLiveAndSaveModeWritesIt) {
  PlugAndClaim();
  auto client = Client(3);
  // Taken after plugging in, so the commands of claiming the keyboard are not counted.
  const size_t first = keyboard.Commands().size();
  client->Send(UpdateMode, ModePayload(3, 2, 1, 0x00FFFF));
  ASSERT_TRUE(Until([&] { return service.Status().lighting.effect == 3; }));
  EXPECT_EQ(LiveChanges(first), 1);
  const KeyboardLighting live = service.Status().lighting;
  EXPECT_EQ(live.speed, 2);
  EXPECT_EQ(live.brightness, 1);
  EXPECT_EQ(live.colour, 2);  // yellow

  clock.Advance(100);
  client->Send(SaveMode, ModePayload(3, 4, 1, 0x00FFFF));
  ASSERT_TRUE(Until([&] { return service.Status().lighting.speed == 4; }));
  // The new speed in the status could come from a live change as well; comparing the keyboard with
  // the active profile's image shows that it was stored.
  EXPECT_TRUE(KeyboardHoldsImage(model.Profile(device->Selection.active).Image()));
}

TEST_F(SdkServerTest, LedUpdatesAreCoalescedAndTheLastColourWins) {
  PlugAndClaim();
  auto client = Client();
  const size_t first = keyboard.Commands().size();
  // 200 updates in one second of the clock: one every 5 ms, whatever the
  // live changes' transfers take meanwhile.
  const uint64_t start = clock.Elapsed();
  for (int i = 0; i < 200; ++i) {
    const uint64_t due = start + uint64_t(i) * 5;
    // The transfers move the clock too, so it is advanced just by what is missing until the update
    // is due: update 10 is due 50 ms after the start.
    if (clock.Elapsed() < due) clock.Advance(uint32_t(due - clock.Elapsed()));
    // Red and green alternate so that neighbouring updates differ, and blue comes once, as the
    // very last.
    const uint32_t color = i == 199 ? 0xFF0000 : (i % 2 ? 0x0000FF : 0x00FF00);
    // One write: the count's answer shows the update was read.
    client->socket.write(Packet(0, UpdateLeds, LedsPayload(color)) + Packet(0, RequestControllerCount));
    // Waiting for the count ties the socket's real time to the virtual clock: the update has been
    // read before the clock moves on.
    ASSERT_TRUE(client->Receive());
  }
  if (clock.Elapsed() < start + 999) clock.Advance(uint32_t(start + 999 - clock.Elapsed()));
  // The upper bound shows that updates are merged, the lower one that changes still flow during
  // the stream instead of waiting for its end.
  EXPECT_LE(LiveChanges(first), 20);
  EXPECT_GE(LiveChanges(first), 10);
  // Gives a colour still held back by the pacing time to go out.
  clock.Advance(100);
  EXPECT_EQ(service.Status().lighting.colour, 5);  // blue, the last
}

TEST_F(SdkServerTest, ABadClientLosesOnlyItsOwnConnection) {
  PlugAndClaim();
  auto good = Client();
  // The first two fail in the framing. The third is a well-formed packet whose payload ends right
  // after the index, so it is refused when the mode is parsed.
  struct Case {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"garbage", QByteArray("hello there, this is no packet")},
      {"huge size", QByteArray("ORGB") + UInt32(0) + UInt32(UpdateLeds) + UInt32(0xFFFFFFFF)},
      {"a short mode update", Packet(0, UpdateMode, UInt32(8) + UInt32(0))},
  };
  for (const Case& c : cases) {
    SdkClient bad(server->Port());
    ASSERT_TRUE(bad.Connected()) << c.what;
    bad.socket.write(c.bytes);
    EXPECT_TRUE(bad.Closed()) << c.what;
  }
  {
    // Half a packet, then gone.
    SdkClient vanishing(server->Port());
    ASSERT_TRUE(vanishing.Connected());
    // The 16 bytes of header and 3 of the 6 payload bytes.
    vanishing.socket.write(Packet(0, SetClientName, QByteArray("abcdef")).first(19));
    vanishing.socket.flush();
    // Both waits come before the socket is destroyed at the end of the block: the server must have
    // taken the client in, and the half packet must have left, or the case would test a plain
    // disconnect.
    ASSERT_TRUE(Until([&] { return server->ClientCount() == 2; }));
    ASSERT_TRUE(Until([&] { return vanishing.socket.bytesToWrite() == 0; }));
  }
  ASSERT_TRUE(Until([&] { return server->ClientCount() == 1; }));
  // The first client's connection still answers after all the others are gone.
  good->Send(RequestControllerCount);
  EXPECT_EQ(good->Receive()->payload, UInt32(1));
}

TEST_F(SdkServerTest, OtherUsersAndTheSeventeenthClientAreRefused) {
  lookup.uid = uint32_t(::getuid()) + 1;
  // Connected() is not checked, since the server may close the connection before that state is
  // seen.
  SdkClient stranger(server->Port());
  EXPECT_TRUE(stranger.Closed());
  lookup.uid = std::nullopt;
  SdkClient unknown(server->Port());
  EXPECT_TRUE(unknown.Closed());

  lookup.uid = uint32_t(::getuid());
  std::vector<std::unique_ptr<SdkClient>> clients;
  // Client() finishes the version exchange, so all the places are really taken before the extra
  // one connects.
  for (int i = 0; i < MaxClients; ++i) clients.push_back(Client());
  EXPECT_EQ(server->ClientCount(), MaxClients);
  // The system may still complete this connection; the refusal is the server closing it, with its
  // count unchanged.
  SdkClient extra(server->Port());
  EXPECT_TRUE(extra.Closed());
  EXPECT_EQ(server->ClientCount(), MaxClients);
}

TEST_F(SdkServerTest, AUsedPortIsReported) {
  ServerOptions options;
  // The fixture's server is listening on this port already, so Start has to fail and name the port
  // in its message.
  options.port = server->Port();
  SdkServer second(service, options, &lookup);
  QString problem;
  EXPECT_FALSE(second.Start(&problem));
  EXPECT_TRUE(problem.contains(QString::number(server->Port()))) << problem.toStdString();
  EXPECT_FALSE(second.Listening());
}

}  // namespace
}  // namespace q905::test
