// A tiny blocking HTTP client over loopback, reading raw bytes so tests see exactly what the
// server wrote.
#pragma once

#include <boost/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorix::lan::testing {

/// A connected blocking socket to 127.0.0.1:port (receive time-out `timeout`); -1 on failure.
int connect_loopback(std::uint16_t port, std::chrono::milliseconds timeout = std::chrono::seconds(10));

/// The same, from a chosen loopback source address ("127.0.0.2"): another peer for the server.
int connect_loopback_from(std::uint16_t port, const char* source,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));

void send_all(int fd, std::string_view bytes);

/// Everything the server sends until it closes (or the time-out passes).
std::string read_until_close(int fd);

/// Sends the bytes, half-closes, and returns everything the server answered.
std::string round_trip(std::uint16_t port, std::string_view bytes);

/// Two connected loopback sockets: a test keeps `ours` and hands `theirs` to the code under test.
struct SocketPair {
  int ours = -1;
  int theirs = -1;
};
SocketPair loopback_socket_pair();

/// True when the other end of `fd` closed within `wait` (no bytes are expected meanwhile).
bool peer_closed_within(int fd, std::chrono::milliseconds wait);

struct HttpReply {
  std::string raw;
  int status = 0;
  std::string head;  // status line and headers, without the blank line
  std::string body;
  boost::json::object json() const;
};

HttpReply parse_reply(std::string raw);

/// One request with a Content-Length (and a bearer token when given).
HttpReply http_call(std::uint16_t port, std::string_view method, std::string_view target, std::string_view body = {},
               std::string_view token = {});

}  // namespace quorix::lan::testing
