/*
 * Decides which requests can be refused from their head alone, before the body is read.
 * refuse_oversized checks the declared length against the route's body rule and needs no state;
 * refuse_before_body applies the per-address pauses to login and rejoindre and requires a
 * non-reader session for changes; live_session tells whether a bearer token names a session still
 * in force. The latter two read the shared state under its lock.
 */
#include "api/admission.hpp"

#include <string>

#include "api/common.hpp"
#include "api/text.hpp"
#include "state/json_fields.hpp"
#include "http/routes.hpp"

namespace quorix::lan::api {

std::optional<ApiOutcome> refuse_oversized(http::ApiRoute route, const http::Request& request) {
  const auto rule = http::body_rule({http::RouteKind::Api, route});
  // A length cut while being read is refused like an oversized one. With max_body 65536 the
  // message reads 64 Ko; the division rounds down.
  if (request.content_length <= rule.max_body && !request.content_length_cut) return std::nullopt;
  return refuse(413, "Requête trop volumineuse (" + std::to_string(rule.max_body / 1024) + " Ko au plus).");
}

std::optional<ApiOutcome> refuse_before_body(http::ApiRoute route, const http::Request& request, CollabState& state,
                                             std::int64_t now_ms) {
  switch (route) {
    case http::ApiRoute::Login:
      if (const auto wait = state.login_failures_by_peer.locked_for_ms(request.peer, now_ms)) return too_many_attempts(wait);
      return std::nullopt;
    case http::ApiRoute::Rejoindre:
      if (const auto wait = state.join_failures_by_peer.locked_for_ms(request.peer, now_ms)) return too_many_attempts(wait);
      return std::nullopt;
    case http::ApiRoute::Mutate: {
      const auto checked = check_session(state, request.bearer_token, now_ms);
      if (!checked.ok) return refuse(401, checked.error);
      // An account with no role counts as lecteur and is refused changes.
      if (role_or(checked.account, "lecteur") == "lecteur") return refuse(403, "Rôle Lecteur : accès strictement en lecture seule.");
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

}  // namespace quorix::lan::api

namespace quorix::lan::api {

std::string live_session(const CollabState& state, std::string_view token, std::int64_t now_ms) {
  if (token.empty()) return {};
  for (const auto& s : state.sessions) {
    if (!s.is_object() || !secrets_equal(text_field(s.get_object(), "token"), token)) continue;
    const auto& session = s.get_object();
    const auto expire = unsigned_field(session, "expire_le_ms").value_or(0);
    // The first matching token decides. A missing expiry reads 0, so the session is dead unless
    // the clock is negative; with expire_le_ms 5000 it is still live at now 5000 if it has not
    // been idle longer than kSessionIdleMs.
    const bool live = !true_field(session, "revoquee") && (now_ms < 0 || expire >= static_cast<std::uint64_t>(now_ms)) &&
                      session_idle_ms(session, now_ms) <= kSessionIdleMs;
    return live ? std::string(token) : std::string();
  }
  return {};
}

}  // namespace quorix::lan::api
