// The seven routes of the LAN API. Each runs on the collaboration state with the runtime's lock
// held by the caller, and builds its whole answer there; the caller writes it after releasing
// the lock, so a slow peer never holds the lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "http/request.hpp"
#include "http/response.hpp"
#include "http/routes.hpp"
#include "state/collab_state.hpp"

namespace quorix::lan::api {

struct ApiOutcome {
  http::Response response;
  bool save_state = false;  // the state file must be saved before the answer goes out
  /// The answer says a change is kept: when the state file could not be written, the server
  /// answers "try again" instead (the change stays in memory; its next sending finds it applied).
  bool needs_saved_state = false;
};

/// A request with its body already parsed, so that parsing happens before the state lock is
/// taken. The body is the JSON object sent, or an empty object for anything else (invalid JSON,
/// or a document that would take more memory than its route grants).
struct ApiInput {
  /// Parses the request's body here within the largest route's bound (tests and the fuzzer).
  ApiInput(const http::Request& r);  // NOLINT(google-explicit-constructor): a request is an input
  ApiInput(const http::Request& r, json::object parsed) : request(r), body(std::move(parsed)) {}
  /// Parses the body within what `route` grants to a body of its size (none for a route that
  /// reads no body).
  static ApiInput for_route(http::ApiRoute route, const http::Request& r);
  const http::Request& request;
  json::object body;
};

ApiOutcome handle(http::ApiRoute route, const ApiInput& input, CollabState& state, std::int64_t now_ms);

ApiOutcome info(const CollabState& state);
ApiOutcome salt(const ApiInput& input, CollabState& state, std::int64_t now_ms);
ApiOutcome rejoindre(const ApiInput& input, CollabState& state, std::int64_t now_ms);
ApiOutcome login(const ApiInput& input, CollabState& state, std::int64_t now_ms);
ApiOutcome snapshot(const ApiInput& input, CollabState& state, std::int64_t now_ms);
ApiOutcome mutate(const ApiInput& input, CollabState& state, std::int64_t now_ms);
ApiOutcome logout(const ApiInput& input, CollabState& state);

/// The outcome of checking a bearer token: the account (a copy) or a refusal text.
struct SessionCheck {
  bool ok = false;
  std::string error;
  json::object account;
};
SessionCheck check_session(CollabState& state, std::string_view token, std::int64_t now_ms);

}  // namespace quorix::lan::api
