// The host bridge carried over web messages, for webviews whose page talks to the host by posting
// JSON messages rather than calling a handler that answers (the Windows webview). The page posts
// {"id": n, "commande": name, "args": {...}}; the host posts back {"id": n, "ok": true,
// "resultat": value} or {"id": n, "ok": false, "erreur": text}, and the page's promise n settles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/bridge_call.hpp"
#include "core/command_table.hpp"

namespace quorix::host {

/// What the page posted.
struct WebBridgeCall {
  std::uint64_t id;
  std::variant<BridgeCall, BridgeError> call;
};
struct CloseReady {};  // the page ran its last cycle: the window may close
struct Unanswerable {};  // no id to answer under: not a call of ours

using WebMessage = std::variant<WebBridgeCall, CloseReady, Unanswerable>;

/// Reads a message the page posted (as JSON text). Any other shape is Unanswerable.
WebMessage decode_web_message(std::string_view json);

/// The answer to call `id`, as JSON text.
std::string encode_web_reply(std::uint64_t id, const CommandResult& result);

/// The answer to a call whose command could not be read.
std::string encode_web_refusal(std::uint64_t id, BridgeError error);

/// True when `uri` lies in `origin` ("https://app.localhost"): the origin itself or a path under it.
/// A look-alike ("https://app.localhost.evil.example/") is not.
bool is_in_origin(std::string_view uri, std::string_view origin);

/// The asset path a request of the page asks for ("/assets/app.js" for
/// "https://app.localhost/assets/app.js?v=2#top"), or nullopt when it is not in `origin`.
std::optional<std::string> asset_path_in_origin(std::string_view uri, std::string_view origin);

}  // namespace quorix::host
