// One call from the page over the host bridge, {"commande": name, "args": {...}}, decoded the same
// way by the window and by quorix-lan-dev.
#pragma once

#include <boost/json.hpp>

#include <string>
#include <string_view>
#include <variant>

namespace quorix::host {

struct BridgeCall {
  std::string command;
  boost::json::value args;  // null when absent; the command table checks the rest
};

enum class BridgeError {
  NotAnObject,  // not JSON, or JSON other than an object
  NoCommand,    // "commande" missing, empty or not a text
};

std::variant<BridgeCall, BridgeError> decode_bridge_call(std::string_view text);

}  // namespace quorix::host
