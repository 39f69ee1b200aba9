// The collaboration state shared by the LAN API and the host commands, and the operations on it
// that both sides use. Every function here expects the caller to hold the runtime's state lock.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/account_watch.hpp"
#include "state/failure_throttle.hpp"

namespace quorix::lan {

namespace json = boost::json;

inline constexpr std::int64_t kSessionLifetimeMs = 86400000;  // 24 hours
inline constexpr std::int64_t kSessionIdleMs = 300000;        // 5 minutes
inline constexpr std::size_t kAppliedIdsKept = 1000;
/// Sessions kept at most; past it, ended ones go first, then the least recently used.
inline constexpr std::size_t kSessionsKept = 512;
/// Accepted changes waiting for the main device, at most: past either bound a change is refused
/// as "try again" (the phone keeps it), never dropped. Every accepted change rewrites the state
/// file with the whole queue, so its size also bounds that write.
inline constexpr std::size_t kQueuedChangesKept = 2000;
inline constexpr std::size_t kQueuedBytesKept = 16 * 1024 * 1024;

class CollabState {
 public:
  std::string app_nom = "QUORIX";
  std::string app_version = "1.2.0";
  std::string identifiant_paquet = "com.quorix.app";
  json::array comptes;
  json::array invitations;
  json::array tombstones;
  /// The tombstones as the main device last published them, before any collaborator's delete.
  json::array published_tombstones;
  json::array sessions;        // session objects, every key present
  /// Accepted changes the main device has not acknowledged yet, oldest first (see `enqueue`).
  json::array mutation_queue;
  /// Serialised size of `mutation_queue`, kept by `enqueue` and `acknowledge`.
  std::size_t queue_bytes = 0;
  /// The state file whose queue has been merged into `mutation_queue` (empty: none yet).
  std::string queue_loaded_from;
  std::deque<std::string> applied_op_uuids;  // oldest first
  std::string ip = "127.0.0.1";
  json::value structure = json::object();
  std::uint64_t revision = 1;
  std::uint16_t port = 47820;
  /// Accounts or invitations changed here (a new PIN, a used invitation) that the main device has
  /// not acknowledged yet: kept in the state file, given with every pull, and kept over what the
  /// main device publishes meanwhile. Each change has its number, named in the pull (`comptes_op`).
  bool comptes_changed = false;
  bool invitations_changed = false;
  std::uint64_t comptes_change = 0;
  std::uint64_t invitations_change = 0;
  /// Orders state-file saves: a save prepared later is never overwritten by an earlier one.
  std::uint64_t save_sequence = 0;
  /// Failed sign-ins by account (normalised identifier) and by peer address, failed joins by peer.
  AccountWatch sign_in_watch;
  FailureThrottle login_failures_by_peer;
  FailureThrottle join_failures_by_peer;

  /// The tables served: the main device's last published ones with the accepted changes replayed.
  const json::object& tables() const { return tables_; }
  /// The served tables, for a collaborator's change: forgets the cached serialisation and keeps
  /// the main device's tables apart first, so a later publish of changes starts from them.
  json::object& tables_for_change();
  /// The tables exactly as the main device last published them (no collaborator's change).
  const json::object& published_tables() const { return base_tables_ ? *base_tables_ : tables_; }
  /// Takes the main device's tables out to change them; `install_published_tables` must follow.
  json::object take_published_tables();
  /// Installs the main device's tables and serves them with `queue` replayed on top; hands back
  /// what it replaced, to be freed after the lock is released.
  std::vector<json::object> install_published_tables(json::object tables, const json::array& queue);
  /// Which publish of the main device's tables the served ones come from: a publish of changes
  /// names it and is refused when it is not the current one. Unique to this process.
  const std::string& publication() const { return publication_; }
  /// True once a publish carried tables.
  bool tables_published() const { return publications_ > 0; }
  /// The serialised tables, computed once per change and shared by every snapshot answer.
  std::shared_ptr<const std::string> tables_text() const;
  /// A hash of `tables_text()`, computed with it: equal tables give equal fingerprints.
  std::size_t tables_fingerprint() const;

  bool has_applied(std::string_view op_uuid) const;

 private:
  json::object tables_;
  /// The main device's tables when they differ from the served ones (changes accepted since).
  std::optional<json::object> base_tables_;
  /// Random, so that another server (a restart, a second one) never answers to these names.
  std::string instance_ = random_instance_name();
  std::uint64_t publications_ = 0;
  std::string publication_ = instance_ + "-0";
  static std::string random_instance_name();
  mutable std::shared_ptr<const std::string> tables_text_;
  mutable std::size_t tables_text_size_ = 0;  // size of the last text, to size the next one
  mutable std::size_t tables_fingerprint_ = 0;
};

/// Not revoked, not past `expire_le_ms`, and used within the last five minutes.
bool session_active(const json::object& session, std::int64_t now_ms);
/// Not revoked and not past `expire_le_ms`.
bool session_unexpired(const json::object& session, std::int64_t now_ms);
/// Drops sessions that ended (revoked or expired) more than a day ago, then makes room for one
/// more under kSessionsKept. An ended session is kept a day so its device still reads why it ended.
void prune_sessions(json::array& sessions, std::int64_t now_ms);

/// Marks revoked every session holding the token (none for an empty token); true when one was
/// not revoked before. `equal` compares tokens (in constant time for peers' tokens).
bool revoke_sessions(json::array& sessions, std::string_view token, bool (*equal)(std::string_view, std::string_view));

/// Records an applied operation id, keeping the last kAppliedIdsKept.
void remember_applied(CollabState& state, std::string_view op_uuid);

/// now - `derniere_activite_ms`, 0 when that is later than now, now when it is missing.
std::int64_t session_idle_ms(const json::object& session, std::int64_t now_ms);

/// Replays queued changes on a tables object, oldest first (upserts replace by id or append).
void replay_queue(json::object& tables, const json::array& queue);

/// Serialised size of one queue entry, as `queue_bytes` counts it.
std::size_t queue_entry_bytes(const json::object& entry);
/// Whether one more entry of this size stays within kQueuedChangesKept and kQueuedBytesKept.
bool queue_has_room(const CollabState& state, std::size_t entry_bytes);
/// Appends an accepted change to the queue (the caller checked `queue_has_room`).
void enqueue(CollabState& state, json::object entry);
/// Drops the queued changes whose `op_uuid` is listed (the main device has them safely);
/// returns how many left the queue.
std::size_t acknowledge(CollabState& state, const std::vector<std::string>& op_uuids);

/// An account or invitation changed here, to reach the main device.
void mark_comptes_changed(CollabState& state);
void mark_invitations_changed(CollabState& state);
/// The names a pull gives the pending account and invitation changes, which the main device
/// acknowledges as it does a queued change ("comptes-3", "invitations-5").
std::string comptes_op(const CollabState& state);
std::string invitations_op(const CollabState& state);
/// A queue entry as the state file may hold it: an object with an `op_uuid`, a `table`, and an
/// upsert's `record` object or a delete's `id`. Anything else is not a change.
bool is_queue_entry(const json::value& entry);
/// Appends the entries whose `op_uuid` is not queued yet, oldest first and within the bounds;
/// returns the ones appended (to replay on the published tables).
json::array merge_queue(CollabState& state, json::array entries);

/// Applies a snapshot document (consumed). Keys missing or of another type leave their field.
/// Returns the tables it replaced (none when it kept them), so the caller can free several
/// megabytes after releasing the lock rather than while holding it.
std::vector<json::object> apply_snapshot(CollabState& state, json::value snapshot);
/// What a snapshot and a publish of changes share: identity, structure, accounts, invitations.
void apply_snapshot_header(CollabState& state, json::object& doc);

/// {actif, ip, port, url_base, sessions (active), revision, publication (once tables were published)}.
json::object status_document(const CollabState& state, bool running, std::int64_t now_ms);

/// The queue (a copy: it stays until acknowledged), the changed accounts and invitations (they too
/// stay until acknowledged, by `comptes_op` and `invitations_op`),
/// and the failed sign-ins the owner is shown (`tentatives`): {mutations, comptes_maj,
/// invitations_maj, sessions, revision, tentatives}.
json::object take_pull_document(CollabState& state, std::int64_t now_ms);

}  // namespace quorix::lan
