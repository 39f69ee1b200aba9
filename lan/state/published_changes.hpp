// A publish of changes: the main device sends only the records it changed since its last
// publish, and the server applies them to the tables it published then. What the server serves
// afterwards (tables, tombstones, revision, and so the ETag) is what a full snapshot of the same
// records would have given.
#pragma once

#include <boost/json.hpp>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "state/collab_state.hpp"

namespace quorix::lan {

/// The order in which the main device's database lists text keys (and so a snapshot its
/// records): by UTF-16 code units, which differs from UTF-8 byte order past U+FFFF.
bool key_order_less(std::string_view a, std::string_view b);

/// Applies a document of changes (consumed):
/// {"publication_base": the publication it was made against, "changements": {table: {"ecrire":
/// [records], "supprimer": [ids]}}, "tombstones": [the whole list, when it changed], and any
/// header key a snapshot has}. Refused with a French reason, nothing applied, when it names
/// another publication or is malformed; then the main device publishes in full. On success,
/// the tables it replaced (freed by the caller after the lock).
std::variant<std::vector<json::object>, std::string> apply_changes(CollabState& state, json::value document);

}  // namespace quorix::lan
