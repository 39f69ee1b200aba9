// Server information, joining with an invitation, the salt look-up, sign-in and sign-out.
#include "api/common.hpp"
#include "api/privileges.hpp"
#include "api/text.hpp"
#include "api/tokens.hpp"

namespace quorix::lan::api {
namespace {

// Cap passed to first_characters for the device label stored in each new session; a label that is
// absent or not a string is replaced by kDefaultDeviceLabel.
constexpr std::size_t kDeviceLabelChars = 80;
constexpr std::string_view kDefaultDeviceLabel = "Appareil collaborateur";
// Sent whenever the PIN check fails, even if the password was wrong too; the password message is
// given only once the PIN matched.
constexpr std::string_view kWrongPin = "Code PIN incorrect.";
constexpr std::string_view kUnknownCode = "Code d'invitation introuvable sur l'appareil maître.";

/// The first query part named exactly `name`, URL-decoded like a path.
std::string query_value(std::string_view query, std::string_view name) {
  // Walks the parts split on '&', comparing the text before '=' with the name. For
  // "a=1&identifiant=bob%40x" and "identifiant", "a=1" does not match, its prefix is dropped, and
  // "bob%40x" is decoded. A matching part with no '=' gives an empty string, as does a name found
  // in no part.
  while (true) {
    const auto amp = query.find('&');
    const auto part = query.substr(0, amp);
    const auto eq = part.find('=');
    if (part.substr(0, eq) == name) return eq == std::string_view::npos ? std::string() : http::url_decode(part.substr(eq + 1));
    if (amp == std::string_view::npos) return {};
    query.remove_prefix(amp + 1);
  }
}

// Returns a pointer into the array so callers can rewrite the invitation's status in place; the
// first object whose code matches wins, and entries that are not objects are skipped.
json::object* find_invitation(json::array& invitations, std::string_view code) {
  for (auto& i : invitations) {
    if (i.is_object() && text_field(i.get_object(), "code") == code) return &i.get_object();
  }
  return nullptr;
}

}  // namespace

ApiOutcome info(const CollabState& state) {
  // Used when the structure is not an object or its nomOrganisme is missing or not a string.
  std::string_view nom = "Mon Entreprise";
  if (state.structure.is_object()) {
    if (const auto* v = state.structure.get_object().if_contains("nomOrganisme"); v != nullptr && v->is_string()) {
      nom = text_value(v);
    }
  }
  return answer({{"mode_principal", true},
                 {"app_nom", state.app_nom},
                 {"app_version", state.app_version},
                 {"structure_nom", nom},
                 {"revision", state.revision}});
}

ApiOutcome salt(const ApiInput& input, CollabState& state, std::int64_t now_ms) {
  // Throttled with the sign-ins of the address: the names of the accounts cannot be walked either.
  auto& by_peer = state.login_failures_by_peer;
  // Checked before the look-up, so a paused address learns nothing about which identifiers exist.
  if (const auto wait = by_peer.locked_for_ms(input.request.peer, now_ms)) return too_many_attempts(wait);
  // Normalised the same way login normalises, so the salt returned belongs to the account login
  // will find.
  const auto identifiant = normalised_identifier(query_value(input.request.query, "identifiant"));
  const auto* account = find_account_by_identifier(state.comptes, identifiant);
  if (account == nullptr) {
    // Only unknown identifiers count as failures here; a known but revoked account is answered 403
    // without touching the counter.
    by_peer.record_failure(input.request.peer, now_ms);
    return refuse(404, "Identifiant collaborateur introuvable sur l'appareil maître.");
  }
  if (!true_field(*account, "actif")) return refuse(403, "Ce compte a été révoqué par le Propriétaire.");
  return answer({{"ok", true},
                 {"sel_hex", text_field(*account, "sel_hex")},
                 {"a_mot_de_passe", has_password(*account)},
                 {"premier_acces", true_field(*account, "premier_acces")}});
}

ApiOutcome rejoindre(const ApiInput& input, CollabState& state, std::int64_t now_ms) {
  const auto& request = input.request;
  const auto& body = input.body;
  // Trimmed before matching, so spaces typed around the code do not make it unknown.
  const std::string code(trim_unicode(text_field(body, "code")));
  auto& failures = state.join_failures_by_peer;
  if (const auto wait = failures.locked_for_ms(request.peer, now_ms)) return too_many_attempts(wait);
  auto* invitation = find_invitation(state.invitations, code);
  if (invitation == nullptr) {
    // Only unknown codes count against the address; a used, cancelled or expired invitation is
    // refused without a failure.
    failures.record_failure(request.peer, now_ms);
    return refuse(404, kUnknownCode);
  }

  const auto statut = text_field(*invitation, "statut");
  if (statut == "consommee") return refuse(400, "Cette invitation a déjà été utilisée.");
  if (statut == "annulee") return refuse(400, "Cette invitation a été annulée.");
  const auto expire = unsigned_field(*invitation, "expire_le_ms");
  // A missing or zero expiry never expires, and a negative clock skips the check. With
  // expire_le_ms 1000 the invitation still works at now 1000 and is refused at 1001, where its
  // status becomes expiree and is marked for saving.
  if (expire && *expire != 0 && now_ms >= 0 && *expire < static_cast<std::uint64_t>(now_ms)) {
    (*invitation)["statut"] = "expiree";
    mark_invitations_changed(state);
    return refuse(400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");
  }

  const auto collaborateur_id = text_field(*invitation, "collaborateur_id");
  const auto invited = lower_unicode(text_field(*invitation, "identifiant"));
  const json::object* account = nullptr;
  // Takes the first account whose id matches the invitation's collaborateur_id or whose identifier
  // matches it case-insensitively; either link is enough.
  for (const auto& c : state.comptes) {
    if (!c.is_object()) continue;
    const auto& o = c.get_object();
    if (text_field(o, "id") == collaborateur_id || lower_unicode(text_field(o, "identifiant")) == invited) {
      account = &o;
      break;
    }
  }
  if (account == nullptr) return refuse(404, "Compte collaborateur associé introuvable.");
  if (!true_field(*account, "actif")) return refuse(403, "Ce compte collaborateur a été révoqué.");

  (*invitation)["statut"] = "reservee";
  mark_invitations_changed(state);
  return answer({{"ok", true},
                 {"identifiant", text_field(*account, "identifiant")},
                 {"nom_complet", text_field(*account, "nom_complet")},
                 {"role", role_or(*account, "operateur")},
                 {"premier_acces", true_field(*account, "premier_acces")},
                 {"a_mot_de_passe", has_password(*account)},
                 {"sel_hex", text_field(*account, "sel_hex")}},
                true);  // the reserved invitation is kept in the state file until the main device has it
}

ApiOutcome login(const ApiInput& input, CollabState& state, std::int64_t now_ms) {
  const auto& request = input.request;
  const auto& body = input.body;
  const auto identifiant = normalised_identifier(text_field(body, "identifiant"));
  const auto pin = text_field(body, "pin_hash_hex");
  const auto password = text_field(body, "mot_de_passe_hash_hex");
  const auto code_invite = trim_unicode(text_field(body, "code_invite"));
  const auto new_salt = text_field(body, "nouveau_sel_hex");
  const auto new_pin = text_field(body, "nouveau_pin_hash_hex");
  const auto new_password = text_field(body, "nouveau_mdp_hash_hex");
  const auto* label_value = body.if_contains("device_label");
  const std::string device_label = (label_value != nullptr && label_value->is_string())
                                       ? first_characters(text_value(label_value), kDeviceLabelChars)
                                       : std::string(kDefaultDeviceLabel);

  // A paused address or account is told so, and for how long: the owner of the account must
  // never read "Code PIN incorrect." for a PIN that was right.
  auto& by_peer = state.login_failures_by_peer;
  auto& watch = state.sign_in_watch;
  // Order matters: address pause, unknown account, revoked account, then the per-account watch;
  // the hashes are compared only after all of these pass.
  if (const auto wait = by_peer.locked_for_ms(request.peer, now_ms)) return too_many_attempts(wait);

  auto* account = find_account_by_identifier(state.comptes, identifiant);
  if (account == nullptr) {
    // Only real accounts are watched: unknown names cannot fill the table.
    by_peer.record_failure(request.peer, now_ms);
    return refuse(401, "Identifiant introuvable sur l'appareil maître.");
  }
  if (!true_field(*account, "actif")) return refuse(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
  if (const auto wait = watch.paused_for_ms(identifiant, request.peer, now_ms)) return too_many_attempts(wait);
  // An empty PIN hash is never accepted, even against a stored empty one; an account without a
  // password passes that check whatever password hash is sent.
  const bool pin_ok = !pin.empty() && secrets_equal(pin, text_field(*account, "pin_hash_hex"));
  const bool password_ok =
      !has_password(*account) || secrets_equal(password, text_field(*account, "mot_de_passe_hash_hex"));
  if (!pin_ok || !password_ok) {
    // A failure is charged both to the account's watch and to the address, so either limit can
    // pause further tries.
    watch.record_failure(identifiant, request.peer, now_ms);
    by_peer.record_failure(request.peer, now_ms);
    return refuse(401, pin_ok ? "Mot de passe incorrect." : kWrongPin);
  }
  // Recorded once the secrets match, before the first-access check, so a first access refused for
  // missing new secrets still counts as a good sign-in.
  watch.record_success(identifiant, request.peer, now_ms);
  const bool first_access = true_field(*account, "premier_acces");
  if (first_access) {
    // All three new values are required; if any is empty nothing is changed and no session is
    // created, so the old PIN and password stay valid for the next try.
    if (new_salt.empty() || new_pin.empty() || new_password.empty()) {
      return refuse(400,
                    "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et votre "
                    "nouveau PIN à 6 chiffres.");
    }
    (*account)["sel_hex"] = new_salt;
    (*account)["pin_hash_hex"] = new_pin;
    (*account)["mot_de_passe_hash_hex"] = new_password;
    (*account)["premier_acces"] = false;
    mark_comptes_changed(state);
  }

  // Every invitation with this code is set to consommee, but the save flag is raised only when one
  // was not already consumed, so repeating a code writes nothing.
  if (!code_invite.empty()) {
    for (auto& i : state.invitations) {
      if (!i.is_object() || text_field(i.get_object(), "code") != code_invite) continue;
      auto& invitation = i.get_object();
      if (text_field(invitation, "statut") != "consommee") mark_invitations_changed(state);
      invitation["statut"] = "consommee";
    }
  }

  const auto token = new_session_token();
  prune_sessions(state.sessions, now_ms);
  // The new session lives kSessionLifetimeMs from now, and its last activity starts at its
  // creation time.
  state.sessions.push_back(json::object{
      {"token", token},
      {"compte_id", text_field(*account, "id")},
      {"identifiant", text_field(*account, "identifiant")},
      {"nom_complet", text_field(*account, "nom_complet")},
      {"role", role_or(*account, "operateur")},
      {"device_label", device_label},
      {"cree_le_ms", now_ms},
      {"derniere_activite_ms", now_ms},
      {"expire_le_ms", now_ms + kSessionLifetimeMs},
      {"revoquee", false},
  });
  auto outcome = answer({{"ok", true},
                         {"token", token},
                         {"compte", account_view(*account)},
                         {"structure", structure_for_role(state.structure, role_or(*account, "lecteur"))},
                         {"revision", state.revision}},
                        true);
  // A new PIN and password must be on disk before the collaborator is told they are set: else
  // "try again", and the same first access is made again.
  outcome.needs_saved_state = first_access;
  return outcome;
}

ApiOutcome logout(const ApiInput& input, CollabState& state) {
  // Only a session that this revokes is worth a save: unknown tokens write nothing.
  const bool changed = revoke_sessions(state.sessions, input.request.bearer_token, secrets_equal);
  return answer({{"ok", true}}, changed);
}

}  // namespace quorix::lan::api
