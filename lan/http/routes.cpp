#include "http/routes.hpp"

#include <array>

namespace quorix::lan::http {
namespace {

struct ApiRow {
  std::string_view method;
  std::string_view path;
  ApiRoute route;
};

constexpr std::array<ApiRow, 7> kApiRoutes{{
    {"GET", "/api/wifi/info", ApiRoute::Info},
    {"GET", "/api/wifi/salt", ApiRoute::Salt},
    {"POST", "/api/wifi/rejoindre", ApiRoute::Rejoindre},
    {"POST", "/api/wifi/login", ApiRoute::Login},
    {"GET", "/api/wifi/snapshot", ApiRoute::Snapshot},
    {"POST", "/api/wifi/mutate", ApiRoute::Mutate},
    {"POST", "/api/wifi/logout", ApiRoute::Logout},
}};

}  // namespace

RouteDecision decide_route(std::string_view method, std::string_view path) {
  if (method == "OPTIONS") return {RouteKind::Preflight};
  for (const auto& row : kApiRoutes) {
    if (row.method == method && row.path == path) return {RouteKind::Api, row.route};
  }
  if (method == "GET" || method == "HEAD") return {RouteKind::File};
  return {RouteKind::MethodNotAllowed};
}

}  // namespace quorix::lan::http
