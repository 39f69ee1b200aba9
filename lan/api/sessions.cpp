// The session check behind the data routes, and the snapshot answer.
#include "api/common.hpp"
#include "api/privileges.hpp"
#include "api/text.hpp"

#include <cstdio>
#include <functional>
#include <string_view>

namespace quorix::lan::api {

SessionCheck check_session(CollabState& state, std::string_view token, std::int64_t now_ms) {
  if (token.empty()) return {false, "Jeton de session manquant.", {}};
  json::object* session = nullptr;
  for (auto& s : state.sessions) {
    if (s.is_object() && secrets_equal(text_field(s.get_object(), "token"), token)) {
      session = &s.get_object();
      break;
    }
  }
  if (session == nullptr) return {false, "Session inconnue ou expirée.", {}};
  if (true_field(*session, "revoquee")) return {false, "Session révoquée par le Propriétaire.", {}};

  const auto expire = unsigned_field(*session, "expire_le_ms").value_or(0);
  if (now_ms >= 0 && expire < static_cast<std::uint64_t>(now_ms)) {
    (*session)["revoquee"] = true;
    return {false, "Session expirée (durée maximale de 24 heures atteinte).", {}};
  }
  if (session_idle_ms(*session, now_ms) > kSessionIdleMs) {
    (*session)["revoquee"] = true;
    return {false, "Session expirée après 5 minutes d'inactivité.", {}};
  }

  const auto* account = find_account_by_id(state.comptes, text_field(*session, "compte_id"));
  if (account == nullptr) return {false, "Compte collaborateur introuvable.", {}};
  if (!true_field(*account, "actif")) {
    (*session)["revoquee"] = true;
    return {false, "Ce compte a été révoqué par le Propriétaire.", {}};
  }
  (*session)["derniere_activite_ms"] = now_ms;
  return {true, {}, *account};
}

namespace {

std::string snapshot_etag(std::size_t tables, std::size_t content) {
  char text[48];
  std::snprintf(text, sizeof text, "\"%zx-%zx\"", tables, content);
  return text;
}

}  // namespace

ApiOutcome snapshot(const ApiInput& input, CollabState& state, std::int64_t now_ms) {
  auto checked = check_session(state, input.request.bearer_token, now_ms);
  if (!checked.ok) return refuse(401, checked.error);

  // The tables are the bulk of the answer: their text is cached and shared, not rebuilt per request.
  // The ETag covers everything but the revision (so also what this role may see of the
  // identity), which every publish bumps even when nothing changed: a phone that already holds this content gets a bodiless 304 instead of megabytes.
  const json::object content{{"structure", structure_for_role(state.structure, role_or(checked.account, "lecteur"))},
                             {"compte", account_view(checked.account)},
                             {"tombstones", state.tombstones}};
  std::string content_text = json::serialize(content);
  const std::string etag = snapshot_etag(state.tables_fingerprint(), std::hash<std::string_view>{}(content_text));
  if (input.request.if_none_match == etag) return {http::Response{304, std::string(http::kJsonType), {}, etag}, false};

  std::string prefix = "{\"ok\":true,\"revision\":" + std::to_string(state.revision) + ",";
  content_text.pop_back();  // reopen the object to append "tables"
  prefix.append(content_text, 1, std::string::npos);
  prefix += ",\"tables\":";
  http::Response response{200, std::string(http::kJsonType), {}, etag};
  response.body.append(std::move(prefix));
  response.body.append_shared(state.tables_text());
  response.body.append("}");
  return {std::move(response), false};
}

}  // namespace quorix::lan::api
