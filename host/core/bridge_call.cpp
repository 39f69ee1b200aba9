/*
 * Turns the page's bridge text into a command name and its arguments, or into a BridgeError.
 * Parsing uses an error code, so malformed input never throws.
 */
#include "core/bridge_call.hpp"

namespace quorix::host {

std::variant<BridgeCall, BridgeError> decode_bridge_call(std::string_view text) {
  boost::system::error_code ec;
  auto parsed = boost::json::parse(text, ec);
  if (ec || !parsed.is_object()) return BridgeError::NotAnObject;
  auto& call = parsed.get_object();
  const auto* command = call.if_contains("commande");
  // An empty name counts as no command.
  if (command == nullptr || !command->is_string() || command->get_string().empty()) return BridgeError::NoCommand;
  BridgeCall decoded{std::string(command->get_string()), nullptr};
  // Moved, not copied: a snapshot argument can weigh megabytes.
  if (auto* args = call.if_contains("args")) decoded.args = std::move(*args);
  return decoded;
}

}  // namespace quorix::host
