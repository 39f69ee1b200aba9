#include "state/published_changes.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "state/json_fields.hpp"

namespace quorix::lan {
namespace {

constexpr std::string_view kStale =
    "Publication de référence dépassée : la liste complète des fiches doit être publiée.";
constexpr std::string_view kMalformed = "Modifications à publier illisibles : la liste complète des fiches doit être publiée.";
constexpr std::string_view kUnordered = "Table publiée hors de l'ordre des identifiants : la liste complète des fiches doit être publiée.";

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// The code point starting at `at` (valid UTF-8, as the JSON parser guarantees).
char32_t code_point_at(std::string_view s, std::size_t at) {
  const auto b = static_cast<unsigned char>(s[at]);
  int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t i = at + 1; extra > 0 && i < s.size(); --extra, ++i) cp = (cp << 6) | (s[i] & 0x3F);
  return cp;
}

/// The code point as UTF-16 units: itself and 0, or its surrogate pair.
std::pair<std::uint32_t, std::uint32_t> utf16_units(char32_t cp) {
  if (cp < 0x10000) return {cp, 0};
  const auto v = cp - 0x10000;
  return {0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF)};
}

/// A table whose records are in key order, each with its text id: where publishes of changes
/// can insert a record where a snapshot would have listed it.
bool in_key_order(const json::array& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (element_id(rows[i]).empty()) return false;
    if (i > 0 && !key_order_less(element_id(rows[i - 1]), element_id(rows[i]))) return false;
  }
  return true;
}

json::array::iterator lower_bound_by_id(json::array& rows, std::string_view id) {
  return std::lower_bound(rows.begin(), rows.end(), id,
                          [](const json::value& row, std::string_view key) { return key_order_less(element_id(row), key); });
}

struct TableChanges {
  std::string table;
  json::array writes;
  std::vector<std::string> deletes;
};

/// The document's changes, checked whole before anything is applied; nullopt when malformed.
std::optional<std::vector<TableChanges>> read_changes(json::object& doc) {
  auto* changes = doc.if_contains("changements");
  if (changes == nullptr || !changes->is_object()) return std::nullopt;
  std::vector<TableChanges> out;
  for (auto& [table, value] : changes->get_object()) {
    if (table.empty() || !value.is_object()) return std::nullopt;
    TableChanges t{std::string(table), {}, {}};
    auto& o = value.get_object();
    if (auto* writes = o.if_contains("ecrire"); writes != nullptr) {
      if (!writes->is_array()) return std::nullopt;
      for (const auto& w : writes->get_array()) {
        if (element_id(w).empty()) return std::nullopt;
      }
      t.writes = std::move(writes->get_array());
    }
    if (auto* deletes = o.if_contains("supprimer"); deletes != nullptr) {
      if (!deletes->is_array()) return std::nullopt;
      for (const auto& d : deletes->get_array()) {
        if (text_value(&d).empty()) return std::nullopt;
        t.deletes.emplace_back(text_value(&d));
      }
    }
    out.push_back(std::move(t));
  }
  return out;
}

void apply_table(json::array& rows, TableChanges& changes) {
  for (const auto& id : changes.deletes) {
    const auto it = lower_bound_by_id(rows, id);
    if (it != rows.end() && element_id(*it) == id) rows.erase(it);
  }
  for (auto& record : changes.writes) {
    const std::string id(element_id(record));
    const auto it = lower_bound_by_id(rows, id);
    if (it != rows.end() && element_id(*it) == id) {
      *it = std::move(record);
    } else {
      rows.insert(it, std::move(record));
    }
  }
}

}  // namespace

bool key_order_less(std::string_view a, std::string_view b) {
  const auto n = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  if (i == n) return a.size() < b.size();
  // Both strings share everything before `i`: their differing characters start at the same place.
  std::size_t start = i;
  while (start > 0 && continuation(static_cast<unsigned char>(a[start]))) --start;
  return utf16_units(code_point_at(a, start)) < utf16_units(code_point_at(b, start));
}

std::variant<std::vector<json::object>, std::string> apply_changes(CollabState& state, json::value document) {
  if (!document.is_object()) return std::string(kMalformed);
  auto& doc = document.get_object();
  if (!state.tables_published() || text_field(doc, "publication_base") != state.publication()) {
    return std::string(kStale);
  }
  if (doc.contains("tables")) return std::string(kMalformed);
  auto* tombstones = doc.if_contains("tombstones");
  if (tombstones != nullptr && !tombstones->is_array()) return std::string(kMalformed);
  auto changes = read_changes(doc);
  if (!changes) return std::string(kMalformed);
  for (const auto& t : *changes) {
    const auto* rows = state.published_tables().if_contains(t.table);
    if (rows != nullptr && !(rows->is_array() && in_key_order(rows->get_array()))) return std::string(kUnordered);
  }

  apply_snapshot_header(state, doc);
  auto tables = state.take_published_tables();
  for (auto& t : *changes) {
    auto& slot = tables[t.table];
    if (slot.is_null()) slot = json::array();
    apply_table(slot.get_array(), t);
  }
  auto replaced = state.install_published_tables(std::move(tables), state.mutation_queue);
  // A collaborator's delete shows in the served list only until the main device publishes again,
  // as with a snapshot, which always carries the whole list.
  if (tombstones != nullptr) state.published_tombstones = std::move(tombstones->get_array());
  state.tombstones = state.published_tombstones;
  ++state.revision;
  return replaced;
}

}  // namespace quorix::lan
