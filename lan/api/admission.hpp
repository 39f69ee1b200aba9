// The answers a request gets from its head alone, before any of its body is read: a peer without
// a session, or paused for its failures, cannot make the server hold a body at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/handlers.hpp"

namespace quorix::lan::api {

/// A declared body larger than the route takes: 413 (no state needed).
std::optional<ApiOutcome> refuse_oversized(http::ApiRoute route, const http::Request& request);

/// Under the state lock: sign-in or join from a paused address (429), a change without a valid
/// session (401) or from a reader (403). The route's handler makes the same checks again with
/// the body, so nothing here decides alone.
std::optional<ApiOutcome> refuse_before_body(http::ApiRoute route, const http::Request& request, CollabState& state,
                                             std::int64_t now_ms);

/// The token when it names a live session (its bodies then share one part of the body budget),
/// else empty: the request is a guest's. Under the state lock; changes nothing.
std::string live_session(const CollabState& state, std::string_view token, std::int64_t now_ms);

}  // namespace quorix::lan::api
