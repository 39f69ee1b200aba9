/*
 * Reads the JSON messages the page posts and writes the replies sent back to it.
 * decode_web_message checks the close flag first, then requires a non-negative integer id, and
 * hands the rest of the object to decode_bridge_call. encode_web_reply and encode_web_refusal
 * build an answer that carries the same id. is_in_origin and asset_path_in_origin match request
 * URIs against the interface's origin.
 */
#include "core/web_messages.hpp"

#include "core/asset_table.hpp"

namespace quorix::host {

namespace json = boost::json;

namespace {

/// Sent by the page's close script once its last cycle has run.
constexpr std::string_view kCloseReadyKey = "quorixFermeture";
constexpr std::string_view kNoCommand = "Appel invalide : nom de commande absent";

}  // namespace

WebMessage decode_web_message(std::string_view text) {
  boost::system::error_code ec;
  auto parsed = json::parse(text, ec);
  if (ec || !parsed.is_object()) return Unanswerable{};
  auto& message = parsed.get_object();
  // A true close flag wins over any id in the same message; a false or non-bool flag falls through
  // to reading a call.
  if (const auto* close = message.if_contains(kCloseReadyKey); close != nullptr && close->is_bool() && close->get_bool()) {
    return CloseReady{};
  }
  const auto* id = message.if_contains("id");
  if (id == nullptr || !(id->is_int64() || id->is_uint64())) return Unanswerable{};
  // Boost.JSON may hold a non-negative integer as int64, so both kinds are accepted and only
  // negative values are refused.
  if (id->is_int64() && id->get_int64() < 0) return Unanswerable{};
  const auto number = id->is_uint64() ? id->get_uint64() : static_cast<std::uint64_t>(id->get_int64());
  // The rest reads as a call through the bridge's one decoder, the id set aside.
  message.erase("id");
  return WebBridgeCall{number, decode_bridge_call(json::serialize(message))};
}

std::string encode_web_reply(std::uint64_t id, const CommandResult& result) {
  json::object reply{{"id", id}, {"ok", result.ok}};
  if (result.ok) {
    reply["resultat"] = result.value;
  } else {
    reply["erreur"] = result.error;
  }
  return json::serialize(reply);
}

std::string encode_web_refusal(std::uint64_t id, BridgeError) {
  return encode_web_reply(id, CommandResult::failure(std::string(kNoCommand)));
}

bool is_in_origin(std::string_view uri, std::string_view origin) {
  if (!uri.starts_with(origin)) return false;
  const auto rest = uri.substr(origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::optional<std::string> asset_path_in_origin(std::string_view uri, std::string_view origin) {
  if (!is_in_origin(uri, origin)) return std::nullopt;
  const auto path = strip_query(uri.substr(origin.size()));
  // The bare origin, or one followed only by a query or fragment, maps to the root path.
  if (path.empty()) return std::string("/");
  return std::string(path);
}

}  // namespace quorix::host
