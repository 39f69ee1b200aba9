#include "http/listener.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "http/limits.hpp"

namespace quorix::lan::http {
namespace {

constexpr int kBacklog = 128;

std::string system_text(int error) { return std::system_category().message(error); }

std::optional<sockaddr_in> parse_endpoint(std::string_view address, std::uint16_t port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  if (inet_pton(AF_INET, std::string(address).c_str(), &sa.sin_addr) != 1) return std::nullopt;
  return sa;
}

/// A listening socket on the address and port, or -1 with errno set.
int try_listen(const sockaddr_in& sa) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Lets a restart reuse a port whose old connections linger in TIME_WAIT; on Linux it never
  // allows two live listeners on one port, so the range still moves past a port in use.
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, kBacklog) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  // A connection is accepted once its first bytes are in (or after this many seconds): the
  // accept loop then finds the request there and answers it at once, and a peer that connects
  // and says nothing holds no thread meanwhile. Best effort: without it nothing breaks.
  const int defer_seconds = kDeferAcceptSeconds;
  ::setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &defer_seconds, sizeof defer_seconds);
  return fd;
}

}  // namespace

std::vector<std::uint16_t> ports_to_try(std::uint16_t requested) {
  const unsigned first = requested == 0 ? kDefaultPort : requested;
  const unsigned end = std::min<unsigned>(first + kPortsTried, kHighestRangePort + 1u);
  std::vector<std::uint16_t> ports;
  for (unsigned p = first; p < end; ++p) ports.push_back(static_cast<std::uint16_t>(p));
  return ports;
}

std::variant<Listener, std::string> open_listener(std::uint16_t requested, std::string_view bind_address) {
  const std::string open_error = "Impossible d'ouvrir le port Wi-Fi local : ";
  auto any = parse_endpoint(bind_address, 0);
  if (!any) return open_error + "adresse d'écoute invalide (" + std::string(bind_address) + ")";

  int fd = -1;
  for (const auto port : ports_to_try(requested)) {
    auto sa = *any;
    sa.sin_port = htons(port);
    fd = try_listen(sa);
    if (fd >= 0) break;
  }
  if (fd < 0) {
    fd = try_listen(*any);
    if (fd < 0) return open_error + system_text(errno);
  }

  sockaddr_in local{};
  socklen_t len = sizeof local;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) {
    const int saved = errno;
    ::close(fd);
    return "Adresse locale indisponible : " + system_text(saved);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    const int saved = errno;
    ::close(fd);
    return "Configuration socket impossible : " + system_text(saved);
  }
  return Listener{fd, ntohs(local.sin_port)};
}

std::string ipv4_text(std::uint32_t address_host_order) {
  return std::to_string((address_host_order >> 24) & 0xff) + "." + std::to_string((address_host_order >> 16) & 0xff) +
         "." + std::to_string((address_host_order >> 8) & 0xff) + "." + std::to_string(address_host_order & 0xff);
}

std::optional<std::uint32_t> probe_route(std::string_view candidate) {
  const auto colon = candidate.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  unsigned port = 0;
  for (const char c : candidate.substr(colon + 1)) port = port * 10 + static_cast<unsigned>(c - '0');
  auto remote = parse_endpoint(candidate.substr(0, colon), static_cast<std::uint16_t>(port));
  if (!remote) return std::nullopt;

  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<std::uint32_t> result;
  sockaddr_in any{};
  any.sin_family = AF_INET;
  sockaddr_in local{};
  socklen_t len = sizeof local;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0 &&
      ::connect(fd, reinterpret_cast<const sockaddr*>(&*remote), sizeof *remote) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0 && local.sin_family == AF_INET) {
    result = ntohl(local.sin_addr.s_addr);
  }
  ::close(fd);
  return result;
}

std::string advertised_address(const RouteProbe& probe) {
  for (const auto candidate : kRouteCandidates) {
    const auto address = probe(candidate);
    if (!address) continue;
    const auto first = *address >> 24;
    const bool link_local = (*address >> 16) == ((169u << 8) | 254u);
    if (first != 127 && *address != 0 && !link_local) return ipv4_text(*address);
  }
  return "127.0.0.1";
}

}  // namespace quorix::lan::http
