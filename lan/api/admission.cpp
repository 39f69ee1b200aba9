#include "api/admission.hpp"

#include <string>

#include "api/common.hpp"
#include "http/routes.hpp"

namespace quorix::lan::api {

std::optional<ApiOutcome> refuse_oversized(http::ApiRoute route, const http::Request& request) {
  const auto rule = http::body_rule({http::RouteKind::Api, route});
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
      if (role_or(checked.account, "lecteur") == "lecteur") return refuse(403, "Rôle Lecteur : accès strictement en lecture seule.");
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

}  // namespace quorix::lan::api
