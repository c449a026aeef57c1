#pragma once
// Whose process is at the other end of a loopback TCP connection: the
// kernel's socket diagnostics (NETLINK_INET_DIAG) are asked for the socket
// with the connection's addresses and ports, and answer with its owner's uid.

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>

#include <cstdint>
#include <optional>

namespace q905::sdk {

// One TCP connection as the client's socket sees it.
struct TcpEnds {
  QHostAddress source;  // the client's address and port
  quint16 sourcePort = 0;
  QHostAddress destination;  // the server's
  quint16 destinationPort = 0;
};

class PeerUidLookup {
 public:
  virtual ~PeerUidLookup() = default;
  // None when the kernel does not know the socket or cannot be asked.
  virtual std::optional<uint32_t> PeerUid(const TcpEnds& ends) = 0;
};

// The lookup over a netlink socket.
class SockDiagLookup : public PeerUidLookup {
 public:
  std::optional<uint32_t> PeerUid(const TcpEnds& ends) override;
};

// The request message for the socket of the ends; empty for an address
// that is neither IPv4 nor IPv6.
QByteArray SockDiagRequest(const TcpEnds& ends);
// The uid in the kernel's answer, from the message that describes the
// socket with the ends' ports; none for an error, an empty or a malformed answer.
std::optional<uint32_t> UidOfDiagAnswer(QByteArrayView answer, const TcpEnds& ends);

// Whether a connection is let in: its peer is this process's user, or every
// user is allowed. An unknown peer is refused.
bool PeerAllowed(std::optional<uint32_t> peerUid, uint32_t ownUid, bool allowOtherUsers);

}  // namespace q905::sdk
