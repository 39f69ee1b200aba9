/*
 * Turns a request into an ApiInput whose body is parsed within a byte allowance, then sends it to
 * the handler for its route. Parsing happens here, before the caller takes the state lock.
 */
#include "api/handlers.hpp"

#include "api/bounded_parse.hpp"
#include "api/common.hpp"
#include "http/limits.hpp"

namespace quorix::lan::api {

ApiInput::ApiInput(const http::Request& r) : request(r), body(parse_body_within(r.body, http::kMutateDocumentBytes)) {}

ApiInput ApiInput::for_route(http::ApiRoute route, const http::Request& r) {
  const auto rule = http::body_rule({http::RouteKind::Api, route});
  // The allowance depends on both the route's rule and the size of this body.
  return ApiInput(r, parse_body_within(r.body, http::document_allowance(rule, r.body.size())));
}

ApiOutcome handle(http::ApiRoute route, const ApiInput& input, CollabState& state, std::int64_t now_ms) {
  switch (route) {
    case http::ApiRoute::Info: return info(state);
    case http::ApiRoute::Salt: return salt(input, state, now_ms);
    case http::ApiRoute::Rejoindre: return rejoindre(input, state, now_ms);
    case http::ApiRoute::Login: return login(input, state, now_ms);
    case http::ApiRoute::Snapshot: return snapshot(input, state, now_ms);
    case http::ApiRoute::Mutate: return mutate(input, state, now_ms);
    case http::ApiRoute::Logout: return logout(input, state);
  }
  // Reached only for a route value outside the listed ones; nothing asks for a save.
  return {http::text_response(404, "Not Found"), false};
}

}  // namespace quorix::lan::api
