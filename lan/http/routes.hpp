// Which kind of answer a request gets, from its method and path alone.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorix::lan::http {

enum class ApiRoute { Info, Salt, Rejoindre, Login, Snapshot, Mutate, Logout };

enum class RouteKind {
  Preflight,         // OPTIONS on any path: 204, empty
  Api,               // one of the seven API routes
  File,              // GET or HEAD elsewhere: a file or the start page
  MethodNotAllowed,  // 405
};

struct RouteDecision {
  RouteKind kind;
  ApiRoute api = ApiRoute::Info;  // meaningful for RouteKind::Api only
};

/// `method` is already upper case; `path` is decoded. An API path asked with another method is no
/// error of its own: GET and HEAD fall through to the files, anything else gets 405.
RouteDecision decide_route(std::string_view method, std::string_view path);

/// How much body a route takes, and how much memory its parse may use (0: it parses nothing).
struct BodyRule {
  std::size_t max_body = 0;
  std::size_t max_document = 0;
};
/// Files, preflights and refused methods read no body at all; API routes their bound.
BodyRule body_rule(RouteDecision decision);

/// Memory granted to parse a body of `body_bytes`: a base and a share per byte, within the rule.
std::size_t document_allowance(const BodyRule& rule, std::size_t body_bytes);

}  // namespace quorix::lan::http
