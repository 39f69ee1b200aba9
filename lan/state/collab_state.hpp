// The collaboration state shared by the LAN API and the host commands, and the operations on it
// that both sides use. Every function here expects the caller to hold the runtime's state lock.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "state/account_watch.hpp"
#include "state/failure_throttle.hpp"

namespace quorix::lan {

namespace json = boost::json;

inline constexpr std::int64_t kSessionLifetimeMs = 86400000;  // 24 hours
inline constexpr std::int64_t kSessionIdleMs = 300000;        // 5 minutes
inline constexpr std::size_t kAppliedIdsKept = 1000;
/// Sessions kept at most; past it, ended ones go first, then the least recently used.
inline constexpr std::size_t kSessionsKept = 512;

class CollabState {
 public:
  std::string app_nom = "QUORIX";
  std::string app_version = "1.2.0";
  std::string identifiant_paquet = "com.quorix.app";
  json::array comptes;
  json::array invitations;
  json::array tombstones;
  json::array sessions;        // session objects, every key present
  json::array mutation_queue;  // accepted changes not yet pulled, oldest first
  std::deque<std::string> applied_op_uuids;  // oldest first
  std::string ip = "127.0.0.1";
  json::value structure = json::object();
  std::uint64_t revision = 1;
  std::uint16_t port = 47820;
  bool comptes_changed = false;
  bool invitations_changed = false;
  /// Orders state-file saves: a save prepared later is never overwritten by an earlier one.
  std::uint64_t save_sequence = 0;
  /// Failed sign-ins by account (normalised identifier) and by peer address, failed joins by peer.
  AccountWatch sign_in_watch;
  FailureThrottle login_failures_by_peer;
  FailureThrottle join_failures_by_peer;

  const json::object& tables() const { return tables_; }
  /// The tables, for a change: forgets the cached serialisation.
  json::object& tables_for_change();
  /// Installs new tables and hands back the previous ones.
  json::object replace_tables(json::object tables);
  /// The serialised tables, computed once per change and shared by every snapshot answer.
  std::shared_ptr<const std::string> tables_text() const;
  /// A hash of `tables_text()`, computed with it: equal tables give equal fingerprints.
  std::size_t tables_fingerprint() const;

  bool has_applied(std::string_view op_uuid) const;

 private:
  json::object tables_;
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

/// Applies a snapshot document (consumed). Keys missing or of another type leave their field.
/// Returns the tables it replaced (empty when it kept them), so the caller can free several
/// megabytes after releasing the lock rather than while holding it.
json::object apply_snapshot(CollabState& state, json::value snapshot);

/// {actif, ip, port, url_base, sessions (active), revision}.
json::object status_document(const CollabState& state, bool running, std::int64_t now_ms);

/// Takes the queue and the changed accounts and invitations: {mutations, comptes_maj,
/// invitations_maj, sessions, revision}, and the failed sign-ins the owner is shown (`tentatives`).
json::object take_pull_document(CollabState& state, std::int64_t now_ms);

}  // namespace quorix::lan
