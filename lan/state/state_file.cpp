/*
 * Locates, reads and writes the state file that carries sessions, applied operation ids, the
 * revision and the queue of accepted changes between runs. A data folder comes from the
 * environment, and the file path is built under it from the package id. state_file_text serialises
 * the state. load_state_file and merge_queue_file read it back through read_file_text, which caps
 * how many bytes are read. The queue is salvaged entry by entry when the whole text does not
 * parse. StateFileWriter serialises writes behind a mutex and uses a sequence number so an older
 * save never replaces a newer one.
 */
#include "state/state_file.hpp"

#include <fstream>
#include <iterator>

#include "core/local_files.hpp"
#include "state/json_fields.hpp"
#include "system/environment.hpp"
#include "system/files.hpp"
#include "system/paths.hpp"

namespace quorix::lan {
namespace {

}  // namespace

std::string safe_folder_name(std::string_view package_id) { return host::clean_name(package_id, kDefaultPackageId); }

// The first variable that is set wins, and only HOME gets ".local/share" appended. With none of
// the three set there is no data folder, so lock_data_folder takes no lock.
std::optional<std::filesystem::path> default_data_folder() {
  if (auto p = system::environment_path("LOCALAPPDATA")) return p;
  if (auto p = system::environment_path("XDG_DATA_HOME")) return p;
  if (auto home = system::environment_path("HOME")) return *home / ".local" / "share";
  return std::nullopt;
}

std::filesystem::path state_file_path(const std::filesystem::path& data_folder, std::string_view package_id) {
  return data_folder / std::string(kStateFolder) / system::path_from_utf8(safe_folder_name(package_id)) /
         std::string(kStateFileName);
}

// The applied ids are copied into a JSON array of strings, and json::serialize writes no spaces,
// which the salvage search in queue_entries_from_text relies on.
std::string state_file_text(const CollabState& state) {
  json::object doc;
  doc["sessions"] = state.sessions;
  json::array ids;
  ids.reserve(state.applied_op_uuids.size());
  for (const auto& id : state.applied_op_uuids) ids.emplace_back(id);
  doc["applied_op_uuids"] = std::move(ids);
  doc["revision"] = state.revision;
  doc[kQueueKey] = state.mutation_queue;
  return json::serialize(doc);
}

// A text that parses whole is read from its queue key alone. Only a failed parse falls through to
// the raw scan below, so a parsed file with no queue array gives an empty list.
json::array queue_entries_from_text(std::string_view text) {
  json::array kept;
  std::error_code ec;
  auto whole = json::parse(text, ec);
  if (!ec) {
    if (auto* v = whole.is_object() ? whole.get_object().if_contains(kQueueKey) : nullptr; v != nullptr && v->is_array()) {
      for (auto& e : v->get_array()) {
        // Entries are moved out of the parsed document, which is discarded on return.
        if (is_queue_entry(e)) kept.push_back(std::move(e));
      }
    }
    return kept;
  }
  // Damaged or cut short: read the queue's entries one by one up to the first that does not parse.
  const std::string marker = "\"" + std::string(kQueueKey) + "\":";
  // The marker is the key exactly as state_file_text writes it, quoted and followed by a colon
  // with no space between.
  auto at = text.find(marker);
  if (at == std::string_view::npos) return kept;
  at = text.find_first_not_of(" \t\r\n", at + marker.size());
  // Anything but an opening bracket after the colon means there is no queue to salvage.
  if (at == std::string_view::npos || text[at] != '[') return kept;
  ++at;
  json::parser parser;
  for (;;) {
    // Commas and white space between elements are skipped, and a closing bracket ends the queue
    // normally.
    at = text.find_first_not_of(" \t\r\n,", at);
    if (at == std::string_view::npos || text[at] == ']') break;
    parser.reset();
    std::error_code element_ec;
    // Stops after one complete value and says how far it read.
    const auto used = parser.write_some(text.data() + at, text.size() - at, element_ec);
    if (element_ec) break;  // cut short or damaged: read no further
    auto entry = parser.release();
    if (is_queue_entry(entry)) kept.push_back(std::move(entry));
    // The parser reported how many bytes the value used, so the scan resumes right after it, at
    // the comma or bracket that follows.
    at += used;
  }
  return kept;
}

namespace {

std::optional<std::string> read_file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The buffer is capped at kMaxStateFileBytes. When the size cannot be read the buffer is empty
  // and nothing is read. gcount then trims the string if the file turned out shorter.
  std::string text(ec ? 0 : static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxStateFileBytes)), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace

json::array merge_queue_file(CollabState& state, const std::filesystem::path& path) {
  const auto source = system::path_to_utf8(path);
  // The source is recorded before the read, so a missing or unreadable file also counts as merged
  // and is not read again under the same path.
  if (state.queue_loaded_from == source) return {};
  state.queue_loaded_from = source;
  const auto text = read_file_text(path);
  if (!text) return {};
  return merge_queue(state, queue_entries_from_text(*text));
}

// Each key is taken on its own: a key that is missing or of the wrong type leaves that part of the
// state as it was.
void load_state_file(CollabState& state, const std::filesystem::path& path, std::int64_t now_ms) {
  const auto read = read_file_text(path);
  if (!read) return;
  const std::string& text = *read;
  std::error_code ec;
  auto parsed = json::parse(text, ec);
  if (ec || !parsed.is_object()) return;
  auto& doc = parsed.get_object();

  if (auto* v = doc.if_contains("sessions"); v != nullptr && v->is_array()) {
    json::array kept;
    for (auto& s : v->get_array()) {
      // Only object sessions that session_unexpired accepts at now_ms are kept.
      if (s.is_object() && session_unexpired(s.get_object(), now_ms)) kept.push_back(std::move(s));
    }
    state.sessions = std::move(kept);
  }
  if (auto* v = doc.if_contains("applied_op_uuids"); v != nullptr && v->is_array()) {
    // The list is cleared only when the file has the array, and entries that are not strings are
    // dropped.
    state.applied_op_uuids.clear();
    for (const auto& id : v->get_array()) {
      if (id.is_string()) state.applied_op_uuids.emplace_back(text_value(&id));
    }
  }
  // The revision only rises: with 7 in memory and 5 in the file it stays 7, so revisions never go
  // backwards across a reload.
  if (const auto revision = unsigned_field(doc, "revision")) state.revision = std::max(state.revision, *revision);
}

bool StateFileWriter::write(const PendingSave& save) {
  std::lock_guard guard(mutex_);
  // The mutex makes the check and the write one step, so a save numbered 4 arriving after 5 was
  // written returns true and writes nothing.
  if (save.sequence <= written_sequence_) return true;

  std::error_code ec;
  const auto folder = save.path.parent_path();
  std::filesystem::create_directories(folder, ec);
  // A folder that cannot be created fails the save, and the sequence stays unchanged so a later
  // save is still attempted.
  if (ec) return false;
  system::restrict_folder_to_owner(folder);
  // Owner-only: the file holds session tokens.
  if (system::replace_file(save.path, save.text, system::FileAccess::OwnerOnly)) return false;
  written_sequence_ = save.sequence;
  return true;
}

}  // namespace quorix::lan
