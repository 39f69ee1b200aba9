// The collaboration state: snapshot apply with the queue replay, status and pull documents,
// session tests and the state file.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "state/collab_state.hpp"
#include "state/state_file.hpp"
#include "support/fixtures.hpp"
#include "support/harness.hpp"

using namespace quorix::lan;
using quorix::lan::testing::kNow;
using quorix::lan::testing::published_snapshot;
using quorix::lan::testing::TempFolder;

namespace {

// Shorthand for json::parse.
json::value parse(std::string_view text) { return json::parse(text); }

// Builds a stored session as the state keeps it; expire_le_ms is created plus kSessionLifetimeMs,
// so a session's lifetime ends exactly that long after its creation time.
json::object session(const char* token, const char* compte_id, std::int64_t created, std::int64_t last_activity,
                     bool revoked = false) {
  return {{"token", token},
          {"compte_id", compte_id},
          {"identifiant", "x"},
          {"nom_complet", "X"},
          {"role", "operateur"},
          {"device_label", "Tel"},
          {"cree_le_ms", created},
          {"derniere_activite_ms", last_activity},
          {"expire_le_ms", created + kSessionLifetimeMs},
          {"revoquee", revoked}};
}

// Reads the whole file as bytes, so the exact saved text can be compared.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(CollabState, StartValuesAndStatusBeforeAnyStart) {
  CollabState state;
  // A fresh state, not started, gives the same status document the host command returns before any
  // start.
  const auto doc = status_document(state, false, kNow);
  EXPECT_EQ(json::serialize(doc),
            R"({"actif":false,"ip":"127.0.0.1","port":47820,"url_base":"","sessions":[],"revision":1})");
  EXPECT_EQ(state.app_nom, "QUORIX");
  EXPECT_EQ(state.app_version, "1.2.0");
  EXPECT_EQ(state.identifiant_paquet, "com.quorix.app");
}

TEST(CollabState, SnapshotReplacesEachFieldOnlyWithTheRightType) {
  CollabState state;
  // The published snapshot sets the names, seven accounts and the tables, and each apply raises
  // the revision by one, here from 1 to 2.
  apply_snapshot(state, published_snapshot());
  EXPECT_EQ(state.app_nom, "QUORIX Réclamia Pro");
  EXPECT_EQ(state.identifiant_paquet, "com.quorix.reclamia");
  EXPECT_EQ(state.comptes.size(), 7u);
  EXPECT_EQ(state.tables().at("module1").as_array().size(), 1u);
  EXPECT_EQ(state.revision, 2u);

  // Wrong types and missing keys change nothing but the revision.
  apply_snapshot(state, parse(R"({"app_nom":5,"structure":"x","comptes":{},"invitations":null,"tables":[],
                                  "tombstones":"y","autre":1})"));
  // Every field of the wrong type is left as it was, unknown keys are ignored, and the revision
  // still rises to 3.
  EXPECT_EQ(state.app_nom, "QUORIX Réclamia Pro");
  EXPECT_EQ(state.structure.at("nomOrganisme").as_string(), "Agence Bantu");
  EXPECT_EQ(state.comptes.size(), 7u);
  EXPECT_EQ(state.invitations.size(), 7u);
  EXPECT_EQ(state.tables().size(), 2u);
  EXPECT_EQ(state.revision, 3u);

  // Not even an object: still a revision.
  apply_snapshot(state, parse("[1,2]"));
  // A snapshot that is not an object changes no field but still counts: 3 becomes 4.
  EXPECT_EQ(state.revision, 4u);
}

TEST(CollabState, SnapshotKeepsQueuedCollaboratorChangesVisible) {
  CollabState state;
  apply_snapshot(state, published_snapshot());
  // The queue covers each case: o1 replaces r1 in place, o2 creates module3, o3 deletes an absent
  // id, o4 has no table name and is skipped, and o6 then o7 add and remove r2, so order matters.
  state.mutation_queue = parse(R"([
    {"op_uuid":"o1","type":"upsert","table":"module1","record":{"id":"r1","nom":"modifié"}},
    {"op_uuid":"o2","type":"upsert","table":"module3","record":{"id":"n1"}},
    {"op_uuid":"o3","type":"delete","table":"module2","id":"absent"},
    {"op_uuid":"o4","type":"upsert","table":"","record":{"id":"ignored"}},
    {"op_uuid":"o5","type":"autre","table":"module4"},
    {"op_uuid":"o6","type":"upsert","table":"module1","record":{"id":"r2"}},
    {"op_uuid":"o7","type":"delete","table":"module1","id":"r2"}
  ])").as_array();
  // The main device publishes data that does not contain the queued changes yet.
  apply_snapshot(state, parse(R"({"tables":{"module1":[{"id":"r1","nom":"ancien"},{"id":"r9"}],"module2":[]}})"));
  // Queued changes are replayed over the published tables: r1 shows the collaborator's value, r9
  // stays, module3 appears and r2 is gone.
  EXPECT_EQ(json::serialize(state.tables()),
            R"({"module1":[{"id":"r1","nom":"modifié"},{"id":"r9"}],"module2":[],"module3":[{"id":"n1"}],"module4":[]})");

  // Once the main device holds them, the next snapshot comes from the main device alone.
  acknowledge(state, {"o1", "o2", "o3", "o4", "o5", "o6", "o7"});
  // With the queue empty after the acknowledgement, the tables are the snapshot's alone and
  // module2, absent from it, disappears.
  apply_snapshot(state, parse(R"({"tables":{"module1":[{"id":"r1","nom":"du maître"}]}})"));
  EXPECT_EQ(json::serialize(state.tables()), R"({"module1":[{"id":"r1","nom":"du maître"}]})");
}

TEST(CollabState, SnapshotWithoutAnAccountRevokesItsSessions) {
  CollabState state;
  apply_snapshot(state, published_snapshot());
  state.sessions.push_back(session("t-awa", "c-awa", kNow, kNow));
  state.sessions.push_back(session("t-elodie", "c-elodie", kNow, kNow));
  // Three sessions for three accounts, all fresh.
  state.sessions.push_back(session("t-gerant", "c-gerant", kNow, kNow));

  auto snap = published_snapshot();
  auto& comptes = snap["comptes"].as_array();
  comptes.erase(comptes.begin());                  // awa removed
  comptes[0].as_object()["actif"] = false;         // élodie deactivated
  // Removing awa and setting élodie's actif to false revokes their sessions on the next snapshot;
  // the third account is unchanged and its session stays.
  apply_snapshot(state, snap);
  EXPECT_TRUE(state.sessions[0].at("revoquee").as_bool());
  EXPECT_TRUE(state.sessions[1].at("revoquee").as_bool());
  EXPECT_FALSE(state.sessions[2].at("revoquee").as_bool());
}

TEST(CollabState, AccountsAndInvitationsChangedByTheServerWaitForThePull) {
  CollabState state;
  apply_snapshot(state, published_snapshot());
  state.sessions.push_back(session("t-awa", "c-awa", kNow, kNow));
  // Server-side edits set the changed flags, which hold until the main device pulls them.
  state.comptes[0].as_object()["premier_acces"] = false;
  state.comptes_changed = true;
  state.invitations[0].as_object()["statut"] = "reservee";
  state.invitations_changed = true;

  // A snapshot built before the main device pulled: the server's versions stay, no session is touched.
  apply_snapshot(state, parse(R"({"comptes":[],"invitations":[]})"));
  // While a flag is set the snapshot's empty lists are ignored, so no account vanishes and no
  // session is revoked.
  EXPECT_EQ(state.comptes.size(), 7u);
  EXPECT_EQ(state.invitations.size(), 7u);
  EXPECT_FALSE(state.sessions[0].at("revoquee").as_bool());

  // The first pull carries the changed accounts and invitations and clears the flags; the second
  // carries null for both and no mutations.
  const auto first = take_pull_document(state, kNow);
  EXPECT_EQ(first.at("comptes_maj").as_array().size(), 7u);
  EXPECT_EQ(first.at("invitations_maj").as_array()[0].at("statut").as_string(), "reservee");
  const auto second = take_pull_document(state, kNow);
  EXPECT_TRUE(second.at("comptes_maj").is_null());
  EXPECT_TRUE(second.at("invitations_maj").is_null());
  EXPECT_TRUE(second.at("mutations").as_array().empty());

  // With the flags cleared the same empty snapshot now replaces both lists.
  apply_snapshot(state, parse(R"({"comptes":[],"invitations":[]})"));
  EXPECT_TRUE(state.comptes.empty());
  EXPECT_TRUE(state.invitations.empty());
}

TEST(CollabState, PullLeavesTheQueueUntilTheMainDeviceAcknowledgesIt) {
  CollabState state;
  for (const char* op : {"a", "b", "c"}) {
    // Three deletes with distinct op ids.
    enqueue(state, json::object{{"op_uuid", op}, {"type", "delete"}, {"table", "t"}, {"id", "x"}});
  }
  // All three entries have the same size, so a third of queue_bytes is one entry.
  const auto bytes_of_one = state.queue_bytes / 3;
  // Pulled twice without an acknowledgement (the main device died before storing): given again.
  EXPECT_EQ(take_pull_document(state, kNow).at("mutations").as_array().size(), 3u);
  EXPECT_EQ(take_pull_document(state, kNow).at("mutations").as_array().size(), 3u);
  // acknowledge removes a and c, ignores the unknown id and returns the count removed, 2;
  // queue_bytes drops by those two entries.
  EXPECT_EQ(acknowledge(state, {"a", "c", "inconnu"}), 2u);
  EXPECT_EQ(json::serialize(take_pull_document(state, kNow).at("mutations")),
            R"([{"op_uuid":"b","type":"delete","table":"t","id":"x"}])");
  EXPECT_EQ(state.queue_bytes, bytes_of_one);
  // An empty list removes nothing.
  EXPECT_EQ(acknowledge(state, {}), 0u);
}

TEST(CollabState, TheQueueIsBoundedInEntriesAndBytes) {
  CollabState state;
  const json::object small{{"op_uuid", "x"}, {"type", "delete"}, {"table", "t"}, {"id", "x"}};
  // The byte bound is inclusive: a change of exactly kQueuedBytesKept bytes fits an empty queue,
  // one byte more does not.
  EXPECT_TRUE(queue_has_room(state, kQueuedBytesKept));
  EXPECT_FALSE(queue_has_room(state, kQueuedBytesKept + 1));
  // Filling the queue to kQueuedChangesKept entries leaves no room, whatever the size.
  for (std::size_t i = 0; i < kQueuedChangesKept; ++i) enqueue(state, small);
  EXPECT_FALSE(queue_has_room(state, 1));
  // All entries share op_uuid x, so one acknowledgement removes every one of them and queue_bytes
  // returns to 0.
  acknowledge(state, {"x"});
  EXPECT_TRUE(queue_has_room(state, queue_entry_bytes(small)));
  EXPECT_EQ(state.queue_bytes, 0u);
}

TEST(CollabState, SessionTests) {
  struct Case {
    const char* name;
    json::object session;
    bool active;
    bool unexpired;
  };
  // The idle limit is inclusive: idle exactly kSessionIdleMs is active, one ms more is not, and
  // activity in the future counts as active. Revocation makes a session neither active nor
  // unexpired. Expiry equal to now is expired; one ms later is not.
  const Case cases[] = {
      {"fresh", session("t", "c", kNow, kNow), true, true},
      {"idle exactly 5 minutes", session("t", "c", kNow - 400000, kNow - kSessionIdleMs), true, true},
      {"idle 5 minutes and 1 ms", session("t", "c", kNow - 400000, kNow - kSessionIdleMs - 1), false, true},
      {"activity in the future", session("t", "c", kNow, kNow + 5000), true, true},
      {"revoked", session("t", "c", kNow, kNow, true), false, false},
      {"expiry equal to now", session("t", "c", kNow - kSessionLifetimeMs, kNow), false, false},
      {"expiry 1 ms ahead", session("t", "c", kNow - kSessionLifetimeMs + 1, kNow), true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(session_active(c.session, kNow), c.active) << c.name;
    EXPECT_EQ(session_unexpired(c.session, kNow), c.unexpired) << c.name;
  }
  // A session with no activity time is idle since 0, so its idle time equals now and it is
  // inactive.
  auto no_activity = session("t", "c", kNow, kNow);
  no_activity.erase("derniere_activite_ms");
  EXPECT_EQ(session_idle_ms(no_activity, kNow), kNow);
  EXPECT_FALSE(session_active(no_activity, kNow));
  // An expiry held as text is not read as a number, so the session counts as expired.
  auto text_expiry = session("t", "c", kNow, kNow);
  text_expiry["expire_le_ms"] = "1900000000000";
  EXPECT_FALSE(session_unexpired(text_expiry, kNow));
}

// t2 is revoked and t3 idle for 10 minutes, past the five-minute limit, so only t1 is listed,
// identical to the stored object with its token.
TEST(CollabState, StatusListsActiveSessionsCompleteWithTokens) {
  CollabState state;
  state.sessions.push_back(session("t1", "c", kNow, kNow));
  state.sessions.push_back(session("t2", "c", kNow, kNow, true));
  state.sessions.push_back(session("t3", "c", kNow - 10 * 60000, kNow - 10 * 60000));
  state.ip = "192.168.1.20";
  state.port = 47821;
  const auto doc = status_document(state, true, kNow);
  // url_base is built from the state's ip and port.
  EXPECT_EQ(doc.at("url_base").as_string(), "http://192.168.1.20:47821");
  ASSERT_EQ(doc.at("sessions").as_array().size(), 1u);
  EXPECT_EQ(doc.at("sessions").as_array()[0], state.sessions[0]);
}

TEST(StateFile, SafeFolderNames) {
  // safe_folder_name trims surrounding spaces, drops leading and trailing dots, turns each slash,
  // backslash and é into one "_", and falls back to com.quorix.app when nothing is left. Dots are
  // dropped after trimming, so ". x ." keeps its inner spaces.
  const std::pair<const char*, const char*> cases[] = {
      {"com.quorix.reclamia", "com.quorix.reclamia"},
      {"  mon paquet  ", "mon paquet"},
      {"..caché..", "cach_"},  // one "_" per character, as for saved files
      {"a/b\\c", "a_b_c"},
      {"...", "com.quorix.app"},
      {"", "com.quorix.app"},
      {"   ", "com.quorix.app"},
      {"a..b", "a..b"},            // a single name: no separator can appear
      {"../../etc", "_.._etc"},
      {". x .", " x "},
  };
  for (const auto& [id, safe] : cases) EXPECT_EQ(safe_folder_name(id), safe) << id;
  // The state file path is the base, then QUORIX, the folder name from safe_folder_name, then
  // wifi_state.json.
  EXPECT_EQ(state_file_path("/data", "../x"), std::filesystem::path("/data/QUORIX/_x/wifi_state.json"));
}

TEST(StateFile, LoadKeepsUnexpiredSessionsTextIdsAndTheLargerRevision) {
  TempFolder folder;
  const auto path = folder.path() / "wifi_state.json";
  // One session of each kind plus a value that is not a session, and an id list mixing text with a
  // number and a null.
  json::object doc{{"sessions", json::array{session("live", "c", kNow - 1000, kNow - 1000),
                                            session("old", "c", kNow - kSessionLifetimeMs - 1, kNow - 1000),
                                            session("revoked", "c", kNow, kNow, true),
                                            session("idle", "c", kNow - 3600000, kNow - 3600000), json::value(3)}},
                   {"applied_op_uuids", json::array{"a", 7, "b", nullptr, "c"}},
                   {"revision", 500}};
  std::ofstream(path) << json::serialize(doc);

  CollabState state;
  state.revision = 2;
  load_state_file(state, path, kNow);
  // Expired, revoked and non-object entries are dropped; idle is an hour idle but within its
  // lifetime, so it is kept. Non-text ids are dropped and the order kept.
  ASSERT_EQ(state.sessions.size(), 2u);  // an idle session is still unexpired
  EXPECT_EQ(state.sessions[0].at("token").as_string(), "live");
  EXPECT_EQ(state.sessions[1].at("token").as_string(), "idle");
  EXPECT_EQ(state.applied_op_uuids, (std::deque<std::string>{"a", "b", "c"}));
  // The file's revision replaces the state's only when larger: 500 beats 2, but 900 stays.
  EXPECT_EQ(state.revision, 500u);

  state.revision = 900;
  load_state_file(state, path, kNow);
  EXPECT_EQ(state.revision, 900u);
}

TEST(StateFile, BrokenOrMissingFilesChangeNothing) {
  TempFolder folder;
  // A truncated file, an array, and a file with every field of the wrong type, including a
  // negative revision.
  const std::pair<const char*, const char*> files[] = {
      {"tronque.json", R"({"sessions":[],"applied_op_uuids":["x"],"rev)"},
      {"tableau.json", R"([1,2,3])"},
      {"types.json", R"({"sessions":{},"applied_op_uuids":"x","revision":-4})"},
  };
  for (const auto& [name, text] : files) {
    std::ofstream(folder.path() / name) << text;
    CollabState state;
    state.sessions.push_back(session("t", "c", kNow, kNow));
    state.applied_op_uuids = {"k"};
    state.revision = 7;
    load_state_file(state, folder.path() / name, kNow);
    // Each load leaves the sessions, the ids and revision 7 untouched: a broken file is taken
    // whole or not at all.
    EXPECT_EQ(state.sessions.size(), 1u) << name;
    EXPECT_EQ(state.applied_op_uuids.size(), 1u) << name;
    EXPECT_EQ(state.revision, 7u) << name;
  }
  CollabState state;
  // A missing file leaves the default revision 1.
  load_state_file(state, folder.path() / "absent.json", kNow);
  EXPECT_EQ(state.revision, 1u);
}

TEST(StateFile, SavesWholeOwnerOnlyAndNeverGoesBackToAnOlderSave) {
  TempFolder folder;
  const auto path = state_file_path(folder.path(), "com.quorix.reclamia");
  CollabState state;
  state.sessions.push_back(session("tok", "c", kNow, kNow));
  state.applied_op_uuids = {"o1", "o2"};
  state.revision = 12;
  StateFileWriter writer;
  // Each save carries a sequence; the writer compares it with the highest already written.
  const PendingSave later{path, state_file_text(state), 2};
  const PendingSave earlier{path, R"({"sessions":[],"applied_op_uuids":[],"revision":1})", 1};
  ASSERT_TRUE(writer.write(later));
  // A save whose sequence is lower than one already written is skipped yet reported as success, so
  // the file keeps the later text.
  EXPECT_TRUE(writer.write(earlier));  // already superseded: dropped
  const auto text = read_file(path);
  EXPECT_EQ(text, state_file_text(state));
  // The text is written compact, with no space, and holds exactly four keys.
  EXPECT_EQ(text.find(' '), std::string::npos);
  const auto doc = json::parse(text).as_object();
  EXPECT_EQ(doc.size(), 4u);
  EXPECT_EQ(doc.at("revision").as_int64(), 12);

  // Only the file itself is left: no temporary file beside it.
  std::size_t entries = 0;
  // Exactly one entry in the folder: no temporary file from the write stays behind.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path.parent_path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST(StateFile, IsReadableByItsOwnerOnly) {
#ifdef _WIN32
  GTEST_SKIP() << "file modes are POSIX: on Windows the file takes the access rights of the user's profile folder";
#else
  TempFolder folder;
  const auto path = state_file_path(folder.path(), "com.quorix.reclamia");
  StateFileWriter writer;
  ASSERT_TRUE(writer.write({path, R"({"sessions":[],"applied_op_uuids":[],"revision":1})", 1}));
  namespace fs = std::filesystem;
  // The file is readable and writable by its owner only, and its folder is open to its owner only.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
}

TEST(StateFile, ConcurrentSavesLeaveOneWholeFile) {
  TempFolder folder;
  const auto path = state_file_path(folder.path(), "x");
  StateFileWriter writer;
  std::vector<std::thread> threads;
  // Four threads write sequences 1 to 100 interleaved, each document's id list as long as its
  // sequence.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 1; i <= 25; ++i) {
        const std::uint64_t seq = static_cast<std::uint64_t>(t * 25 + i);
        json::object doc{{"sessions", json::array{}}, {"applied_op_uuids", json::array(seq, "id")}, {"revision", seq}};
        writer.write({path, json::serialize(doc), seq});
      }
    });
  }
  for (auto& th : threads) th.join();
  // Whatever the interleaving, the file is the complete document of sequence 100.
  const auto doc = json::parse(read_file(path)).as_object();  // whole, parseable JSON
  const auto revision = doc.at("revision").as_int64();
  EXPECT_EQ(revision, 100);  // the last sequence always wins
  EXPECT_EQ(doc.at("applied_op_uuids").as_array().size(), 100u);
}

TEST(StateFile, TheQueueIsSavedUnderItsOwnKeyBesideTheThreeOthers) {
  CollabState state;
  state.revision = 9;
  // A state with one queued upsert and revision 9.
  enqueue(state, json::object{{"op_uuid", "o1"}, {"type", "upsert"}, {"table", "t"}, {"record", {{"id", "r"}}}});
  const auto doc = json::parse(state_file_text(state)).as_object();
  // The queue adds a fourth key holding the entries exactly as queued.
  EXPECT_EQ(doc.size(), 4u);
  EXPECT_EQ(json::serialize(doc.at("mutation_queue")),
            R"([{"op_uuid":"o1","type":"upsert","table":"t","record":{"id":"r"}}])");
  // The previous version's reader takes its three keys and ignores the new one.
  TempFolder folder;
  std::ofstream(folder.path() / "f.json") << state_file_text(state);
  CollabState earlier;
  // load_state_file reads revision 9 but leaves the in-memory queue empty; the saved queue is read
  // separately by queue_entries_from_text and merge_queue_file.
  load_state_file(earlier, folder.path() / "f.json", kNow);
  EXPECT_EQ(earlier.revision, 9u);
  EXPECT_TRUE(earlier.mutation_queue.empty());
}

TEST(StateFile, AQueueIsReadAsFarAsItIsValid) {
  const std::string a = R"({"op_uuid":"a","type":"upsert","table":"t","record":{"id":"r1","nom":"A"}})";
  const std::string b = R"({"op_uuid":"b","type":"delete","table":"t","id":"r2"})";
  const std::string head = R"({"sessions":[],"applied_op_uuids":[],"revision":3,"mutation_queue":[)";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> ops;
  };
  // An entry is kept only with a non-empty op_uuid and either an upsert whose record has an id or
  // a delete with an id; other entries are skipped, but a syntax break ends the reading and keeps
  // what came before it. A queue of another type, a file without one, non-JSON and empty text give
  // no entries.
  const Case cases[] = {
      {"whole", head + a + "," + b + "]}", {"a", "b"}},
      {"cut inside the second entry", head + a + "," + b.substr(0, 20), {"a"}},
      {"cut after the first entry", head + a + ",", {"a"}},
      {"damaged second entry", head + a + R"(,{"op_uuid":"b",,}, )" + b + "]}", {"a"}},
      {"hand-edited entries that are no changes",
       head + R"(1,"x",{"op_uuid":"","type":"delete","table":"t","id":"r"},{"op_uuid":"c","type":"upsert","table":"t","record":{}},)" +
           R"({"op_uuid":"d","type":"renommer","table":"t","id":"r"},)" + b + "]}",
       {"b"}},
      {"queue of another type", R"({"mutation_queue":{"a":1}})", {}},
      {"damaged file without a queue", R"({"sessions":[}])", {}},
      {"not JSON at all", "\x01\x02 rien", {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> ops;
    for (const auto& e : queue_entries_from_text(c.text)) ops.emplace_back(e.at("op_uuid").as_string());
    EXPECT_EQ(ops, c.ops) << c.name;
  }
}

TEST(StateFile, AFileQueueIsMergedOnceWithinTheBounds) {
  TempFolder folder;
  const auto path = folder.path() / "wifi_state.json";
  json::array queue;
  // The file holds five more deletes than the queue can keep, f0 to f(kQueuedChangesKept + 4).
  for (std::size_t i = 0; i < kQueuedChangesKept + 5; ++i) {
    queue.push_back(json::object{{"op_uuid", "f" + std::to_string(i)}, {"type", "delete"}, {"table", "t"}, {"id", "x"}});
  }
  std::ofstream(path) << json::serialize(json::object{{"mutation_queue", queue}});
  CollabState state;
  // f0 is already queued in memory.
  enqueue(state, json::object{{"op_uuid", "f0"}, {"type", "delete"}, {"table", "t"}, {"id", "x"}});
  const auto added = merge_queue_file(state, path);
  // The copy already queued is not doubled; past the bound the file is read no further.
  EXPECT_EQ(added.size(), kQueuedChangesKept - 1);
  // f0 is not added twice, and reading stops once the queue is full: kQueuedChangesKept - 1
  // entries are added, starting at f1.
  EXPECT_EQ(state.mutation_queue.size(), kQueuedChangesKept);
  EXPECT_EQ(added[0].at("op_uuid").as_string(), "f1");
  acknowledge(state, {"f0", "f1"});
  // A second merge of the same path adds nothing, even after room was freed: the two acknowledged
  // entries stay gone and the queue holds kQueuedChangesKept - 2.
  EXPECT_TRUE(merge_queue_file(state, path).empty());  // once per file: memory holds the truth now
  EXPECT_EQ(state.mutation_queue.size(), kQueuedChangesKept - 2);
}

TEST(StateFile, FailedWritesAreReported) {
  TempFolder folder;
  // A regular file stands where a folder is needed, so creating the state file's folders fails and
  // write returns false.
  std::ofstream(folder.path() / "fichier") << "x";
  StateFileWriter writer;
  // The folder cannot be created under a regular file.
  EXPECT_FALSE(writer.write({folder.path() / "fichier" / "QUORIX" / "wifi_state.json", "{}", 1}));
}
