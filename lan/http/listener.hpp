// Opening the LAN listener (port range, then a port the system chooses) and finding the IPv4
// address to advertise to collaborator devices.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorix::lan::http {

/// Bound to every IPv4 interface in the program; tests and the development tool pass a loopback one.
inline constexpr std::string_view kAnyAddress = "0.0.0.0";

struct Listener {
  int fd = -1;
  std::uint16_t port = 0;
};

/// The ports tried before the fallback: the requested one (47820 for 0) and the following ones,
/// ten in all, never beyond 65534.
std::vector<std::uint16_t> ports_to_try(std::uint16_t requested);

/// A non-blocking listening socket, or one of the three French error texts.
std::variant<Listener, std::string> open_listener(std::uint16_t requested, std::string_view bind_address);

/// Routes probed, in order, to learn which local address faces the network (nothing is sent).
inline constexpr std::array<std::string_view, 7> kRouteCandidates{
    "192.168.1.1:80", "192.168.0.1:80", "192.168.137.1:80", "192.168.43.1:80",
    "10.0.0.1:80",    "172.16.0.1:80",  "8.8.8.8:80",
};

/// The local IPv4 address (host byte order) that a route to `candidate` would use, if any.
using RouteProbe = std::function<std::optional<std::uint32_t>(std::string_view candidate)>;

/// A UDP "connect" (which only selects a route) to the candidate, then its local address.
std::optional<std::uint32_t> probe_route(std::string_view candidate);

/// The first probed address that is not loopback, 0.0.0.0 or link-local; "127.0.0.1" otherwise.
std::string advertised_address(const RouteProbe& probe = probe_route);

std::string ipv4_text(std::uint32_t address_host_order);

}  // namespace quorix::lan::http
