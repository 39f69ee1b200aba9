/*
 * Classifies a request by method and path, then gives that class its body and parse budget.
 * decide_route checks OPTIONS first, then the seven-row API table, then GET or HEAD for files, and
 * answers anything else with 405. body_rule and document_allowance then bound how much body is
 * read and how much memory its parse may use.
 */
#include "http/routes.hpp"

#include <algorithm>
#include <array>

#include "http/limits.hpp"

namespace quorix::lan::http {
namespace {

struct ApiRow {
  std::string_view method;
  std::string_view path;
  ApiRoute route;
};

// Matching is exact, with no prefix or trailing-slash tolerance, so a GET for "/api/wifi/info/"
// goes to the files.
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
  // This check comes before the table, so OPTIONS on an API path is still a preflight.
  if (method == "OPTIONS") return {RouteKind::Preflight};
  for (const auto& row : kApiRoutes) {
    if (row.method == method && row.path == path) return {RouteKind::Api, row.route};
  }
  if (method == "GET" || method == "HEAD") return {RouteKind::File};
  return {RouteKind::MethodNotAllowed};
}

BodyRule body_rule(RouteDecision decision) {
  if (decision.kind != RouteKind::Api) return {};
  switch (decision.api) {
    case ApiRoute::Mutate: return {kMutateBodyBytes, kMutateDocumentBytes};
    case ApiRoute::Rejoindre:
    case ApiRoute::Login: return {kSmallBodyBytes, kSmallDocumentBytes};
    // Read and ignored: their answer depends on the head only.
    case ApiRoute::Info:
    case ApiRoute::Salt:
    case ApiRoute::Snapshot:
    case ApiRoute::Logout: return {kSmallBodyBytes, 0};
  }
  // Reached only for a value outside the enumerators, which then gets no body.
  return {};
}

std::size_t document_allowance(const BodyRule& rule, std::size_t body_bytes) {
  if (rule.max_document == 0) return 0;
  // body_bytes is clamped to max_document / per-byte share before multiplying, which keeps the
  // product from overflowing. The outer min then keeps base plus share within max_document.
  const auto per_byte = std::min(body_bytes, rule.max_document / kDocumentBytesPerBodyByte) * kDocumentBytesPerBodyByte;
  return std::min(rule.max_document, kDocumentBaseBytes + per_byte);
}

}  // namespace quorix::lan::http
