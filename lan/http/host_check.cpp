/*
 * Decides whether a Host header value names this server. It strips an optional port, then accepts
 * an IPv4 literal, "localhost", the machine's name or an extra name, compared without case. For
 * example, "Box.Local:8080" matches a machine_name of "box.local".
 */
#include "http/host_check.hpp"

#include "core/ascii_text.hpp"
#include "system/net.hpp"

namespace quorix::lan::http {
namespace {

/// Four decimal numbers of 0 to 255 separated by dots.
bool is_ipv4_literal(std::string_view text) {
  unsigned parts = 0;
  while (true) {
    const auto dot = text.find('.');
    const auto part = text.substr(0, dot);
    // Empty parts, as in "1..2.3" or a trailing dot, and parts longer than three digits are
    // refused.
    if (part.empty() || part.size() > 3) return false;
    unsigned value = 0;
    for (const char c : part) {
      if (!host::is_ascii_digit(c)) return false;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 255) return false;
    ++parts;
    // Exactly four parts: "1.2.3" ends with parts 3, and "1.2.3.4.5" ends with parts 5.
    if (dot == std::string_view::npos) return parts == 4;
    text.remove_prefix(dot + 1);
  }
}

/// Removes a ":port" suffix of one to five digits; false for a malformed port.
bool strip_port(std::string_view& host) {
  // rfind takes the last colon: "[::1]:80" leaves "[::1]", which no rule accepts, and "[::1]"
  // fails on the port "1]".
  const auto colon = host.rfind(':');
  if (colon == std::string_view::npos) return true;
  const auto port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (const char c : port) {
    if (!host::is_ascii_digit(c)) return false;
  }
  host = host.substr(0, colon);
  return true;
}

}  // namespace

bool is_allowed_host(std::string_view host, const HostRules& rules) {
  // A value that is only a port, such as ":80", is empty once stripped and is refused.
  if (!strip_port(host) || host.empty()) return false;
  if (is_ipv4_literal(host)) return true;
  const auto name = host::ascii_lower(host);
  if (name == "localhost") return true;
  if (!rules.machine_name.empty() && name == host::ascii_lower(rules.machine_name)) return true;
  for (const auto& extra : rules.extra_names) {
    if (!extra.empty() && name == host::ascii_lower(extra)) return true;
  }
  return false;
}

std::string system_host_name() { return system::machine_name(); }

}  // namespace quorix::lan::http
