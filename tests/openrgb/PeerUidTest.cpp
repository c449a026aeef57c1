// The peer check: the kernel's answer read for the connection's owner, with
// faked answers, and one real lookup of this process's own connection.

#include "openrgb/PeerUid.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

namespace q905::sdk {
namespace {

// Seen from the peer: its own port 40000 is the source and 6742 the destination, the same order as
// the ports passed to DiagMessage.
const TcpEnds Ends{QHostAddress::LocalHost, 40000, QHostAddress::LocalHost, 6742};

// Lays a netlink header and one socket's entry back to back as the kernel does, with a length
// covering both. Ports go in network byte order, the uid in host order. Family and addresses stay
// zero, so the cases tell sockets apart by their ports.
QByteArray DiagMessage(uint16_t type, uint16_t sport, uint16_t dport, uint32_t uid) {
  struct {
    nlmsghdr header;
    inet_diag_msg message;
  } m;
  std::memset(&m, 0, sizeof m);
  m.header.nlmsg_len = sizeof m;
  m.header.nlmsg_type = type;
  m.message.id.idiag_sport = htons(sport);
  m.message.id.idiag_dport = htons(dport);
  m.message.idiag_uid = uid;
  return QByteArray(reinterpret_cast<const char*>(&m), sizeof m);
}

// The entry for port 40001 has to be stepped over by its length to reach uid 1000 behind it. The
// error carries matching ports and a uid, yet must give none, because the type decides first. The
// last two cases have lengths that don't fit: one byte more than is there, and zero, which would
// not move a walk forward.
TEST(PeerUid, TheOwnerIsReadFromTheMessageOfTheConnection) {
  const QByteArray mine = DiagMessage(SOCK_DIAG_BY_FAMILY, 40000, 6742, 1000);
  struct Case {
    const char* what;
    QByteArray answer;
    std::optional<uint32_t> uid;
  } cases[] = {
      {"the socket", mine, 1000u},
      {"another socket first", DiagMessage(SOCK_DIAG_BY_FAMILY, 40001, 6742, 0) + mine, 1000u},
      {"an error", DiagMessage(NLMSG_ERROR, 40000, 6742, 1000), std::nullopt},
      {"done, nothing found", DiagMessage(NLMSG_DONE, 0, 0, 0), std::nullopt},
      {"empty", QByteArray(), std::nullopt},
      {"cut short", mine.first(mine.size() - 1), std::nullopt},
      {"a length of zero", QByteArray(int(sizeof(nlmsghdr)), '\0'), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(UidOfDiagAnswer(c.answer, Ends), c.uid) << c.what;
}

TEST(PeerUid, TheRequestNamesTheConnectionsEnds) {
  const QByteArray request = SockDiagRequest(Ends);
  ASSERT_EQ(request.size(), qsizetype(sizeof(nlmsghdr) + sizeof(inet_diag_req_v2)));
  inet_diag_req_v2 r;
  // Copied out rather than read through a cast pointer, since the byte array promises no alignment
  // for the struct.
  std::memcpy(&r, request.constData() + sizeof(nlmsghdr), sizeof r);
  EXPECT_EQ(r.sdiag_family, AF_INET);
  EXPECT_EQ(r.sdiag_protocol, IPPROTO_TCP);
  EXPECT_EQ(ntohs(r.id.idiag_sport), 40000);
  EXPECT_EQ(ntohs(r.id.idiag_dport), 6742);
  EXPECT_EQ(ntohl(r.id.idiag_src[0]), 0x7F000001u);
  // The family is the first byte of the request struct, so the byte right behind the netlink
  // header shows it.
  EXPECT_EQ(
      SockDiagRequest({QHostAddress(QHostAddress::LocalHostIPv6), 1, QHostAddress(QHostAddress::LocalHostIPv6), 2})
          .constData()[sizeof(nlmsghdr)],
      char(AF_INET6));
  EXPECT_TRUE(SockDiagRequest({}).isEmpty());
}

// With 1000 as the own user, even uid 0 is refused, and so is a peer whose uid could not be found.
// The 99999 merely prints in place of a missing uid.
TEST(PeerUid, OnlyTheOwnUserIsLetInUnlessEveryUserIsAllowed) {
  struct Case {
    std::optional<uint32_t> peer;
    bool allowOthers;
    bool allowed;
  } cases[] = {{1000u, false, true},         {1001u, false, false}, {0u, false, false},
               {std::nullopt, false, false}, {1001u, true, true},   {std::nullopt, true, true}};
  for (const Case& c : cases)
    EXPECT_EQ(PeerAllowed(c.peer, 1000, c.allowOthers), c.allowed) << c.peer.value_or(99999) << c.allowOthers;
}

TEST(PeerUid, TheKernelNamesThisProcesssUserForItsOwnConnection) {
  QTcpServer server;
  // Port 0 lets the system pick a free one. The connection completes in the listen queue, so the
  // client can connect without the server's event loop running.
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.serverPort());
  ASSERT_TRUE(client.waitForConnected(5000));
  const TcpEnds ends{client.localAddress(), client.localPort(), client.peerAddress(), client.peerPort()};
  const std::optional<uint32_t> uid = SockDiagLookup().PeerUid(ends);
  // No answer skips the test instead of failing it; a wrong uid still fails.
  if (!uid) GTEST_SKIP() << "socket diagnostics are not available here";
  EXPECT_EQ(*uid, uint32_t(::getuid()));
}

}  // namespace
}  // namespace q905::sdk
