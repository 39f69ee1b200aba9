#include "support/http_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace quorix::lan::testing {

int connect_loopback(std::uint16_t port, std::chrono::milliseconds timeout) {
  return connect_loopback_from(port, nullptr, timeout);
}

int connect_loopback_from(std::uint16_t port, const char* source, std::chrono::milliseconds timeout) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (source != nullptr) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    if (::inet_pton(AF_INET, source, &local.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
      ::close(fd);
      return -1;
    }
  }
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string read_until_close(int fd) {
  std::string out;
  std::array<char, 65536> buf;
  for (;;) {
    const auto n = ::recv(fd, buf.data(), buf.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf.data(), static_cast<std::size_t>(n));
  }
  return out;
}

std::string round_trip(std::uint16_t port, std::string_view bytes) {
  const int fd = connect_loopback(port);
  if (fd < 0) return {};
  send_all(fd, bytes);
  ::shutdown(fd, SHUT_WR);
  auto out = read_until_close(fd);
  ::close(fd);
  return out;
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
