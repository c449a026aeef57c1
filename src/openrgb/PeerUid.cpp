#include "openrgb/PeerUid.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace q905::sdk {
namespace {

bool FillAddress(const QHostAddress& address, uint8_t family, __be32 (&out)[4]) {
  std::memset(out, 0, sizeof out);
  if (family == AF_INET) {
    const uint32_t v4 = htonl(address.toIPv4Address());
    std::memcpy(out, &v4, 4);
    return true;
  }
  const Q_IPV6ADDR v6 = address.toIPv6Address();
  std::memcpy(out, v6.c, 16);
  return true;
}

std::optional<uint8_t> FamilyOf(const TcpEnds& ends) {
  if (ends.source.protocol() == QAbstractSocket::IPv4Protocol) return AF_INET;
  if (ends.source.protocol() == QAbstractSocket::IPv6Protocol) return AF_INET6;
  return std::nullopt;
}

// Closes the descriptor however the lookup ends.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

QByteArray SockDiagRequest(const TcpEnds& ends) {
  const std::optional<uint8_t> family = FamilyOf(ends);
  if (!family) return {};
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message;
  std::memset(&message, 0, sizeof message);
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST;
  message.request.sdiag_family = *family;
  message.request.sdiag_protocol = IPPROTO_TCP;
  message.request.idiag_states = ~0u;
  message.request.id.idiag_sport = htons(ends.sourcePort);
  message.request.id.idiag_dport = htons(ends.destinationPort);
  FillAddress(ends.source, *family, message.request.id.idiag_src);
  FillAddress(ends.destination, *family, message.request.id.idiag_dst);
  message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  return QByteArray(reinterpret_cast<const char*>(&message), sizeof message);
}

std::optional<uint32_t> UidOfDiagAnswer(QByteArrayView answer, const TcpEnds& ends) {
  qsizetype pos = 0;
  while (answer.size() - pos >= qsizetype(sizeof(nlmsghdr))) {
    nlmsghdr header;
    std::memcpy(&header, answer.data() + pos, sizeof header);
    if (header.nlmsg_len < sizeof header || header.nlmsg_len > uint32_t(answer.size() - pos)) return std::nullopt;
    if (header.nlmsg_type == NLMSG_ERROR || header.nlmsg_type == NLMSG_DONE) return std::nullopt;
    if (header.nlmsg_type == SOCK_DIAG_BY_FAMILY && header.nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
      inet_diag_msg message;
      std::memcpy(&message, answer.data() + pos + NLMSG_HDRLEN, sizeof message);
      if (ntohs(message.id.idiag_sport) == ends.sourcePort && ntohs(message.id.idiag_dport) == ends.destinationPort)
        return message.idiag_uid;
    }
    pos += qsizetype(NLMSG_ALIGN(header.nlmsg_len));
  }
  return std::nullopt;
}

std::optional<uint32_t> SockDiagLookup::PeerUid(const TcpEnds& ends) {
  const QByteArray request = SockDiagRequest(ends);
  if (request.isEmpty()) return std::nullopt;
  Fd socket{::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_INET_DIAG)};
  if (socket.fd < 0) return std::nullopt;
  // The kernel answers a request for one socket at once; the timeout only
  // bounds a kernel that does not.
  timeval timeout{0, 200000};
  ::setsockopt(socket.fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(socket.fd, request.constData(), size_t(request.size()), 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) != request.size())
    return std::nullopt;
  char buffer[8192];
  const ssize_t got = ::recv(socket.fd, buffer, sizeof buffer, 0);
  if (got <= 0) return std::nullopt;
  return UidOfDiagAnswer(QByteArrayView(buffer, got), ends);
}

bool PeerAllowed(std::optional<uint32_t> peerUid, uint32_t ownUid, bool allowOtherUsers) {
  if (allowOtherUsers) return true;
  return peerUid && *peerUid == ownUid;
}

}  // namespace q905::sdk
