#pragma once
// The OpenRGB SDK server: the keyboard as one controller for the SDK
// clients on this machine. It listens on the loopback addresses only, lets
// in the connections of this user's processes (unless told otherwise), and
// runs on the event loop with non-blocking sockets; every packet is bounded,
// and a client that breaks the protocol loses only its own connection.

#include "openrgb/PeerUid.h"
#include "session/KeyboardService.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace q905::sdk {

inline constexpr int MaxClients = 16;
// Live changes reach the keyboard at most this often, whatever clients send.
inline constexpr uint32_t LiveChangeIntervalMs = 50;

struct ServerOptions {
  quint16 port = 6742;
  bool allowOtherUsers = false;
  // The hidraw node or "emulated", shown as the controller's location.
  QString location;
};

class SdkServer : public QObject {
  Q_OBJECT

 public:
  // The lookup is kept by reference; none: the kernel's.
  SdkServer(KeyboardService& service, ServerOptions options, PeerUidLookup* lookup = nullptr);
  ~SdkServer() override;

  // Listens on 127.0.0.1 and ::1 (where the machine has IPv6); false with
  // the reason when the port cannot be had.
  bool Start(QString* problem);
  void Stop();
  // For the next start.
  void SetPort(quint16 port, bool allowOtherUsers) {
    options_.port = port;
    options_.allowOtherUsers = allowOtherUsers;
  }
  bool Listening() const;
  quint16 Port() const;
  int ClientCount() const { return int(clients_.size()); }

 private:
  struct Client;
  void Accept(QTcpServer& server);
  void Read(const std::shared_ptr<Client>& client);
  // False when the packet breaks the protocol: the connection is closed.
  bool Handle(Client& client, uint32_t device, uint32_t id, const QByteArray& payload);
  void Send(Client& client, uint32_t device, uint32_t id, QByteArrayView payload = {});
  void Drop(QTcpSocket* socket);
  void OnConnection(bool connected);
  // Queues a live change; the first after a quiet spell goes at once, the
  // rest are merged and sent when the interval has passed.
  void QueueLive(const LightingChange& change);
  void FlushLive();
  void ArmQuietSpell(uint32_t ms);
  bool KeyboardThere() const;

  KeyboardService& service_;
  ServerOptions options_;
  SockDiagLookup kernelLookup_;
  PeerUidLookup& lookup_;
  std::unique_ptr<QTcpServer> v4_, v6_;
  // Shared with the read under way: a packet's handling runs the event loop
  // (the keyboard's transfers), in which its own client may be dropped.
  std::vector<std::shared_ptr<Client>> clients_;
  std::optional<LightingChange> pending_;
  int liveTimer_ = 0;
  uint64_t lastLiveUs_ = 0;  // when the last live change was sent
};

}  // namespace q905::sdk
