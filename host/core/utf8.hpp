// UTF-8 helpers shared by the host and the LAN server.
#pragma once

#include <string>
#include <string_view>

namespace quorix::host {

/// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace quorix::host
