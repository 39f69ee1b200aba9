/*
 * Builds the JSON outcomes the API handlers return and finds collaborator accounts in the state's
 * account array. Refusals never ask for the state file to be saved; look-ups return a pointer into
 * the array itself, or null when nothing matches.
 */
#include "api/common.hpp"

#include "api/text.hpp"

#include <string>

namespace quorix::lan::api {

ApiOutcome refuse(int status, std::string_view message) {
  return {http::json_response(status, json::object{{"ok", false}, {"erreur", message}}), false};
}

ApiOutcome too_many_attempts(std::int64_t wait_ms) {
  return refuse(429, "Trop de tentatives : réessayez dans " + std::to_string(seconds_to_wait(wait_ms)) + " s.");
}

ApiOutcome answer(json::object body, bool save_state) { return {http::json_response(200, body), save_state}; }

json::object* find_account_by_identifier(json::array& comptes, std::string_view normalised) {
  for (auto& c : comptes) {
    // Only the stored identifier is lower-cased here, not trimmed; the caller must pass one
    // already normalised, or no account matches.
    if (c.is_object() && lower_unicode(text_field(c.get_object(), "identifiant")) == normalised) return &c.get_object();
  }
  return nullptr;
}

const json::object* find_account_by_identifier(const json::array& comptes, std::string_view normalised) {
  return find_account_by_identifier(const_cast<json::array&>(comptes), normalised);
}

json::object* find_account_by_id(json::array& comptes, std::string_view id) {
  for (auto& c : comptes) {
    if (c.is_object() && text_field(c.get_object(), "id") == id) return &c.get_object();
  }
  return nullptr;
}

json::object account_view(const json::object& account) {
  json::object view = account;
  // The copy drops the salt and both hashes, so the view never carries credential fields.
  view.erase("sel_hex");
  view.erase("pin_hash_hex");
  view.erase("mot_de_passe_hash_hex");
  return view;
}

bool has_password(const json::object& account) { return !text_field(account, "mot_de_passe_hash_hex").empty(); }

std::string_view role_or(const json::object& account, std::string_view fallback) {
  const auto role = text_field(account, "role");
  return role.empty() ? fallback : role;
}

}  // namespace quorix::lan::api
