#include "handlers.hpp"

namespace quorix::lan::api {

ApiOutcome handle(http::ApiRoute route, const http::Request& request, CollabState& state, std::int64_t now_ms) {
  switch (route) {
    case http::ApiRoute::Info: return info(state);
    case http::ApiRoute::Salt: return salt(request, state);
    case http::ApiRoute::Rejoindre: return rejoindre(request, state, now_ms);
    case http::ApiRoute::Login: return login(request, state, now_ms);
    case http::ApiRoute::Snapshot: return snapshot(request, state, now_ms);
    case http::ApiRoute::Mutate: return mutate(request, state, now_ms);
    case http::ApiRoute::Logout: return logout(request, state);
  }
  return {http::text_response(404, "Not Found"), false};
}

}  // namespace quorix::lan::api
