// The published snapshot at its expected size (5 tables × 2,000 records, about 5 MB):
// parse and apply as maj_snapshot_wifi does, and build the GET /api/wifi/snapshot answer.
#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <string>

#include "api/handlers.hpp"
#include "commands/lan_commands.hpp"
#include "core/command_table.hpp"
#include "server/wifi_runtime.hpp"

namespace json = boost::json;
using namespace quorix::lan;

namespace {

// A fixed time given to the runtime as now_ms and to every direct api call, so each run sees the
// same instant whatever the wall clock says.
constexpr std::int64_t kNow = 1800000000000;
constexpr int kTables = 5;
constexpr int kRecordsPerTable = 2000;
// The same value sits in the snapshot's only account and in each login body below.
constexpr const char* kPin = "a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1";

std::string uuid_like(int n) {
  char buf[40];
  // The unsigned product wraps to 32 bits, so at most 8 hex digits. 12-digit n: 8+1+4+1+4+1+4+1+12
  // = 36 characters plus the terminator, within 40.
  std::snprintf(buf, sizeof buf, "%08x-4c1d-4a7e-9b3f-%012x", n * 2654435761u, n);
  return buf;
}

/// A record of about 500 bytes: the seven metadata keys and business fields of a module.
json::object record(int table, int n) {
  // Offsetting by table * 100000 keeps ids of different tables apart while n stays below 2000:
  // table 2, record 5 gives 200005.
  return {{"id", uuid_like(table * 100000 + n)},
          {"op_uuid", uuid_like(table * 100000 + n + 7)},
          {"cree_le", "2026-03-07T09:05:02.041Z"},
          {"modifie_le", "2026-11-21T16:45:10.512Z"},
          {"version_enregistrement", 1 + n % 9},
          {"est_exemple", false},
          {"est_formation", false},
          {"client", "Boutique Mbemba & Fils " + std::to_string(n)},
          {"objet", "Campagne affichage 4x3 carrefour Moungali"},
          {"montant", 150000 + n * 25},
          {"date_debut", "01/12/2026"},
          {"date_fin", "31/12/2026"},
          {"statut", "En cours"},
          {"telephone", "+242 06 555 01 00"},
          {"notes", "Pose prévue lundi matin ; BAT validé par le client."}};
}

// Five tables module1 to module5 of 2,000 records each, one account, and empty invitations and
// tombstones.
std::string snapshot_text() {
  json::object tables;
  for (int t = 1; t <= kTables; ++t) {
    json::array rows;
    // Reserving avoids regrowing the array 2,000 pushes long.
    rows.reserve(kRecordsPerTable);
    for (int n = 0; n < kRecordsPerTable; ++n) rows.push_back(record(t, n));
    tables["module" + std::to_string(t)] = std::move(rows);
  }
  json::object doc{{"app_nom", "QUORIX Réclamia Pro"},
                   {"app_version", "1.0.1"},
                   {"identifiant_paquet", "com.quorix.reclamia"},
                   {"structure", {{"nomOrganisme", "Agence Bantu"}}},
                   {"comptes", json::array{{{"id", "c1"},
                                            {"identifiant", "awa"},
                                            {"role", "gestionnaire"},
                                            {"actif", true},
                                            {"pin_hash_hex", kPin},
                                            {"mot_de_passe_hash_hex", ""}}}},
                   {"invitations", json::array{}},
                   {"tables", std::move(tables)},
                   {"tombstones", json::array{}}};
  return json::serialize(doc);
}

const std::string& snapshot() {
  // Built on the first call only; every benchmark then reads the same bytes.
  static const std::string text = snapshot_text();
  return text;
}

LanOptions quiet_options() {
  LanOptions o;
  o.bind_address = "127.0.0.1";
  // Answers no data folder.
  o.data_folder = [] { return std::optional<std::filesystem::path>(); };
  o.now_ms = [] { return kNow; };
  return o;
}

/// Baselines in the same run: Boost.JSON alone parsing the document and writing the tables.
void BM_BaselineParseOnly(benchmark::State& st) {
  for (auto _ : st) {
    auto v = json::parse(snapshot());
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_BaselineParseOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BaselineSerializeTablesOnly(benchmark::State& st) {
  // Parsed once before the loop, so only serialisation is timed; tables refers into doc, which
  // outlives the loop.
  const auto doc = json::parse(snapshot());
  const auto& tables = doc.at("tables");
  for (auto _ : st) {
    auto text = json::serialize(tables);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BaselineSerializeTablesOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// maj_snapshot_wifi without the bridge: parse, then apply under the lock.
void BM_SnapshotParseAndApply(benchmark::State& st) {
  // One runtime serves all iterations, so each publication lands on the data left by the previous
  // one.
  WifiRuntime runtime(quiet_options());
  for (auto _ : st) {
    auto r = runtime.publish_snapshot(snapshot());
    benchmark::DoNotOptimize(r);
  }
  // Reports throughput as snapshot bytes per second: iterations times the text's size.
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * snapshot().size()));
  st.counters["snapshot_MB"] = static_cast<double>(snapshot().size()) / 1e6;
}
BENCHMARK(BM_SnapshotParseAndApply)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The whole command as the window's bridge runs it (argument conversion included).
void BM_MajSnapshotCommand(benchmark::State& st) {
  WifiRuntime runtime(quiet_options());
  quorix::host::CommandTable table;
  register_lan_commands(table, runtime);
  // Built once outside the loop; each iteration times the name lookup, the argument checks and the
  // handler.
  const json::value args = {{"snapshotJson", snapshot()}};
  for (auto _ : st) {
    auto r = table.invoke("maj_snapshot_wifi", args);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_MajSnapshotCommand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A state loaded directly from the snapshot, plus a GET request carrying a token from a real login
// as the snapshot's account.
struct SignedIn {
  CollabState state;
  http::Request request;
  SignedIn() {
    apply_snapshot(state, json::parse(snapshot()));
    http::Request login;
    login.body = std::string(R"({"identifiant":"awa","pin_hash_hex":")") + kPin + "\"}";
    // at throws when the answer has no token, so a failed login stops the benchmark instead of
    // timing refused requests.
    const auto answer = json::parse(api::login(login, state, kNow).response.body.to_string());
    request.method = "GET";
    request.path = "/api/wifi/snapshot";
    request.bearer_token = std::string(answer.at("token").as_string());
  }
};

/// The snapshot answer right after the data changed: the tables are serialised again.
void BM_SnapshotAnswerAfterChange(benchmark::State& st) {
  SignedIn s;
  for (auto _ : st) {
    // Paused so the measured cost is building the answer alone.
    st.PauseTiming();
    s.state.tables_for_change();  // what a mutation or a new snapshot does
    st.ResumeTiming();
    auto o = api::snapshot(s.request, s.state, kNow);
    benchmark::DoNotOptimize(o);
  }
}
BENCHMARK(BM_SnapshotAnswerAfterChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The answer while the data is unchanged (the usual case between two publications).
void BM_SnapshotAnswerUnchanged(benchmark::State& st) {
  SignedIn s;
  for (auto _ : st) {
    auto o = api::snapshot(s.request, s.state, kNow);
    benchmark::DoNotOptimize(o);
  }
}
BENCHMARK(BM_SnapshotAnswerUnchanged)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

/// The full server path without the socket: routing, lock, session check, answer.
void BM_SnapshotRequestThroughRuntime(benchmark::State& st) {
  WifiRuntime runtime(quiet_options());
  runtime.publish_snapshot(snapshot());
  http::Request login;
  login.method = "POST";
  login.path = "/api/wifi/login";
  login.body = std::string(R"({"identifiant":"awa","pin_hash_hex":")") + kPin + "\"}";
  const auto answer = json::parse(runtime.respond(login).body.to_string());
  http::Request req;
  req.method = "GET";
  req.path = "/api/wifi/snapshot";
  req.bearer_token = std::string(answer.at("token").as_string());
  // Set by Arg below: 1 republishes before every request with timing paused, 0 keeps the data
  // unchanged.
  bool republish = st.range(0) != 0;
  for (auto _ : st) {
    if (republish) {
      st.PauseTiming();
      runtime.publish_snapshot(snapshot());
      st.ResumeTiming();
    }
    auto r = runtime.respond(req);
    benchmark::DoNotOptimize(r);
  }
}
// Two runs, Arg(1) first and then Arg(0).
BENCHMARK(BM_SnapshotRequestThroughRuntime)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
