#include "http/listener.hpp"

#include <algorithm>

#include "http/limits.hpp"
#include "system/net.hpp"

namespace quorix::lan::http {
namespace {

constexpr int kBacklog = 128;

/// A listening socket on the address and port, or -1 with the system's error set.
int try_listen(std::uint32_t address, std::uint16_t port) {
  // A connection is accepted once its first bytes are in (or after this many seconds): the
  // accept loop then finds the request there and answers it at once, and a peer that connects
  // and says nothing holds no thread meanwhile. Best effort: without it nothing breaks.
  return system::listen_tcp({address, port}, {kBacklog, kDeferAcceptSeconds});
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
  const auto any = system::parse_ipv4(bind_address);
  if (!any) return open_error + "adresse d'écoute invalide (" + std::string(bind_address) + ")";

  int fd = -1;
  for (const auto port : ports_to_try(requested)) {
    fd = try_listen(*any, port);
    if (fd >= 0) break;
  }
  if (fd < 0) {
    fd = try_listen(*any, 0);
    if (fd < 0) return open_error + system::socket_error_text(system::last_socket_error());
  }

  const auto local = system::local_endpoint(fd);
  if (!local) {
    const int saved = system::last_socket_error();
    system::close_socket(fd);
    return "Adresse locale indisponible : " + system::socket_error_text(saved);
  }
  if (!system::set_blocking(fd, false)) {
    const int saved = system::last_socket_error();
    system::close_socket(fd);
    return "Configuration socket impossible : " + system::socket_error_text(saved);
  }
  return Listener{fd, local->port};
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
  const auto remote = system::parse_ipv4(candidate.substr(0, colon));
  if (!remote) return std::nullopt;
  return system::route_source_address({*remote, static_cast<std::uint16_t>(port)});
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
