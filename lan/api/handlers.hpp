// The seven routes of the LAN API. Each runs on the collaboration state with the runtime's lock
// held by the caller, and builds its whole answer there; the caller writes it after releasing
// the lock, so a slow peer never holds the lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "collab_state.hpp"
#include "request.hpp"
#include "response.hpp"
#include "routes.hpp"

namespace quorix::lan::api {

struct ApiOutcome {
  http::Response response;
  bool save_state = false;  // the state file must be saved before the answer goes out
};

ApiOutcome handle(http::ApiRoute route, const http::Request& request, CollabState& state, std::int64_t now_ms);

ApiOutcome info(const CollabState& state);
ApiOutcome salt(const http::Request& request, const CollabState& state);
ApiOutcome rejoindre(const http::Request& request, CollabState& state, std::int64_t now_ms);
ApiOutcome login(const http::Request& request, CollabState& state, std::int64_t now_ms);
ApiOutcome snapshot(const http::Request& request, CollabState& state, std::int64_t now_ms);
ApiOutcome mutate(const http::Request& request, CollabState& state, std::int64_t now_ms);
ApiOutcome logout(const http::Request& request, CollabState& state);

/// The outcome of checking a bearer token: the account (a copy) or a refusal text.
struct SessionCheck {
  bool ok = false;
  std::string error;
  json::object account;
};
SessionCheck check_session(CollabState& state, std::string_view token, std::int64_t now_ms);

}  // namespace quorix::lan::api
