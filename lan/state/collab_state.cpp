/*
 * Implements the operations on the collaboration state shared by the LAN API and the host
 * commands. The served tables are the main device's published tables with the queued collaborator
 * changes replayed on top. A separate base copy of the published tables exists only while the two
 * differ, and a cached serialisation is dropped whenever either changes. Callers take the
 * published tables out and then install them again. A change is enqueued only after
 * `queue_has_room`, and the main device clears queued and pending account or invitation changes
 * through `acknowledge` after a pull. Sessions are pruned, revoked and reported from their JSON
 * fields.
 */
#include "state/collab_state.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "state/json_fields.hpp"

namespace quorix::lan {
namespace {

// Copies each session that is an object and still active; other elements are skipped.
json::array active_sessions(const CollabState& state, std::int64_t now_ms) {
  json::array out;
  for (const auto& s : state.sessions) {
    if (s.is_object() && session_active(s.get_object(), now_ms)) out.push_back(s);
  }
  return out;
}

// A missing or non-numeric `expire_le_ms` counts as already expired. With expire 1000, now 999
// gives true and now 1000 gives false; a negative now counts any expiry as later.
bool expires_after(const json::object& session, std::int64_t now_ms) {
  const auto expire = unsigned_field(session, "expire_le_ms");
  return expire && (now_ms < 0 || *expire > static_cast<std::uint64_t>(now_ms));
}

// An entry with no table name is ignored. A table missing from `tables` becomes an empty array,
// even for a delete or an unknown type.
void replay_one(json::object& tables, const json::object& entry) {
  const auto table = text_field(entry, "table");
  if (table.empty()) return;
  auto& slot = tables[table];
  if (slot.is_null()) slot = json::array();
  if (!slot.is_array()) return;  // only arrays are published; anything else is left alone
  auto& rows = slot.get_array();
  const auto type = text_field(entry, "type");
  if (type == "upsert") {
    const auto* record = entry.if_contains("record");
    if (record == nullptr) return;
    const auto id = element_id(*record);
    // Only the first row with the record's id is replaced; with no match the record is appended.
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const json::value& r) { return element_id(r) == id; });
    if (it != rows.end()) {
      *it = *record;
    } else {
      rows.push_back(*record);
    }
  } else if (type == "delete") {
    // Removes every row carrying that id.
    const auto id = text_field(entry, "id");
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const json::value& r) { return element_id(r) == id; }),
               rows.end());
  }
}

}  // namespace

// Only the first call after an install copies the published tables aside; later calls reuse that
// copy. The cached text is dropped because the caller is about to mutate the tables.
json::object& CollabState::tables_for_change() {
  if (!base_tables_) base_tables_ = tables_;
  tables_text_.reset();
  return tables_;
}

// Without a base copy the served tables are moved out and left moved-from until
// `install_published_tables` runs.
json::object CollabState::take_published_tables() {
  tables_text_.reset();
  if (!base_tables_) return std::move(tables_);  // served and published were the same tables
  json::object base = std::move(*base_tables_);
  base_tables_.reset();
  return base;
}

// Hands back the old base copy, if any, and the old served tables. Publication "x-0" becomes "x-1"
// on the first install.
std::vector<json::object> CollabState::install_published_tables(json::object tables, const json::array& queue) {
  std::vector<json::object> replaced;
  if (base_tables_) replaced.push_back(std::move(*base_tables_));
  base_tables_.reset();
  if (!queue.empty()) {
    // Changes accepted from collaborators stay visible until the main device publishes them itself.
    base_tables_ = tables;
    replay_queue(tables, queue);
  }
  // The new tables are served, and the previously served ones land in `tables` to be handed back.
  std::swap(tables_, tables);
  replaced.push_back(std::move(tables));
  tables_text_.reset();
  publication_ = instance_ + "-" + std::to_string(++publications_);
  return replaced;
}

std::string CollabState::random_instance_name() {
  std::random_device device;
  char text[24];
  // Two 32-bit values as eight hex digits each: 16 characters plus the terminator fit in 24.
  std::snprintf(text, sizeof text, "%08x%08x", device(), device());
  return text;
}

// Rebuilt only after `tables_for_change`, `take_published_tables` or `install_published_tables`
// dropped the cache. With a previous text of 8 MiB the reserve is 9 MiB plus 4096 bytes, and the
// writer fills it in 64 KiB chunks.
std::shared_ptr<const std::string> CollabState::tables_text() const {
  if (!tables_text_) {
    // Sized from the previous text: no repeated regrowth (copy and zero-fill) of a multi-megabyte
    // string, whose fresh pages are what costs most on a busy machine.
    json::serializer writer;
    writer.reset(&tables_);
    std::string text;
    text.reserve(tables_text_size_ + tables_text_size_ / 8 + 4096);
    char chunk[65536];
    while (!writer.done()) text.append(writer.read(chunk, sizeof chunk));
    tables_text_size_ = text.size();
    // The hash is taken from the same text that is cached, so the fingerprint always matches
    // `tables_text()`.
    tables_fingerprint_ = std::hash<std::string_view>{}(text);
    tables_text_ = std::make_shared<const std::string>(std::move(text));
  }
  return tables_text_;
}

std::size_t CollabState::tables_fingerprint() const {
  // Called for its side effect: it refreshes `tables_fingerprint_` when the cache was dropped.
  tables_text();
  return tables_fingerprint_;
}

bool CollabState::has_applied(std::string_view op_uuid) const {
  // A linear scan over at most kAppliedIdsKept ids.
  return std::find(applied_op_uuids.begin(), applied_op_uuids.end(), op_uuid) != applied_op_uuids.end();
}

// Non-object elements are dropped first, so the lambdas below can call `get_object` safely.
void prune_sessions(json::array& sessions, std::int64_t now_ms) {
  auto ended_long_ago = [&](const json::value& s) {
    if (!s.is_object()) return true;
    const auto& session = s.get_object();
    return !session_unexpired(session, now_ms) && session_idle_ms(session, now_ms) > kSessionLifetimeMs;
  };
  sessions.erase(std::remove_if(sessions.begin(), sessions.end(), ended_long_ago), sessions.end());
  // The loop stops at kSessionsKept - 1 sessions, leaving room for one more. The first ended
  // session goes first; when none has ended, the most idle one goes.
  while (!sessions.empty() && sessions.size() >= kSessionsKept) {
    auto victim = std::find_if(sessions.begin(), sessions.end(),
                               [&](const json::value& s) { return !session_unexpired(s.get_object(), now_ms); });
    if (victim == sessions.end()) {
      victim = std::max_element(sessions.begin(), sessions.end(), [&](const json::value& a, const json::value& b) {
        return session_idle_ms(a.get_object(), now_ms) < session_idle_ms(b.get_object(), now_ms);
      });
    }
    sessions.erase(victim);
  }
}

// Every matching session is set revoked, but `changed` reports only one that was not revoked
// before.
bool revoke_sessions(json::array& sessions, std::string_view token, bool (*equal)(std::string_view, std::string_view)) {
  if (token.empty()) return false;
  bool changed = false;
  for (auto& s : sessions) {
    if (!s.is_object() || !equal(text_field(s.get_object(), "token"), token)) continue;
    auto& session = s.get_object();
    if (!true_field(session, "revoquee")) changed = true;
    session["revoquee"] = true;
  }
  return changed;
}

void remember_applied(CollabState& state, std::string_view op_uuid) {
  // The deque is oldest first, so popping the front keeps the newest kAppliedIdsKept ids.
  state.applied_op_uuids.emplace_back(op_uuid);
  while (state.applied_op_uuids.size() > kAppliedIdsKept) state.applied_op_uuids.pop_front();
}

// A missing activity time yields now, which treats the session as long idle. With last 1000 and
// now 4000 the result is 3000.
std::int64_t session_idle_ms(const json::object& session, std::int64_t now_ms) {
  const auto last = unsigned_field(session, "derniere_activite_ms");
  if (!last) return now_ms;
  if (now_ms < 0 || *last > static_cast<std::uint64_t>(now_ms)) return 0;
  return now_ms - static_cast<std::int64_t>(*last);
}

bool session_unexpired(const json::object& session, std::int64_t now_ms) {
  return !true_field(session, "revoquee") && expires_after(session, now_ms);
}

bool session_active(const json::object& session, std::int64_t now_ms) {
  return session_unexpired(session, now_ms) && session_idle_ms(session, now_ms) <= kSessionIdleMs;
}

void replay_queue(json::object& tables, const json::array& queue) {
  for (const auto& entry : queue) {
    if (entry.is_object()) replay_one(tables, entry.get_object());
  }
}

// Text fields change only when the document holds a string. `structure` is moved out of the
// document, which the caller gives up.
void apply_snapshot_header(CollabState& state, json::object& document) {
  json::object* doc = &document;
  auto take_text = [&](std::string_view key, std::string& field) {
    if (const auto* v = doc->if_contains(key); v != nullptr && v->is_string()) field = std::string(text_value(v));
  };
  take_text("app_nom", state.app_nom);
  take_text("app_version", state.app_version);
  take_text("identifiant_paquet", state.identifiant_paquet);

  if (auto* v = doc->if_contains("structure"); v != nullptr && v->is_object()) state.structure = std::move(*v);

  // Pending local account changes win: published accounts are ignored until `acknowledge` clears
  // `comptes_changed`.
  if (auto* v = doc->if_contains("comptes"); !state.comptes_changed && v != nullptr && v->is_array()) {
    state.comptes = std::move(v->get_array());
    // A session lives only while its account is published and active.
    for (auto& s : state.sessions) {
      if (!s.is_object()) continue;
      auto& session = s.get_object();
      const auto compte_id = text_field(session, "compte_id");
      const bool live = std::any_of(state.comptes.begin(), state.comptes.end(), [&](const json::value& c) {
        return c.is_object() && text_field(c.get_object(), "id") == compte_id && true_field(c.get_object(), "actif");
      });
      // A session whose account is missing or inactive is revoked. Reactivating the account does
      // not clear the revocation.
      if (!live) session["revoquee"] = true;
    }
  }

  // Published invitations are ignored while a local invitation change is pending, as with
  // accounts.
  if (auto* v = doc->if_contains("invitations"); !state.invitations_changed && v != nullptr && v->is_array()) {
    state.invitations = std::move(v->get_array());
  }
}

// A non-object snapshot acts as an empty document: every field stays, but `revision` still rises.
std::vector<json::object> apply_snapshot(CollabState& state, json::value snapshot) {
  std::vector<json::object> replaced;
  json::object empty;
  json::object& doc = snapshot.is_object() ? snapshot.get_object() : empty;
  apply_snapshot_header(state, doc);

  if (auto* v = doc.if_contains("tables"); v != nullptr && v->is_object()) {
    // The current queue is replayed over the new tables, so accepted changes stay visible until
    // acknowledged.
    replaced = state.install_published_tables(std::move(v->get_object()), state.mutation_queue);
  }

  if (auto* v = doc.if_contains("tombstones"); v != nullptr && v->is_array()) {
    state.published_tombstones = std::move(v->get_array());
    // The working tombstones are reset to the published ones, dropping any added since.
    state.tombstones = state.published_tombstones;
  }

  ++state.revision;
  return replaced;
}

json::object status_document(const CollabState& state, bool running, std::int64_t now_ms) {
  json::object doc;
  doc["actif"] = running;
  doc["ip"] = state.ip;
  doc["port"] = state.port;
  // Left empty while the server is not running.
  doc["url_base"] = running ? "http://" + state.ip + ":" + std::to_string(state.port) : std::string();
  doc["sessions"] = active_sessions(state, now_ms);
  doc["revision"] = state.revision;
  // Names the tables the main device published, for its next publish of changes.
  if (state.tables_published()) doc["publication"] = state.publication();
  return doc;
}

// `enqueue` and the recount in `acknowledge` use this same measure, so `queue_bytes` stays
// consistent.
std::size_t queue_entry_bytes(const json::object& entry) { return json::serialize(entry).size(); }

// Both bounds must hold. With 100 bytes left under kQueuedBytesKept, a 200-byte entry is refused.
bool queue_has_room(const CollabState& state, std::size_t entry_bytes) {
  return state.mutation_queue.size() < kQueuedChangesKept && state.queue_bytes + entry_bytes <= kQueuedBytesKept;
}

void enqueue(CollabState& state, json::object entry) {
  state.queue_bytes += queue_entry_bytes(entry);
  state.mutation_queue.push_back(std::move(entry));
}

// The count includes a cleared account or invitation change as one each.
std::size_t acknowledge(CollabState& state, const std::vector<std::string>& op_uuids) {
  if (op_uuids.empty()) return 0;
  const std::set<std::string_view> done(op_uuids.begin(), op_uuids.end());
  auto& queue = state.mutation_queue;
  const auto before = queue.size();
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [&](const json::value& e) {
                               return e.is_object() && done.contains(text_field(e.get_object(), "op_uuid"));
                             }),
              queue.end());
  auto removed = before - queue.size();
  // The accounts and invitations as pulled: a later change has another number and stays.
  if (state.comptes_changed && done.contains(comptes_op(state))) {
    state.comptes_changed = false;
    ++removed;
  }
  if (state.invitations_changed && done.contains(invitations_op(state))) {
    state.invitations_changed = false;
    ++removed;
  }
  // `queue_bytes` is recounted from scratch only when the queue actually shrank.
  if (before != queue.size()) {
    state.queue_bytes = 0;
    for (const auto& e : queue) state.queue_bytes += e.is_object() ? queue_entry_bytes(e.get_object()) : 0;
  }
  return removed;
}

void mark_comptes_changed(CollabState& state) {
  state.comptes_changed = true;
  ++state.comptes_change;
}

void mark_invitations_changed(CollabState& state) {
  state.invitations_changed = true;
  ++state.invitations_change;
}

std::string comptes_op(const CollabState& state) { return "comptes-" + std::to_string(state.comptes_change); }
std::string invitations_op(const CollabState& state) {
  return "invitations-" + std::to_string(state.invitations_change);
}

// An upsert needs an object record with a non-empty text id; any other type except a delete with
// an id is rejected.
bool is_queue_entry(const json::value& entry) {
  if (!entry.is_object()) return false;
  const auto& e = entry.get_object();
  if (text_field(e, "op_uuid").empty() || text_field(e, "table").empty()) return false;
  const auto type = text_field(e, "type");
  if (type == "upsert") {
    const auto* record = e.if_contains("record");
    return record != nullptr && record->is_object() && !element_id(*record).empty();
  }
  return type == "delete" && !text_field(e, "id").empty();
}

// Duplicates are skipped both against the queue and within `entries`, since each op is added to
// `queued`.
json::array merge_queue(CollabState& state, json::array entries) {
  std::set<std::string> queued;
  for (const auto& e : state.mutation_queue) {
    if (e.is_object()) queued.emplace(text_field(e.get_object(), "op_uuid"));
  }
  json::array added;
  for (auto& e : entries) {
    if (!is_queue_entry(e)) continue;
    auto& entry = e.get_object();
    const std::string op(text_field(entry, "op_uuid"));
    if (queued.contains(op)) continue;
    // Stopping at the first entry that does not fit keeps the queue free of gaps, so no later
    // change is placed ahead of an earlier one.
    if (!queue_has_room(state, queue_entry_bytes(entry))) break;  // read as far as the bounds allow
    queued.insert(op);
    added.push_back(entry);
    enqueue(state, std::move(entry));
  }
  return added;
}

// Leaves the state unchanged. `comptes_maj` and `invitations_maj` are null when nothing is
// pending, and their op names are then absent.
json::object take_pull_document(CollabState& state, std::int64_t now_ms) {
  json::object doc;
  // A copy: the queue leaves only once the main device says it holds the changes safely.
  doc["mutations"] = state.mutation_queue;
  // Copies too: a pull lost on the way (the main device closed before storing it) loses nothing.
  doc["comptes_maj"] = state.comptes_changed ? json::value(state.comptes) : json::value(nullptr);
  doc["invitations_maj"] = state.invitations_changed ? json::value(state.invitations) : json::value(nullptr);
  if (state.comptes_changed) doc["comptes_op"] = comptes_op(state);
  if (state.invitations_changed) doc["invitations_op"] = invitations_op(state);
  doc["sessions"] = active_sessions(state, now_ms);
  doc["revision"] = state.revision;
  doc["tentatives"] = state.sign_in_watch.report(now_ms);
  return doc;
}

}  // namespace quorix::lan
