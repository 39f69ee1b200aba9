// Pieces shared by the API handlers: body reading, refusals, account look-ups.
#pragma once

#include <string_view>

#include "api/handlers.hpp"
#include "state/json_fields.hpp"

namespace quorix::lan::api {

/// {"ok": false, "erreur": message} with the status.
ApiOutcome refuse(int status, std::string_view message);
/// 429 "Trop de tentatives : réessayez dans N s." for a pause of `wait_ms` still to run.
ApiOutcome too_many_attempts(std::int64_t wait_ms);
ApiOutcome answer(json::object body, bool save_state = false);

/// The first account whose `identifiant`, lower-cased, equals the already-normalised identifier.
json::object* find_account_by_identifier(json::array& comptes, std::string_view normalised);
const json::object* find_account_by_identifier(const json::array& comptes, std::string_view normalised);
json::object* find_account_by_id(json::array& comptes, std::string_view id);

/// The account without its three credential fields.
json::object account_view(const json::object& account);

/// True when the account's `mot_de_passe_hash_hex` is a non-empty text.
bool has_password(const json::object& account);

/// The account's role, or `fallback` when it has none.
std::string_view role_or(const json::object& account, std::string_view fallback);

}  // namespace quorix::lan::api
