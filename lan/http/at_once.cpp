#include "http/at_once.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include "http/listener.hpp"

namespace quorix::lan::http {
namespace {

bool would_block() { return errno == EAGAIN || errno == EWOULDBLOCK; }

/// Everything the socket takes now: the bytes written, or -1 when the peer is gone.
std::ptrdiff_t write_now(int fd, const std::string& head, const Body& body) {
  std::vector<std::string_view> pieces;
  pieces.reserve(1 + body.piece_count());
  pieces.emplace_back(head);
  for (const auto piece : body.pieces()) pieces.push_back(piece);
  std::array<iovec, 8> iov;
  if (pieces.size() > iov.size()) return 0;  // a body in many pieces is left to a worker
  for (std::size_t i = 0; i < pieces.size(); ++i) iov[i] = {const_cast<char*>(pieces[i].data()), pieces[i].size()};
  msghdr msg{};
  msg.msg_iov = iov.data();
  msg.msg_iovlen = pieces.size();
  for (;;) {
    const auto sent = ::sendmsg(fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) return sent;
    if (errno == EINTR) continue;
    return would_block() ? 0 : -1;
  }
}

}  // namespace

bool answer_at_once(Connection& connection, const StatelessAnswer& answer) {
  const int fd = connection.fd;
  std::array<char, kReadChunk> scratch;
  std::ptrdiff_t n;
  do {
    n = ::recv(fd, scratch.data(), scratch.size(), MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n < 0 && would_block()) return false;  // nothing yet: a worker waits for it
  if (n <= 0) {
    ::close(fd);  // closed or failed before a request: nothing to answer, as a worker would do
    return true;
  }
  connection.received.assign(scratch.data(), static_cast<std::size_t>(n));
  // Only a head that arrived whole and alone: anything after it (a body, a second request) is
  // a worker's to read or drain.
  const auto end = find_head_end(connection.received);
  if (!end || *end != connection.received.size()) return false;
  auto request = parse_head(connection.received);
  if (!request) {
    ::close(fd);  // no request line: no answer, as the reader decides
    return true;
  }
  if (request->content_length != 0) return false;
  request->peer = ipv4_text(connection.peer);
  auto response = answer(*request);
  if (!response) return false;

  const auto head = response_head(*response);
  const auto total = head.size() + response->body.size();
  const auto sent = write_now(fd, head, response->body);
  char probe;
  if (sent < 0 || (static_cast<std::size_t>(sent) == total && ::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)) {
    ::close(fd);  // all written and nothing unread left (or the peer is gone)
    return true;
  }
  // The rest of the answer, or the closing (which may have to drain), is a worker's.
  connection.received.clear();
  connection.unsent = std::make_shared<const PartlySent>(PartlySent{std::move(*response), static_cast<std::size_t>(sent)});
  return false;
}

}  // namespace quorix::lan::http
