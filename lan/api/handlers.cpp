#include "api/handlers.hpp"

#include "api/common.hpp"

namespace quorix::lan::api {

bool reads_body(http::ApiRoute route) {
  return route == http::ApiRoute::Rejoindre || route == http::ApiRoute::Login || route == http::ApiRoute::Mutate;
}

ApiInput::ApiInput(const http::Request& r) : request(r), body(parse_body(r.body)) {}

ApiOutcome handle(http::ApiRoute route, const ApiInput& input, CollabState& state, std::int64_t now_ms) {
  switch (route) {
    case http::ApiRoute::Info: return info(state);
    case http::ApiRoute::Salt: return salt(input, state);
    case http::ApiRoute::Rejoindre: return rejoindre(input, state, now_ms);
    case http::ApiRoute::Login: return login(input, state, now_ms);
    case http::ApiRoute::Snapshot: return snapshot(input, state, now_ms);
    case http::ApiRoute::Mutate: return mutate(input, state, now_ms);
    case http::ApiRoute::Logout: return logout(input, state);
  }
  return {http::text_response(404, "Not Found"), false};
}

}  // namespace quorix::lan::api
