// The state file wifi_state.json: sessions, applied operation ids, the revision and the changes
// accepted from collaborators that the main device has not taken yet, kept across restarts of
// the program. A missing or broken file is ignored (its queue is read as far as it is valid); a
// failed write is reported to the caller, which refuses a change it could not keep.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "state/collab_state.hpp"

namespace quorix::lan {

inline constexpr std::string_view kStateFileName = "wifi_state.json";
inline constexpr std::string_view kStateFolder = "QUORIX";
inline constexpr std::string_view kDefaultPackageId = "com.quorix.app";

/// The package id as a folder name, by the program's one name-cleaning rule (host::clean_name):
/// ASCII letters, digits, space, "_", "-" and "." kept, one "_" per other character, white space
/// and dots trimmed at both ends; empty or "..": the default id.
std::string safe_folder_name(std::string_view package_id);

/// The per-user data folder: LOCALAPPDATA when set, else XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> default_data_folder();

/// <data folder>/QUORIX/<safe package id>/wifi_state.json
std::filesystem::path state_file_path(const std::filesystem::path& data_folder, std::string_view package_id);

/// The file's key holding the queue. A key of its own, so a previous version still reads the file.
inline constexpr std::string_view kQueueKey = "mutation_queue";
/// The file's keys for the account and invitation lists changed here and not yet acknowledged.
inline constexpr std::string_view kPendingAccountsKey = "comptes_en_attente";
inline constexpr std::string_view kPendingInvitationsKey = "invitations_en_attente";
/// Nesting a change body may have (its JSON values inside values): deeper, it reads as invalid.
inline constexpr std::size_t kChangeMaxDepth = 32;
/// Nesting the state file is read with. The file holds each change two levels deeper than its
/// body (the document, then the queue), so a change the server accepted always reads back.
inline constexpr std::size_t kStateFileMaxDepth = kChangeMaxDepth + 8;
/// Longest file read: past it only the beginning is read (and its queue salvaged).
inline constexpr std::size_t kMaxStateFileBytes = 64 * 1024 * 1024;

/// {"sessions":[…],"applied_op_uuids":[…],"revision":N,"mutation_queue":[…]}, without spaces, and
/// while some wait, "comptes_en_attente" and "invitations_en_attente": {"liste":[…],"numero":N}.
std::string state_file_text(const CollabState& state);

/// The queue entries a state file text holds, oldest first: from a whole file, or from one cut
/// short or damaged, every entry up to the first unreadable one. Entries that are not changes
/// (see `is_queue_entry`) are skipped.
json::array queue_entries_from_text(std::string_view text);

/// Merges the queue of the file at `path` into the state once per file: entries not queued yet are
/// appended within the bounds and returned (to replay on the tables). Nothing when it was merged
/// already, or the file is missing.
json::array merge_queue_file(CollabState& state, const std::filesystem::path& path);

/// Merges the file into the state: its unexpired sessions replace the list, its text ids replace
/// the applied list, its revision raises ours. Nothing changes when the file is missing or invalid.
void load_state_file(CollabState& state, const std::filesystem::path& path, std::int64_t now_ms);

/// A save prepared under the state lock and written after it is released.
struct PendingSave {
  std::filesystem::path path;
  std::string text;
  std::uint64_t sequence = 0;
};

/// Writes saves whole and atomically (temporary file, flush to disk, rename), owner-only since the
/// file holds session tokens. A save older than one already written is dropped.
class StateFileWriter {
 public:
  /// True when the file now holds this save (or a later one).
  bool write(const PendingSave& save);

 private:
  std::mutex mutex_;
  std::uint64_t written_sequence_ = 0;
};

}  // namespace quorix::lan
