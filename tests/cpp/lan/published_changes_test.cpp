// A publish of changes against a full snapshot of the same records: the same history is played
// on two servers, one ends with the full snapshot and the other with only the changed records,
// and a collaborator must get the same bytes, the same ETag and the same revision from both.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "state/published_changes.hpp"
#include "support/fixture_assets.hpp"
#include "support/fixtures.hpp"
#include "support/harness.hpp"
#include "support/http_client.hpp"

using namespace quorix::lan;
using namespace quorix::lan::testing;

// Each case names only the parts of the history it has.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Starts from published_snapshot() and swaps in the given tables and tombstones, so every case
// keeps the same surrounding fields and differs only in its records.
json::object snapshot_with(const std::string& tables, const std::string& tombstones) {
  auto doc = published_snapshot();
  doc["tables"] = json::parse(tables);
  doc["tombstones"] = json::parse(tombstones);
  return doc;
}

// Linear search by "id". It returns an empty object when no row has that id, and changes_between
// reads that empty result as "absent".
json::object record(const json::array& rows, std::string_view id) {
  for (const auto& r : rows) {
    if (r.at("id").as_string() == id) return r.as_object();
  }
  return {};
}

/// What the main device sends for the same change: the records that differ, the ones that went,
/// the tombstones when they changed, and the publication they apply to.
json::object changes_between(const std::string& before_text, const std::string& after_text, const std::string& before_tombs,
                             const std::string& after_tombs, const std::vector<std::string>& resent,
                             const std::string& publication) {
  // Only tables present in after are visited. For kTwo to the edit in place, module1 gives writes
  // [a] and deletes [], and module2 has neither, so only module1 appears under changements.
  const auto before = json::parse(before_text).as_object();
  const auto after = json::parse(after_text).as_object();
  json::object changes;
  for (const auto& [table, rows] : after) {
    json::array writes;
    json::array deletes;
    const auto* old_rows = before.if_contains(table);
    for (const auto& r : rows.as_array()) {
      const auto id = r.at("id").as_string();
      // The id is turned into a std::string so it can be compared with the resent list; a listed
      // id is written even when its row is identical.
      const bool resend = std::find(resent.begin(), resent.end(), std::string(id)) != resent.end();
      // A record missing from before (or a table missing altogether) never equals the empty object
      // record() returns, so it is written as new.
      if (old_rows == nullptr || record(old_rows->as_array(), id) != r.as_object() || resend) writes.push_back(r);
    }
    if (old_rows != nullptr) {
      for (const auto& r : old_rows->as_array()) {
        // An id of the old table that after no longer has becomes a deletion, sent as the bare id
        // value.
        if (record(rows.as_array(), r.at("id").as_string()).empty()) deletes.push_back(r.at("id"));
      }
    }
    // Deletions listed last, records in an order of their own: the server must not rely on either.
    std::reverse(writes.begin(), writes.end());
    // A table with nothing to write or delete is left out, so "nothing changed but the revision"
    // sends an empty changements object.
    if (!writes.empty() || !deletes.empty()) changes[table] = json::object{{"ecrire", writes}, {"supprimer", deletes}};
  }
  // The rest of the snapshot fields are kept, while tables and tombstones are removed: a changes
  // document that still carries "tables" is refused in ARefusedPublishChangesNothing.
  auto doc = published_snapshot();
  doc.erase("tables");
  doc.erase("tombstones");
  doc["changements"] = changes;
  doc["publication_base"] = publication;
  // Tombstones are sent only when the parsed lists differ; otherwise the server has to keep the
  // ones it already has.
  if (json::parse(before_tombs) != json::parse(after_tombs)) doc["tombstones"] = json::parse(after_tombs);
  return doc;
}

// The record's nom is "par " plus the op uuid, which is why expected after tables show "par p1". A
// nullopt base omits base_version, as used for records the server has not seen.
std::string upsert(const std::string& op, const std::string& table, const std::string& id, std::optional<int> base) {
  json::object m{{"type", "upsert"}, {"table", table}, {"op_uuid", op}, {"record", {{"id", id}, {"nom", "par " + op}}}};
  if (base) m["base_version"] = *base;
  return json::serialize(m);
}

// A delete mutation always carries a base version.
std::string remove(const std::string& op, const std::string& table, const std::string& id, int base) {
  return json::serialize(
      json::object{{"type", "delete"}, {"table", table}, {"op_uuid", op}, {"id", id}, {"base_version", base}});
}

// What one collaborator GET of the snapshot returned after a play: the revision announced by the
// publish call, the ETag header and the raw body.
struct Served {
  std::uint64_t revision = 0;
  std::string etag;
  std::string body;
};

// 6 is the length of "ETag: ". The value runs to the next CRLF, and the result is empty when the
// head has no such header (the search is case-sensitive).
std::string etag_of(const HttpReply& reply) {
  const auto at = reply.head.find("ETag: ");
  return at == std::string::npos ? std::string() : reply.head.substr(at + 6, reply.head.find("\r\n", at) - at - 6);
}

struct History {
  std::string before;
  std::string before_tombstones = "[]";
  // Posted by the collaborator, then pulled and acknowledged, so the after tables are expected to
  // already account for them.
  std::vector<std::string> pulled;  // collaborators' changes the main device took before publishing
  // Posted after the acknowledgement, so they are still pending when the final publish happens.
  std::vector<std::string> queued;  // accepted after its pull: still waiting on the server
  std::string after;
  std::string after_tombstones = "[]";
  // Fed to changes_between so unchanged rows are written anyway; the full path ignores this list.
  std::vector<std::string> resent;  // records sent again though unchanged (the main device wrote them)
};

class PublishedChanges : public ::testing::Test {
 protected:
  // Each harness gets a subfolder of this one, numbered by harnesses_.
  TempFolder folder;
  FixtureAssets assets{{{"/index.html", "<!doctype html>"}}};

  // A fresh harness per call, each with its own numbered directory, lets the full play and the
  // changes play of one case start from the same empty state.
  std::unique_ptr<LanHarness> harness() {
    auto dir = folder.path() / std::to_string(harnesses_++);
    std::filesystem::create_directories(dir);
    return std::make_unique<LanHarness>(kNow, dir, [this](LanOptions& o) { o.assets = assets.table(); });
  }

  /// Plays the history and ends with a full snapshot or with the changes only.
  Served play(const History& h, bool full) {
    // Both plays start the server on the before snapshot and publish it once more, so both reach
    // the final publish with the same prior steps.
    auto server = harness();
    const auto first = json::serialize(snapshot_with(h.before, h.before_tombstones));
    const auto port = server->start(first);
    // The publication id returned here is the base the changes document must name.
    const auto publication = server->call("maj_snapshot_wifi", {{"snapshotJson", first}}).at("publication").as_string();
    const auto token = sign_in(port, "awa", kPinAwa, kMdpAwa);
    for (const auto& m : h.pulled) EXPECT_EQ(http_call(port, "POST", "/api/wifi/mutate", m, token).status, 200) << m;
    json::array ops;
    // Every pending mutation is pulled and then acknowledged by op_uuid, which separates h.pulled
    // from h.queued.
    const auto pulled = server->call("tirer_mutations_wifi");
    for (const auto& m : pulled.at("mutations").as_array()) ops.push_back(m.at("op_uuid"));
    server->call("acquitter_mutations_wifi", {{"opUuidsJson", json::serialize(ops)}});
    for (const auto& m : h.queued) EXPECT_EQ(http_call(port, "POST", "/api/wifi/mutate", m, token).status, 200) << m;

    // The only point where the two plays differ. The full branch sends the after snapshot whole,
    // and the other sends only the difference from before against the publication from the first
    // publish.
    const auto answer =
        full ? server->call("maj_snapshot_wifi", {{"snapshotJson", json::serialize(snapshot_with(h.after, h.after_tombstones))}})
             : server->call("appliquer_changements_wifi",
                            {{"changementsJson", json::serialize(changes_between(h.before, h.after, h.before_tombstones,
                                                                                 h.after_tombstones, h.resent,
                                                                                 std::string(publication)))}});
    const auto reply = http_call(port, "GET", "/api/wifi/snapshot", {}, token);
    EXPECT_EQ(reply.status, 200);
    // The revision the collaborator sees must be the one the publish call reported.
    EXPECT_EQ(reply.json().at("revision"), answer.at("revision"));
    return {answer.at("revision").to_number<std::uint64_t>(), etag_of(reply), reply.body};
  }

 private:
  // Counts harnesses created so each gets a distinct directory name.
  int harnesses_ = 0;
};

// Two versioned records in module1 and an empty module2, the starting point of most cases.
const std::string kTwo = R"({"module1":[{"id":"a","nom":"A","version_enregistrement":1},{"id":"r1","nom":"R","version_enregistrement":1}],"module2":[]})";

TEST_F(PublishedChanges, ServeWhatAFullSnapshotOfTheSameRecordsServes) {
  // Ids the main device's database orders by UTF-16 units: "😀" (a surrogate pair) before "Ａ"
  // (U+FF21), the reverse of their UTF-8 bytes.
  const std::string unicode_before = R"({"module1":[{"id":"a"},{"id":"\uff21"}],"module2":[]})";
  // Adds ids around the existing ones in database order: "b" and "é" after "a", then the
  // surrogate-pair id, then U+FF21, plus a module2 id built on the surrogate pair.
  const std::string unicode_after =
      R"({"module1":[{"id":"a"},{"id":"b"},{"id":"\u00e9"},{"id":"\ud83d\ude00"},{"id":"\uff21"}],"module2":[{"id":"\ud83d\ude00x"}]})";
  const struct {
    const char* name;
    History history;
  } cases[] = {
      {"an edit in place",
       {.before = kTwo,
        .after = R"({"module1":[{"id":"a","nom":"A2","version_enregistrement":2},{"id":"r1","nom":"R","version_enregistrement":1}],"module2":[]})"}},
      {"records inserted where the database lists them", {.before = unicode_before, .after = unicode_after}},
      {"a deletion with its tombstone",
       {.before = kTwo,
        .after = R"({"module1":[{"id":"r1","nom":"R","version_enregistrement":1}],"module2":[]})",
        .after_tombstones = R"([{"table":"module1","id":"a","deleted_at":"2026-01-03T00:00:00.000Z","deleted_by":"owner"}])"}},
      {"a tombstone dropped by a record made again",
       {.before = R"({"module1":[],"module2":[]})",
        .before_tombstones = R"([{"table":"module1","id":"a","deleted_at":"x","deleted_by":"o"}])",
        .after = R"({"module1":[{"id":"a","nom":"revenue"}],"module2":[]})"}},
      {"a table the last publish did not have",
       {.before = kTwo,
        .after = R"({"module1":[{"id":"a","nom":"A","version_enregistrement":1},{"id":"r1","nom":"R","version_enregistrement":1}],"module2":[],"module3":[{"id":"n"}]})"}},
      {"collaborators' changes taken in and published back",
       {.before = kTwo,
        .pulled = {upsert("p1", "module1", "a", 1), upsert("p2", "module2", "neuf", std::nullopt)},
        .after = R"({"module1":[{"id":"a","nom":"par p1","version_enregistrement":2},{"id":"r1","nom":"R","version_enregistrement":1}],"module2":[{"id":"neuf","nom":"par p2","version_enregistrement":1}]})",
        .resent = {"r1"}}},
      {"a change kept as a conflict: the main device's record replaces the collaborator's",
       {.before = kTwo, .pulled = {upsert("p1", "module1", "a", 1), remove("p2", "module1", "r1", 1)}, .after = kTwo}},
      {"changes accepted after the pull stay on top",
       {.before = kTwo,
        .queued = {upsert("q1", "module1", "r1", 1), upsert("q2", "module1", "0-neuf", std::nullopt), remove("q3", "module1", "a", 1)},
        .after = R"({"module1":[{"id":"a","nom":"A","version_enregistrement":1},{"id":"b","nom":"B"},{"id":"r1","nom":"R","version_enregistrement":1}],"module2":[{"id":"z"}]})"}},
      {"nothing changed but the revision", {.before = kTwo, .after = kTwo}},
  };
  // Each case is played twice on separate servers, first ending with the full snapshot and then
  // with the changes only.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto full = play(c.history, true);
    const auto changes = play(c.history, false);
    EXPECT_EQ(changes.revision, full.revision);
    EXPECT_EQ(changes.etag, full.etag);
    // Without this check, two responses that both lacked an ETag would compare equal.
    EXPECT_FALSE(full.etag.empty());
    EXPECT_EQ(changes.body, full.body);
    // Queued mutations stay on top of the published records in what is served, so the served
    // tables match after only when nothing was queued.
    if (c.history.queued.empty()) {
      // The bytes compared are those of the records the main device holds, not of a shared mistake.
      const auto served = json::parse(changes.body).as_object();
      EXPECT_EQ(served.at("tables"), json::parse(c.history.after));
      EXPECT_EQ(served.at("tombstones"), json::parse(c.history.after_tombstones));
    }
  }
}

TEST_F(PublishedChanges, ARefusedPublishChangesNothing) {
  // One server is used for all refusals, so each case also checks that the earlier refused ones
  // left nothing behind.
  auto server = harness();
  const auto first = json::serialize(snapshot_with(kTwo, "[]"));
  const auto port = server->start(first);
  const auto publication = std::string(server->call("maj_snapshot_wifi", {{"snapshotJson", first}}).at("publication").as_string());
  const auto token = sign_in(port, "awa", kPinAwa, kMdpAwa);
  // The snapshot bytes before any refusal; every refused publish must leave them unchanged.
  const auto before = http_call(port, "GET", "/api/wifi/snapshot", {}, token).body;

  // A well-formed changes document that deletes both module1 records, against the given base
  // publication.
  auto valid = [&](std::string base) {
    return changes_between(kTwo, R"({"module1":[],"module2":[]})", "[]", "[]", {}, base);
  };
  // A valid document with one key replaced, so each case breaks exactly one rule.
  auto with = [&](const char* key, json::value v) {
    auto doc = valid(publication);
    doc[key] = std::move(v);
    return json::serialize(doc);
  };
  // A second server publishes twice, which yields a publication this server never issued.
  auto other = harness();
  other->call("maj_snapshot_wifi", {{"snapshotJson", first}});
  const auto other_publication = std::string(other->call("maj_snapshot_wifi", {{"snapshotJson", first}}).at("publication").as_string());

  const struct {
    const char* name;
    std::string document;
    const char* reason;
  } cases[] = {
      {"not JSON", "{", "Modifications JSON invalides : "},
      {"no publication named", with("publication_base", nullptr), "Publication de référence dépassée"},
      {"another process's publication", json::serialize(valid(other_publication)), "Publication de référence dépassée"},
      {"changes without their list", with("changements", json::array{}), "Modifications à publier illisibles"},
      {"a record without its id", with("changements", json::parse(R"({"module1":{"ecrire":[{"nom":"x"}]}})")),
       "Modifications à publier illisibles"},
      {"a deletion by number", with("changements", json::parse(R"({"module1":{"supprimer":[7]}})")),
       "Modifications à publier illisibles"},
      {"tombstones that are no list", with("tombstones", json::object{}), "Modifications à publier illisibles"},
      {"whole tables alongside", with("tables", json::object{}), "Modifications à publier illisibles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // invoke reports failure through ok and error, so the loop can check the message prefix.
    const auto refused = server->invoke("appliquer_changements_wifi", {{"changementsJson", c.document}});
    // ASSERT stops the loop here, because the later snapshot comparison would mean nothing if a
    // case had been accepted.
    ASSERT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.starts_with(c.reason)) << refused.error;
    EXPECT_EQ(http_call(port, "GET", "/api/wifi/snapshot", {}, token).body, before);
  }

  // A newer full publish makes the publication it replaced stale.
  server->call("maj_snapshot_wifi", {{"snapshotJson", first}});
  // valid(publication) is well-formed and was accepted in form before, so only staleness can
  // refuse it.
  const auto stale = server->invoke("appliquer_changements_wifi", {{"changementsJson", json::serialize(valid(publication))}});
  EXPECT_FALSE(stale.ok);
}

TEST_F(PublishedChanges, TablesOutOfKeyOrderAreLeftToAFullPublish) {
  // Works on CollabState directly, without a server or HTTP.
  CollabState state;
  // module1 rows are stored as b then a, which is not key order.
  auto snapshot = snapshot_with(R"({"module1":[{"id":"b"},{"id":"a"}]})", "[]");
  apply_snapshot(state, snapshot);
  const auto revision = state.revision;
  // A change set that would have to insert "c" into that table. The expected result is a refusal,
  // so only a full publish can replace the table.
  const auto refused = apply_changes(
      state, json::object{{"publication_base", state.publication()},
                          {"changements", json::parse(R"({"module1":{"ecrire":[{"id":"c"}]}})")}});
  // The string alternative holds the refusal reason.
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_EQ(state.revision, revision);
  // The table keeps its stored order, b then a.
  EXPECT_EQ(state.tables().at("module1"), json::parse(R"([{"id":"b"},{"id":"a"}])"));
}

// key_order_less compares by UTF-16 code units. U+1F600 is the pair D83D DE00, and D83D is below
// FF21 and below E000, while its UTF-8 lead byte F0 is above EF, so byte order would give the
// opposite answer for these pairs.
TEST(KeyOrder, FollowsTheDatabasesUtf16Order) {
  const struct {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"", "a", true},          {"a", "", false},           {"a", "a", false},         {"a", "ab", true},
      {"ab", "b", true},        {"Z", "a", true},           {"z", "\u00e9", true},     {"\u00e9", "\u4e00", true},
      {"\U0001F600", "\uFF21", true},  // a surrogate pair before U+FF21, though its UTF-8 bytes are larger
      {"\uFF21", "\U0001F600", false}, {"\uD7FF", "\U0001F600", true}, {"\U0001F600", "\U0001F601", true},
      {"x\U0001F600", "x\uE000", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(key_order_less(c.a, c.b), c.less) << c.a << " < " << c.b;
  }
}

}  // namespace
