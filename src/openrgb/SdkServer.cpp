#include "openrgb/SdkServer.h"

#include "openrgb/KeyboardController.h"
#include "openrgb/SdkProtocol.h"
#include "sys/EventPump.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

#include <algorithm>

namespace q905::sdk {
namespace {

// A client that reads nothing of what it asked for loses its connection
// before its answers fill the memory.
constexpr qint64 MaxUnsent = 1 << 20;

// Whether the change would leave the lighting as it is.
bool ChangesNothing(const LightingChange& change, const KeyboardLighting& now) {
  const auto same = [](const std::optional<int>& value, int current) { return !value || *value == current; };
  return !change.mode && same(change.effect, now.effect) && same(change.brightness, now.brightness) &&
         same(change.speed, now.speed) && same(change.colour, now.colour) && !now.userMode;
}

void Merge(LightingChange& into, const LightingChange& change) {
  if (change.mode) into.mode = change.mode;
  if (change.effect) into.effect = change.effect;
  if (change.brightness) into.brightness = change.brightness;
  if (change.speed) into.speed = change.speed;
  if (change.colour) into.colour = change.colour;
}

}  // namespace

struct SdkServer::Client {
  QTcpSocket* socket = nullptr;  // a child of the server; none once dropped
  PacketFramer framer;
  uint32_t protocol = 0;
  QString name;
};

SdkServer::SdkServer(KeyboardService& service, ServerOptions options, PeerUidLookup* lookup)
    : service_(service), options_(std::move(options)), lookup_(lookup ? *lookup : kernelLookup_) {
  connect(&service_, &KeyboardService::connectionChanged, this, &SdkServer::OnConnection);
}

SdkServer::~SdkServer() { Stop(); }

bool SdkServer::Start(QString* problem) {
  Stop();
  v4_ = std::make_unique<QTcpServer>();
  if (!v4_->listen(QHostAddress::LocalHost, options_.port)) {
    if (problem)
      *problem = QStringLiteral("the OpenRGB SDK server cannot listen on 127.0.0.1 port %1: %2")
                     .arg(options_.port)
                     .arg(v4_->errorString());
    v4_.reset();
    return false;
  }
  const quint16 port = v4_->serverPort();
  v6_ = std::make_unique<QTcpServer>();
  if (!v6_->listen(QHostAddress::LocalHostIPv6, port)) {
    // A machine without IPv6 is served on 127.0.0.1 alone; a port taken on ::1 is a conflict.
    const bool taken = v6_->serverError() == QAbstractSocket::AddressInUseError;
    if (taken) {
      if (problem)
        *problem =
            QStringLiteral("the OpenRGB SDK server cannot listen on ::1 port %1: %2").arg(port).arg(v6_->errorString());
      Stop();
      return false;
    }
    v6_.reset();
  }
  for (QTcpServer* server : {v4_.get(), v6_.get()}) {
    if (!server) continue;
    server->setMaxPendingConnections(MaxClients);
    connect(server, &QTcpServer::newConnection, this, [this, server] { Accept(*server); });
  }
  return true;
}

void SdkServer::Stop() {
  while (!clients_.empty()) Drop(clients_.back()->socket);
  v4_.reset();
  v6_.reset();
  if (liveTimer_) Pump().StopTimer(liveTimer_);
  liveTimer_ = 0;
  pending_.reset();
}

bool SdkServer::Listening() const { return v4_ && v4_->isListening(); }
quint16 SdkServer::Port() const { return Listening() ? v4_->serverPort() : 0; }

void SdkServer::Accept(QTcpServer& server) {
  while (QTcpSocket* socket = server.nextPendingConnection()) {
    socket->setParent(this);
    const TcpEnds ends{socket->peerAddress(), socket->peerPort(), socket->localAddress(), socket->localPort()};
    if (int(clients_.size()) >= MaxClients ||
        !PeerAllowed(lookup_.PeerUid(ends), uint32_t(::getuid()), options_.allowOtherUsers)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Answers go out at once rather than waiting to be merged with the next.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto client = std::make_shared<Client>();
    client->socket = socket;
    clients_.push_back(client);
    connect(socket, &QTcpSocket::readyRead, this, [this, weak = std::weak_ptr<Client>(client)] {
      if (const std::shared_ptr<Client> held = weak.lock()) Read(held);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
  }
}

void SdkServer::Drop(QTcpSocket* socket) {
  const auto it =
      std::find_if(clients_.begin(), clients_.end(), [socket](const auto& c) { return c->socket == socket; });
  if (it == clients_.end()) return;
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  (*it)->socket = nullptr;
  clients_.erase(it);
}

void SdkServer::Read(const std::shared_ptr<Client>& held) {
  Client& client = *held;
  QTcpSocket* socket = client.socket;
  for (;;) {
    if (!client.socket) return;  // dropped while its packet was handled
    if (std::optional<PacketFramer::Frame> frame = client.framer.Take()) {
      const bool fine = Handle(client, frame->header.device, frame->header.id, frame->payload);
      if (!client.socket) return;
      if (!fine || socket->bytesToWrite() > MaxUnsent) return Drop(socket);
      continue;
    }
    // Only what the packet being read needs is taken from the socket.
    const QByteArray more = socket->read(client.framer.Wanted());
    if (more.isEmpty()) return;
    client.framer.Feed(more);
    if (client.framer.Broken()) return Drop(socket);
  }
}

// Asked for every packet: the whole status would build every profile name.
bool SdkServer::KeyboardThere() const { return service_.KeyboardReady(); }

bool SdkServer::Handle(Client& client, uint32_t device, uint32_t id, const QByteArray& payload) {
  const bool forKeyboard = device == 0 && KeyboardThere();
  switch (id) {
    case RequestControllerCount: Send(client, 0, id, UInt32(KeyboardThere() ? 1 : 0)); return true;
    case RequestControllerData: {
      const uint32_t asked = ParseVersion(payload).value_or(0);
      if (forKeyboard)
        Send(client, device, id,
             WriteControllerData(DescribeKeyboard(service_.Status(), options_.location),
                                 std::min(asked, ServerProtocolVersion)));
      return true;
    }
    case RequestProtocolVersion: {
      const std::optional<uint32_t> asked = ParseVersion(payload);
      client.protocol = std::min(asked.value_or(0), ServerProtocolVersion);
      Send(client, 0, id, UInt32(client.protocol));
      return true;
    }
    case SetClientName: client.name = ParseName(payload); return true;
    case RequestProfileList: Send(client, 0, id, EmptyProfileList()); return true;
    case UpdateLeds:
    case UpdateZoneLeds:
    case UpdateSingleLed: {
      const std::optional<LedUpdate> update = ParseLedUpdate(id, payload);
      if (!update) return false;
      if (forKeyboard && update->color) QueueLive(ChangeOfColor(*update->color));
      return true;
    }
    case UpdateMode:
    case SaveMode: {
      const std::optional<ModeUpdate> update = ParseModeUpdate(payload, client.protocol);
      if (!update) return false;
      if (!forKeyboard) return true;
      if (const std::optional<LightingChange> change = ChangeOfMode(*update)) QueueLive(*change);
      if (id == SaveMode) {
        FlushLive();
        service_.SaveLighting();
      }
      return true;
    }
    default:
      // Profiles are the program's own (saving, loading and deleting them
      // is refused without an answer), the one zone keeps its size, the
      // custom mode is the current effect, and unknown packets are skipped.
      return true;
  }
}

void SdkServer::Send(Client& client, uint32_t device, uint32_t id, QByteArrayView payload) {
  if (client.socket) client.socket->write(Packet(device, id, payload));
}

void SdkServer::OnConnection(bool) {
  for (const auto& client : clients_) Send(*client, 0, DeviceListUpdated);
}

void SdkServer::QueueLive(const LightingChange& change) {
  if (!pending_) pending_ = LightingChange{};
  Merge(*pending_, change);
  // A client that sends the same frame again and again costs no transfer.
  if (ChangesNothing(*pending_, service_.Lighting())) {
    pending_.reset();
    return;
  }
  if (!liveTimer_) FlushLive();
}

void SdkServer::FlushLive() {
  if (liveTimer_) Pump().StopTimer(liveTimer_);
  liveTimer_ = 0;
  if (!pending_) return;
  const LightingChange change = *pending_;
  pending_.reset();
  lastLiveUs_ = Pump().MicroTicks();
  // The quiet spell starts before the change is sent: the transfers handle
  // events meanwhile, and what arrives then is merged for the spell's end.
  ArmQuietSpell(LiveChangeIntervalMs);
  service_.SetLightingLive(change);
}

void SdkServer::ArmQuietSpell(uint32_t ms) {
  liveTimer_ = Pump().StartTimer(ms, false, [this] {
    liveTimer_ = 0;
    // A timer may fire a little early; the spell lasts its whole length.
    const uint64_t spent = Pump().MicroTicks() - lastLiveUs_;
    const uint64_t spell = uint64_t(LiveChangeIntervalMs) * 1000;
    if (spent < spell) return ArmQuietSpell(uint32_t((spell - spent + 999) / 1000));
    if (pending_) FlushLive();
  });
}

}  // namespace q905::sdk
