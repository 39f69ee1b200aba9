// Which kind of answer a request gets, from its method and path alone.
#pragma once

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

}  // namespace quorix::lan::http
