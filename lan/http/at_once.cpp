#include "http/at_once.hpp"

#include <array>
#include <vector>

#include "http/listener.hpp"
#include "system/net.hpp"

namespace quorix::lan::http {
namespace {

/// Everything the socket takes now: the bytes written, or -1 when the peer is gone.
std::ptrdiff_t write_now(int fd, const std::string& head, const Body& body) {
  constexpr std::size_t kMostPieces = 8;  // a body in more pieces is left to a worker
  if (1 + body.piece_count() > kMostPieces) return 0;
  std::vector<std::string_view> pieces;
  pieces.reserve(1 + body.piece_count());
  pieces.emplace_back(head);
  for (const auto piece : body.pieces()) pieces.push_back(piece);
  return system::send_pieces(fd, pieces, true);
}

}  // namespace

bool answer_at_once(Connection& connection, const StatelessAnswer& answer) {
  const int fd = connection.fd;
  std::array<char, kReadChunk> scratch;
  const auto n = system::receive_now(fd, scratch.data(), scratch.size());
  if (n < 0 && system::is_would_block(system::last_socket_error())) return false;  // nothing yet: a worker waits for it
  if (n <= 0) {
    system::close_socket(fd);  // closed or failed before a request: nothing to answer, as a worker would do
    return true;
  }
  connection.received.assign(scratch.data(), static_cast<std::size_t>(n));
  // Only a head that arrived whole and alone: anything after it (a body, a second request) is
  // a worker's to read or drain.
  const auto end = find_head_end(connection.received);
  if (!end || *end != connection.received.size()) return false;
  auto request = parse_head(connection.received);
  if (!request) {
    system::close_socket(fd);  // no request line: no answer, as the reader decides
    return true;
  }
  if (request->content_length != 0) return false;
  request->peer = ipv4_text(connection.peer);
  auto response = answer(*request);
  if (!response) return false;

  const auto head = response_head(*response);
  const auto total = head.size() + response->body.size();
  const auto sent = write_now(fd, head, response->body);
  if (sent < 0 || (static_cast<std::size_t>(sent) == total && !system::has_unread_input(fd))) {
    system::close_socket(fd);  // all written and nothing unread left (or the peer is gone)
    return true;
  }
  // The rest of the answer, or the closing (which may have to drain), is a worker's.
  connection.received.clear();
  connection.unsent = std::make_shared<const PartlySent>(PartlySent{std::move(*response), static_cast<std::size_t>(sent)});
  return false;
}

}  // namespace quorix::lan::http
