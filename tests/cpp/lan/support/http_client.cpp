/*
 * Blocking loopback socket helpers that let tests talk to the server byte for byte. `http_call`
 * builds a minimal HTTP/1.1 request. `round_trip` connects, sends it, half-closes and reads until
 * the server closes. `parse_reply` splits the raw answer into head, body and status.
 * `loopback_socket_pair` and `peer_closed_within` give a test both ends of a real connection and a
 * way to see one end closed.
 */
#include "support/http_client.hpp"

#include <array>

#include "system/net.hpp"

namespace quorix::lan::testing {

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

}  // namespace

int connect_loopback(std::uint16_t port, std::chrono::milliseconds timeout) {
  return connect_loopback_from(port, nullptr, timeout);
}

int connect_loopback_from(std::uint16_t port, const char* source, std::chrono::milliseconds timeout) {
  std::optional<std::uint32_t> from;
  // A source that does not parse gives -1 with no connect attempt.
  if (source != nullptr) {
    from = system::parse_ipv4(source);
    if (!from) return -1;
  }
  return system::connect_tcp({kLoopback, port}, from, timeout);
}

void send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::string_view piece[] = {bytes};
    const auto n = system::send_pieces(fd, piece);
    // On an error or a zero-byte send, the rest is silently dropped.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string read_until_close(int fd) {
  std::string out;
  std::array<char, 65536> buf;
  for (;;) {
    const auto n = system::receive(fd, buf.data(), buf.size());
    // Zero marks the close; a negative result, such as the receive time-out, also ends the read
    // and keeps what arrived.
    if (n <= 0) break;
    out.append(buf.data(), static_cast<std::size_t>(n));
  }
  return out;
}

std::string round_trip(std::uint16_t port, std::string_view bytes) {
  const int fd = connect_loopback(port);
  if (fd < 0) return {};
  send_all(fd, bytes);
  // Half-closing marks the request complete while the answer can still be read.
  system::shutdown_send(fd);
  auto out = read_until_close(fd);
  system::close_socket(fd);
  return out;
}

SocketPair loopback_socket_pair() {
  SocketPair pair;
  // Port 0 lets the system choose a port; local_endpoint reads the chosen port back for the
  // connect.
  const int listener = system::listen_tcp({kLoopback, 0}, {});
  const auto at = listener >= 0 ? system::local_endpoint(listener) : std::nullopt;
  if (at) {
    pair.ours = system::connect_tcp(*at, std::nullopt, std::chrono::seconds(10));
    std::uint32_t peer = 0;
    // The listener is non-blocking only once the server sets it: here accept waits.
    if (pair.ours >= 0) pair.theirs = system::accept_connection(listener, peer);
  }
  if (listener >= 0) system::close_socket(listener);
  return pair;
}

bool peer_closed_within(int fd, std::chrono::milliseconds wait) {
  system::set_receive_timeout(fd, wait);
  char byte;
  const auto n = system::receive(fd, &byte, 1);
  // A time-out, an error or an arriving byte all count as not closed.
  return n == 0;
}

boost::json::object HttpReply::json() const {
  std::error_code ec;
  auto v = boost::json::parse(body, ec);
  if (ec || !v.is_object()) return {};
  return v.get_object();
}

HttpReply parse_reply(std::string raw) {
  HttpReply reply;
  reply.raw = std::move(raw);
  const auto end = reply.raw.find("\r\n\r\n");
  if (end == std::string::npos) return reply;
  reply.head = reply.raw.substr(0, end);
  reply.body = reply.raw.substr(end + 4);
  // E.g. "HTTP/1.1 429 Too Many Requests" gives 429 from offset 9; any other first line, or one
  // shorter than 12 characters, leaves status 0.
  if (reply.head.starts_with("HTTP/1.1 ") && reply.head.size() >= 12) reply.status = std::stoi(reply.head.substr(9, 3));
  return reply;
}

HttpReply http_call(std::uint16_t port, std::string_view method, std::string_view target, std::string_view body,
               std::string_view token) {
  std::string request = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!token.empty()) request += "Authorization: Bearer " + std::string(token) + "\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  request += body;
  return parse_reply(round_trip(port, request));
}

}  // namespace quorix::lan::testing
