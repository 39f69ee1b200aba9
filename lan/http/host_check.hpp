// Which `Host` values the LAN server answers. A page on another site that rebinds its own name
// to this machine's address reaches the server under that name: refusing every name but ours
// keeps such a page from reading the API.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorix::lan::http {

struct HostRules {
  std::string machine_name;               // this machine's host name (compared without case)
  std::vector<std::string> extra_names;   // further names allowed by the caller (development tool)
};

/// An IPv4 address literal, "localhost", the machine's name or an extra name, each with or
/// without ":port". Anything else (other names, IPv6 literals, an empty value) is refused.
bool is_allowed_host(std::string_view host, const HostRules& rules);

/// This machine's host name as the system gives it; empty when unknown.
std::string system_host_name();

}  // namespace quorix::lan::http
