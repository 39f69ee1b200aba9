// One change from a collaborator: role rules, replay detection, the version check and the change
// itself, all in one step under the state lock.
#include <algorithm>
#include <limits>
#include <optional>

#include "api/common.hpp"
#include "api/text.hpp"

namespace quorix::lan::api {
namespace {

/// The interface reads versions as JavaScript numbers: beyond 2^53 they lose their exactness.
constexpr std::uint64_t kMaxVersion = std::uint64_t{1} << 53;
/// Longest `op_uuid`, `id` and `table` kept: each is stored in the state (and its file) per change.
constexpr std::size_t kMaxKeyBytes = 256;

void remove_tombstones(json::array& tombstones, std::string_view table, std::string_view id) {
  tombstones.erase(std::remove_if(tombstones.begin(), tombstones.end(),
                                  [&](const json::value& t) {
                                    return t.is_object() && text_field(t.get_object(), "table") == table &&
                                           text_field(t.get_object(), "id") == id;
                                  }),
                   tombstones.end());
}

/// A change kept: the answer goes out only once the state file holds it.
ApiOutcome kept(json::object body) {
  auto outcome = answer(std::move(body), true);
  outcome.needs_saved_state = true;
  return outcome;
}

/// The answer to a change the server cannot take now: the phone keeps it and sends it again later.
ApiOutcome queue_full() {
  return refuse(503,
                "L'appareil maître n'a pas encore repris les modifications précédentes : "
                "celle-ci reste en attente sur votre appareil et sera renvoyée.");
}

ApiOutcome version_conflict(const json::object& current, const CollabState& state) {
  return {http::json_response(409, json::object{{"ok", false},
                                                {"conflit", true},
                                                {"erreur", "Conflit de version : cette fiche a été modifiée ailleurs."},
                                                {"current", current},
                                                {"revision", state.revision}}),
          false};
}

/// Where a record of `table` stands in the published tables: the array is missing, not an array,
/// or holds the record at an index (or not).
struct Lookup {
  bool not_array = false;
  std::optional<std::size_t> index;
};

Lookup find_record(const CollabState& state, std::string_view table, std::string_view id) {
  const auto* slot = state.tables().if_contains(table);
  if (slot == nullptr) return {};
  if (!slot->is_array()) return {true, std::nullopt};
  const auto& rows = slot->get_array();
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const json::value& r) { return element_id(r) == id; });
  if (it == rows.end()) return {};
  return {false, static_cast<std::size_t>(it - rows.begin())};
}

/// The version a change was made on top of, as the change names it: its number, and its operation
/// (`base_op_uuid`), which names it exactly where numbers cannot (each device numbers its own
/// changes, so two contents can both be "version 6"). Only what the change sent: the server never
/// turns a number into an operation from its own copy.
struct BaseOfChange {
  std::optional<std::uint64_t> version;
  std::optional<std::string> op;  // present, even empty, only when sent ("" names a copy without operation id)
};

std::optional<BaseOfChange> read_base(const json::object& body) {
  BaseOfChange base;
  base.version = unsigned_field(body, "base_version");
  if (base.version && *base.version > kMaxVersion) return std::nullopt;
  if (const auto* op = body.if_contains("base_op_uuid"); op != nullptr && op->is_string()) {
    if (op->get_string().size() > kMaxKeyBytes) return std::nullopt;
    base.op = std::string(text_value(op));
  }
  return base;
}

bool names_a_version(const BaseOfChange& base) { return base.op.has_value() || base.version.has_value(); }

/// True when the change was made from another version than the copy here (and is not forced):
/// by its operation when it names one, else by its number.
bool made_from_another_version(const BaseOfChange& base, const json::object& current, bool force) {
  if (force) return false;
  if (base.op) return text_field(current, "op_uuid") != *base.op;
  const auto version = unsigned_field(current, "version_enregistrement").value_or(1);
  return base.version && version > *base.version;
}

/// What the main device needs to check a change against its own copy: exactly the base the change named.
void mark_base(json::object& entry, const BaseOfChange& base) {
  if (base.version) entry["base_version"] = *base.version;
  if (base.op) entry["base_op_uuid"] = *base.op;
}

ApiOutcome upsert(const json::object& body, CollabState& state, std::string_view table, std::string_view op_uuid,
                  bool force, std::string_view utilisateur, const std::string& now_text) {
  const auto* given = body.if_contains("record");
  if (given == nullptr || !given->is_object()) return refuse(400, "Enregistrement manquant.");
  const std::string id(text_field(given->get_object(), "id"));
  if (id.empty() || id.size() > kMaxKeyBytes) return refuse(400, "Identifiant d'enregistrement manquant.");
  const auto base = read_base(body);
  if (!base) return refuse(400, "Version de base invalide.");

  // Read first: a refused change must not touch the tables (nor their cached text).
  const auto found = find_record(state, table, id);
  if (found.not_array) return refuse(400, "Table de données invalide.");
  const json::object* current_record =
      found.index ? &state.tables().at(table).get_array()[*found.index].get_object() : nullptr;

  std::uint64_t version = 1;
  std::string cree_le = now_text;
  // The sample flag goes from sample to real from a phone, never the other way: a sample stays one
  // only when the change says so too (a save of a sample makes it real, as on the main device).
  bool est_exemple = false;
  if (current_record != nullptr) {
    if (!force && !names_a_version(*base)) {
      // A creation sent again after its operation id was forgotten here: it is this record
      // already, or it would write over the changes made to it since.
      if (text_field(*current_record, "op_uuid") == op_uuid) {
        return kept({{"ok", true}, {"idempotent", true}, {"revision", state.revision}});
      }
      return version_conflict(*current_record, state);
    }
    if (made_from_another_version(*base, *current_record, force)) return version_conflict(*current_record, state);
    const auto current = unsigned_field(*current_record, "version_enregistrement").value_or(1);
    const auto from = base->version ? std::max(*base->version, current) : current;
    version = from >= kMaxVersion ? from : from + 1;  // never past what the interface reads exactly
    if (const auto* c = current_record->if_contains("cree_le"); c != nullptr && c->is_string()) {
      cree_le = std::string(text_value(c));
    }
    est_exemple = true_field(*current_record, "est_exemple") && true_field(given->get_object(), "est_exemple");
  }

  json::object stored = given->get_object();
  stored["version_enregistrement"] = version;
  stored["op_uuid"] = op_uuid;
  stored["cree_le"] = cree_le;
  stored["modifie_le"] = now_text;
  stored["est_formation"] = false;
  stored["est_exemple"] = est_exemple;

  json::object entry{
      {"op_uuid", op_uuid}, {"type", "upsert"}, {"table", table}, {"record", stored}, {"utilisateur", utilisateur}};
  mark_base(entry, *base);
  if (!queue_has_room(state, queue_entry_bytes(entry))) return queue_full();

  auto& slot_for_change = state.tables_for_change()[table];
  if (slot_for_change.is_null()) slot_for_change = json::array();
  auto& rows = slot_for_change.get_array();
  if (found.index) {
    rows[*found.index] = stored;
  } else {
    rows.push_back(stored);
  }
  remove_tombstones(state.tombstones, table, id);

  remember_applied(state, op_uuid);
  enqueue(state, std::move(entry));
  ++state.revision;
  return kept({{"ok", true}, {"record", std::move(stored)}, {"revision", state.revision}});
}

ApiOutcome remove(const json::object& body, CollabState& state, std::string_view table, std::string_view op_uuid,
                  bool force, std::string_view utilisateur, const std::string& now_text) {
  const std::string id(text_field(body, "id"));
  if (id.empty() || id.size() > kMaxKeyBytes) return refuse(400, "Identifiant à supprimer manquant.");
  const auto base = read_base(body);
  if (!base) return refuse(400, "Version de base invalide.");

  const auto found = find_record(state, table, id);
  const json::object* current_record =
      found.index ? &state.tables().at(table).get_array()[*found.index].get_object() : nullptr;
  // A delete made from another version than the record here is a conflict, as an edit is.
  if (current_record != nullptr && made_from_another_version(*base, *current_record, force)) {
    return version_conflict(*current_record, state);
  }

  json::object entry{{"op_uuid", op_uuid}, {"type", "delete"}, {"table", table}, {"id", id}, {"utilisateur", utilisateur}};
  mark_base(entry, *base);
  if (!queue_has_room(state, queue_entry_bytes(entry))) return queue_full();

  if (found.index) {
    auto& changed = state.tables_for_change()[table].get_array();
    changed.erase(std::remove_if(changed.begin(), changed.end(), [&](const json::value& r) { return element_id(r) == id; }),
                  changed.end());
  }
  remove_tombstones(state.tombstones, table, id);
  state.tombstones.push_back(
      json::object{{"table", table}, {"id", id}, {"deleted_at", now_text}, {"deleted_by", utilisateur}});

  remember_applied(state, op_uuid);
  enqueue(state, std::move(entry));
  ++state.revision;
  return kept({{"ok", true}, {"revision", state.revision}});
}

}  // namespace

ApiOutcome mutate(const ApiInput& input, CollabState& state, std::int64_t now_ms) {
  auto checked = check_session(state, input.request.bearer_token, now_ms);
  if (!checked.ok) return refuse(401, checked.error);
  const std::string role(role_or(checked.account, "lecteur"));
  std::string utilisateur(text_field(checked.account, "identifiant"));
  if (utilisateur.empty()) utilisateur = "collab";

  const auto& body = input.body;
  const std::string type(text_field(body, "type"));
  const std::string table(text_field(body, "table"));
  const std::string op_uuid(text_field(body, "op_uuid"));
  const bool force = true_field(body, "force");

  if (role == "lecteur") return refuse(403, "Rôle Lecteur : accès strictement en lecture seule.");
  if (type == "delete" && role == "operateur") {
    return refuse(403, "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.");
  }
  if (table.empty() || op_uuid.empty() || table.size() > kMaxKeyBytes || op_uuid.size() > kMaxKeyBytes) {
    return refuse(400, "Paramètres de mutation incomplets (table/op_uuid).");
  }
  // Same operation sent again (a retried flush): answered, never applied twice. The state file is
  // written again before this answer too: the first answer may have been lost because that
  // write failed, and this one tells the phone it may forget the change.
  if (state.has_applied(op_uuid)) return kept({{"ok", true}, {"idempotent", true}, {"revision", state.revision}});

  const auto now_text = iso_time_text(now_ms);
  if (type == "upsert") return upsert(body, state, table, op_uuid, force, utilisateur, now_text);
  if (type == "delete") return remove(body, state, table, op_uuid, force, utilisateur, now_text);
  return refuse(400, "Type de mutation inconnu.");
}

}  // namespace quorix::lan::api
