// The LAN server over real sockets on 127.0.0.1, started and driven through the host commands.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <set>
#include <thread>

#include "http/static_files.hpp"
#include "support/fixture_assets.hpp"
#include "support/fixtures.hpp"
#include "support/harness.hpp"
#include "support/http_client.hpp"
#include "system/net.hpp"

using namespace quorix::lan;
using namespace quorix::lan::testing;
using namespace std::chrono_literals;

namespace {

// Smallest page the asset table serves as /index.html; replies carry it only after
// http::mark_start_page, so the byte checks compare against marked_page() rather than this raw
// text.
const std::string kPage = "<!doctype html><html><head><title>Q</title></head><body></body></html>";

// The start page exactly as the server is expected to send it; its size feeds Content-Length in
// the expected heads.
std::string marked_page() { return http::mark_start_page(kPage); }

// Builds the exact head every reply is compared with: status line, Content-Type, Content-Length,
// Cache-Control: no-store and Connection: close, then the blank line. For ("404 Not Found",
// "text/plain", 9) the reply must be this head followed by the 9 bytes "Not Found" and nothing
// else.
std::string expected_head(const char* status_line, const char* type, std::size_t length) {
  return std::string("HTTP/1.1 ") + status_line + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
         std::to_string(length) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
}

// Probes a listener: a loopback connect that succeeds within 1 s means the port accepts, and the
// socket is closed straight away so the probe holds no connection afterwards.
bool port_accepts(std::uint16_t port) {
  const int fd = connect_loopback(port, 1s);
  if (fd < 0) return false;
  quorix::system::close_socket(fd);
  return true;
}

// Times one call on the steady clock, so a wall-clock change cannot skew it, truncated to whole
// milliseconds for the bounds the tests check.
template <typename F>
std::chrono::milliseconds time_of(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Serialized upsert into module1 whose record carries the op id as nom, so a pulled change shows
// which operation produced it. base_version is written only for a non-null base and force only
// when true, so a call with the defaults sends neither key.
std::string mutation(const std::string& op, const std::string& id, json::value base = nullptr, bool force = false) {
  json::object m{{"type", "upsert"}, {"table", "module1"}, {"op_uuid", op}, {"record", {{"id", id}, {"nom", op}}}};
  if (!base.is_null()) m["base_version"] = base;
  if (force) m["force"] = true;
  return json::serialize(m);
}

// Each test owns a fresh temporary folder, where the state file lands, and an asset table holding
// the page and one 18-byte script.
class LanServer : public ::testing::Test {
 protected:
  TempFolder folder;
  FixtureAssets assets{{{"/index.html", kPage}, {"/assets/app.js", "console.log('app')"}}};

  // The tweak runs after the asset table is installed, so a test can set any option, such as
  // io_timeout or max_connections, without losing the assets; it is captured by value because the
  // lambda is kept past this call.
  std::unique_ptr<LanHarness> harness(std::function<void(LanOptions&)> tweak = {}) {
    return std::make_unique<LanHarness>(kNow, folder.path(), [this, tweak](LanOptions& o) {
      o.assets = assets.table();
      if (tweak) tweak(o);
    });
  }
};

}  // namespace

// Before any start the status reports inactive on the default port 47820 with an empty url_base
// and revision 1.
TEST_F(LanServer, StatusBeforeAnyStartAndPortArgumentChecks) {
  auto h = harness();
  EXPECT_EQ(json::serialize(h->call("etat_serveur_wifi")),
            R"({"actif":false,"ip":"127.0.0.1","port":47820,"url_base":"","sessions":[],"revision":1})");
  // Each set breaks or omits one argument: a port above 65535, negative, fractional or given as a
  // string, or no port or no snapshotJson key. Every one must fail with an error starting
  // "Argument" and leave the runtime stopped.
  for (const char* args : {R"({"port":65536,"snapshotJson":"{}"})", R"({"port":-1,"snapshotJson":"{}"})",
                           R"({"port":1.5,"snapshotJson":"{}"})", R"({"port":"47820","snapshotJson":"{}"})",
                           R"({"snapshotJson":"{}"})", R"({"port":47820})"}) {
    const auto r = h->invoke("demarrer_serveur_wifi", json::parse(args));
    EXPECT_FALSE(r.ok) << args;
    EXPECT_TRUE(r.error.starts_with("Argument")) << r.error;
    EXPECT_FALSE(h->runtime->running()) << args;
  }
  // Nothing ran: the snapshot of a refused call was not applied.
  EXPECT_EQ(h->call("etat_serveur_wifi").at("revision").as_int64(), 1);
  // Revoking a token that matches no session is not an error: the command succeeds and returns
  // null.
  const auto r = h->invoke("revoquer_session_wifi", {{"token", "inconnu"}});
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.value.is_null());
}

TEST_F(LanServer, AnswersFilesAndMethodsWithExactBytes) {
  auto h = harness();
  const auto port = h->start("{}");
  const auto page = marked_page();
  struct Case {
    const char* request;
    std::string expected;
  };
  // The start page is served for /, for client routes such as /accueil and /api/wifi/login under
  // GET, and a lower-case method is accepted. OPTIONS gets a bodiless 204, other methods 405, an
  // unknown asset and a path holding ".." get 404, and a request line with no target gets no reply
  // at all.
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: 192.168.1.20:47820\r\n\r\n", expected_head("200 OK", "text/html; charset=utf-8", page.size()) + page},
      {"get /accueil HTTP/1.1\r\n\r\n", expected_head("200 OK", "text/html; charset=utf-8", page.size()) + page},
      {"HEAD /rejoindre-equipe?invite=123456 HTTP/1.1\r\n\r\n",
       expected_head("200 OK", "text/html; charset=utf-8", page.size()) + page},
      {"GET /api/wifi/login HTTP/1.1\r\n\r\n", expected_head("200 OK", "text/html; charset=utf-8", page.size()) + page},
      {"GET /assets/app.js HTTP/1.1\r\n\r\n",
       expected_head("200 OK", "application/javascript; charset=utf-8", 18) + "console.log('app')"},
      {"OPTIONS /api/wifi/login HTTP/1.1\r\n\r\n", expected_head("204 No Content", "text/plain", 0)},
      {"PUT /index.html HTTP/1.1\r\n\r\n", expected_head("405 Method Not Allowed", "text/plain", 18) + "Method Not Allowed"},
      {"DELETE /api/wifi/mutate HTTP/1.1\r\n\r\n",
       expected_head("405 Method Not Allowed", "text/plain", 18) + "Method Not Allowed"},
      {"GET /assets/absent.js HTTP/1.1\r\n\r\n", expected_head("404 Not Found", "text/plain", 9) + "Not Found"},
      {"GET /a/../index.html HTTP/1.1\r\n\r\n", expected_head("404 Not Found", "text/plain", 9) + "Not Found"},
      {"GET\r\n\r\n", ""},  // no target: no answer at all
  };
  // round_trip writes the raw request and collects everything until the server closes, so any
  // extra byte after the body fails the comparison.
  for (const auto& c : cases) EXPECT_EQ(round_trip(port, c.request), c.expected) << c.request;
}

TEST_F(LanServer, PortRangeAndFallback) {
  auto h = harness();
  // free_port_block finds a run of free ports; this case holds the requested one so the server
  // must step to the next.
  const auto base = free_port_block(11);
  {
    PortBlocker taken(base);
    ASSERT_TRUE(taken.holding());
    const auto status = h->call("demarrer_serveur_wifi", {{"port", base}, {"snapshotJson", "{}"}});
    // With base held by another socket, the start moves to base + 1 and url_base names that port.
    EXPECT_EQ(status.at("port").as_int64(), base + 1);
    EXPECT_EQ(status.at("url_base").as_string(), "http://127.0.0.1:" + std::to_string(base + 1));
    EXPECT_TRUE(port_accepts(static_cast<std::uint16_t>(base + 1)));
    h->call("arreter_serveur_wifi");
    EXPECT_FALSE(port_accepts(static_cast<std::uint16_t>(base + 1)));  // the listener closed with the stop
  }
  {
    // All ten ports from first are held: the chosen port lies outside that run and accepts a
    // connect, so a start does not fail when the requested run is full.
    const auto first = free_port_block(10);
    std::vector<std::unique_ptr<PortBlocker>> taken;
    for (unsigned i = 0; i < 10; ++i) {
      taken.push_back(std::make_unique<PortBlocker>(first + i));
      ASSERT_TRUE(taken.back()->holding()) << first + i;
    }
    const auto status = h->call("demarrer_serveur_wifi", {{"port", first}, {"snapshotJson", "{}"}});
    const auto port = status.at("port").as_int64();
    EXPECT_TRUE(port < first || port >= first + 10) << port;
    EXPECT_TRUE(port_accepts(static_cast<std::uint16_t>(port)));
  }
}

TEST_F(LanServer, SecondStartAndInvalidSnapshots) {
  auto h = harness();
  // A snapshot that is not JSON does not stop the start; revision stays at 1, so nothing was
  // applied.
  const auto port = h->start("pas du JSON");  // still starts
  EXPECT_EQ(h->call("etat_serveur_wifi").at("revision").as_int64(), 1);

  // A start while running keeps the existing listener and ignores the new port, yet applies the
  // snapshot: revision goes from 1 to 2 and /api/wifi/info reports the published structure name.
  const auto again = h->call("demarrer_serveur_wifi", {{"port", port + 1}, {"snapshotJson", published_snapshot_text()}});
  EXPECT_EQ(again.at("port").as_int64(), port);  // same listener
  EXPECT_EQ(again.at("revision").as_int64(), 2);  // but the snapshot was applied
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/info").json().at("structure_nom").as_string(), "Agence Bantu");

  // A snapshot that fails to parse is refused with the prefix followed by the parser's detail,
  // which must not be empty.
  const auto bad = h->invoke("maj_snapshot_wifi", {{"snapshotJson", "pas du JSON"}});
  ASSERT_FALSE(bad.ok);
  EXPECT_TRUE(bad.error.starts_with("Snapshot JSON invalide : ")) << bad.error;
  EXPECT_GT(bad.error.size(), std::string("Snapshot JSON invalide : ").size());
  // Even "{}" counts as a publication and raises revision from 2 to 3.
  const auto published = h->call("maj_snapshot_wifi", {{"snapshotJson", "{}"}});
  EXPECT_EQ(published.at("revision"), 3);
  EXPECT_EQ(published.at("publication"), h->call("maj_snapshot_wifi", {{"snapshotJson", "{}"}}).at("publication"))
      << "a snapshot without tables leaves the published tables as they were";

  // Stop, then start again in the same process.
  h->call("arreter_serveur_wifi");
  // After the stop the status shows inactive and an empty url_base, and the same harness can start
  // a listener again that answers /api/wifi/info with 200.
  EXPECT_FALSE(h->call("etat_serveur_wifi").at("actif").as_bool());
  EXPECT_EQ(h->call("etat_serveur_wifi").at("url_base").as_string(), "");
  const auto restarted = h->call("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", "{}"}});
  EXPECT_TRUE(restarted.at("actif").as_bool());
  EXPECT_EQ(http_call(static_cast<std::uint16_t>(restarted.at("port").as_int64()), "GET", "/api/wifi/info").status, 200);
}

TEST_F(LanServer, HeadPastTheBoundGetsNoAnswer) {
  auto h = harness();
  const auto port = h->start("{}");
  // More than 70000 bytes of head with no blank line ending it: the server closes without a reply,
  // and the following request is served normally.
  const std::string endless_head = "GET / HTTP/1.1\r\nX-Pad: " + std::string(70000, 'a');
  EXPECT_EQ(round_trip(port, endless_head), "");
  EXPECT_EQ(http_call(port, "GET", "/").status, 200);  // the server goes on
}

TEST_F(LanServer, ShortAndOversizedBodies) {
  auto h = harness();
  const auto port = h->start(published_snapshot_text());
  // 30 bytes declared, 17 sent, then the half-close: the handler works with what arrived.
  const auto joined = parse_reply(round_trip(port, "POST /api/wifi/rejoindre HTTP/1.1\r\nContent-Length: 30\r\n\r\n"
                                                 R"({"code":"111111"})"));
  EXPECT_EQ(joined.status, 200);
  EXPECT_EQ(joined.json().at("identifiant").as_string(), "nouveau");

  // A body larger than the route takes: refused unread, and the answer still arrives whole while
  // the peer goes on sending (the server drains before closing, so no reset swallows it).
  const std::string junk(5 * 1024 * 1024, 'x');
  const auto big = parse_reply(
      round_trip(port, "POST /api/wifi/rejoindre HTTP/1.1\r\nContent-Length: 9999999\r\n\r\n" + junk));
  EXPECT_EQ(big.status, 413);
  EXPECT_TRUE(big.head.starts_with("HTTP/1.1 413 Payload Too Large\r\n"));
  EXPECT_EQ(big.json().at("erreur").as_string(), "Requête trop volumineuse (8 Ko au plus).");

  // A body larger than the bound is refused as too large, never handled cut: the answer arrives
  // whole, and a change whose first megabyte would parse is not applied.
  const auto token = sign_in(port, "awa", kPinAwa, kMdpAwa);
  // An upsert body of just over 2 MiB whose JSON is complete; the limit named in the error is 1024
  // Ko, and the empty pull shows no part of it was queued.
  const std::string start = R"({"type":"upsert","table":"module1","op_uuid":"gros","record":{"id":"g1"},"pad":")";
  const std::string big_change = start + std::string(2 * 1024 * 1024, 'x') + "\"}";
  const auto big_change_reply = parse_reply(round_trip(port, "POST /api/wifi/mutate HTTP/1.1\r\nAuthorization: Bearer " + token +
                                                    "\r\nContent-Length: " + std::to_string(big_change.size()) +
                                                    "\r\n\r\n" + big_change));
  EXPECT_EQ(big_change_reply.status, 413);
  EXPECT_TRUE(big_change_reply.head.starts_with("HTTP/1.1 413 Payload Too Large\r\n"));
  EXPECT_EQ(big_change_reply.json().at("erreur").as_string(), "Requête trop volumineuse (1024 Ko au plus).");
  EXPECT_TRUE(h->call("tirer_mutations_wifi").at("mutations").as_array().empty());
}

TEST_F(LanServer, CollaboratorRoundTrip) {
  auto h = harness();
  const auto port = h->start(published_snapshot_text());
  // The identifier is sent URL-encoded with a leading space and in upper case, yet the salt lookup
  // finds awa's account and reports it has a password.
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/salt?identifiant=%20AWA").json().at("a_mot_de_passe"), json::value(true));
  const auto token = sign_in(port, "awa", kPinAwa, kMdpAwa);
  // sign_in returns the session token; it is 64 characters long and the host status lists it in
  // full.
  ASSERT_EQ(token.size(), 64u);
  const auto status = h->call("etat_serveur_wifi");
  ASSERT_EQ(status.at("sessions").as_array().size(), 1u);
  EXPECT_EQ(status.at("sessions").as_array()[0].at("token").as_string(), token);

  // With the token the snapshot route answers 200 with module1's single published record; without
  // one it answers with the missing-token error.
  const auto snap = http_call(port, "GET", "/api/wifi/snapshot", {}, token);
  EXPECT_EQ(snap.status, 200);
  EXPECT_EQ(snap.json().at("tables").at("module1").as_array().size(), 1u);
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/snapshot").json().at("erreur").as_string(), "Jeton de session manquant.");

  // Stale edit: 409 with the current record, nothing queued.
  const auto conflict = http_call(port, "POST", "/api/wifi/mutate", mutation("op-1", "r1", 3), token);
  EXPECT_EQ(conflict.status, 409);
  EXPECT_TRUE(conflict.head.starts_with("HTTP/1.1 409 Conflict\r\n"));
  EXPECT_EQ(conflict.json().at("current").at("version_enregistrement").as_int64(), 5);
  EXPECT_TRUE(h->call("tirer_mutations_wifi").at("mutations").as_array().empty());

  // Forced, then the same operation again: applied once.
  const auto forced = http_call(port, "POST", "/api/wifi/mutate", mutation("op-2", "r1", 3, true), token);
  EXPECT_EQ(forced.json().at("record").at("version_enregistrement").as_int64(), 6);
  const auto replay = http_call(port, "POST", "/api/wifi/mutate", mutation("op-2", "r1", 3, true), token);
  EXPECT_EQ(replay.status, 200);
  EXPECT_TRUE(replay.json().at("idempotent").as_bool());
  const auto pulled = h->call("tirer_mutations_wifi");
  ASSERT_EQ(pulled.at("mutations").as_array().size(), 1u);
  EXPECT_EQ(pulled.at("mutations").as_array()[0].at("utilisateur").as_string(), "awa");
  EXPECT_TRUE(pulled.at("comptes_maj").is_null());

  // The owner revokes the session: the next request is refused.
  h->call("revoquer_session_wifi", {{"token", token}});
  // After the owner's revocation the old token gets the revocation message; a fresh sign-in still
  // works, and logging it out answers {"ok":true} and makes its next request 401. Neither session
  // is then listed.
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/snapshot", {}, token).json().at("erreur").as_string(),
            "Session révoquée par le Propriétaire.");
  const auto second = sign_in(port, "awa", kPinAwa, kMdpAwa);
  EXPECT_EQ(http_call(port, "POST", "/api/wifi/logout", {}, second).json(), json::object({{"ok", true}}));
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/snapshot", {}, second).status, 401);
  EXPECT_TRUE(h->call("etat_serveur_wifi").at("sessions").as_array().empty());
}

TEST_F(LanServer, AThousandAndOneUpsertsKeepTheLastThousandIds) {
  auto h = harness();
  const auto port = h->start(published_snapshot_text());
  const auto token = sign_in(port, "awa", kPinAwa, kMdpAwa);
  // 1001 upserts, op-0 to op-1000, cycle over seven record ids (i % 7), each with a new op id.
  for (int i = 0; i <= 1000; ++i) {
    const auto r = http_call(port, "POST", "/api/wifi/mutate", mutation("op-" + std::to_string(i), "r" + std::to_string(i % 7)),
                        token);
    ASSERT_EQ(r.status, 200) << i << r.body;
  }
  // The server remembers the last 1000 op ids: op-1 is still known and is answered as a replay,
  // while op-0 has been dropped and is applied again. The pull therefore holds 1001 + 1 = 1002
  // changes.
  EXPECT_TRUE(http_call(port, "POST", "/api/wifi/mutate", mutation("op-1", "r1"), token).json().contains("idempotent"));
  EXPECT_FALSE(http_call(port, "POST", "/api/wifi/mutate", mutation("op-0", "r0"), token).json().contains("idempotent"));
  EXPECT_EQ(h->call("tirer_mutations_wifi").at("mutations").as_array().size(), 1002u);

  // The state file sits under QUORIX and the package id published in the snapshot.
  std::ifstream in(folder.path() / "QUORIX" / "com.quorix.reclamia" / "wifi_state.json");
  const auto saved = json::parse(std::string(std::istreambuf_iterator<char>(in), {})).as_object();
  // The saved id list is capped at 1000 and ends with op-0, the newest applied id.
  EXPECT_EQ(saved.at("applied_op_uuids").as_array().size(), 1000u);
  EXPECT_EQ(saved.at("applied_op_uuids").as_array().back().as_string(), "op-0");
}

TEST_F(LanServer, SessionsExpireOnTheInjectedClock) {
  auto h = harness();
  const auto port = h->start(published_snapshot_text());
  const auto token = sign_in(port, "élodie", kPinAutre);
  // Idle for exactly 300000 ms (5 minutes), the session still works and the request renews its
  // activity; 300001 ms more passes the idle limit.
  h->clock.advance(300000);
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/snapshot", {}, token).status, 200);
  h->clock.advance(300001);
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/snapshot", {}, token).json().at("erreur").as_string(),
            "Session expirée après 5 minutes d'inactivité.");

  const auto busy = sign_in(port, "élodie", kPinAutre);
  const auto created = h->clock.now->load();
  // Each request less than five minutes after the previous one keeps busy alive; the loop stops
  // before a step would pass the lifetime measured from creation.
  while (h->clock.now->load() + 299999 <= created + kSessionLifetimeMs) {
    h->clock.advance(299999);
    ASSERT_EQ(http_call(port, "GET", "/api/wifi/snapshot", {}, busy).status, 200);
  }
  // One ms past creation plus kSessionLifetimeMs, the session ends with the 24-hour message though
  // it was just used, and expired sessions leave the status list.
  h->clock.now->store(created + kSessionLifetimeMs + 1);
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/snapshot", {}, busy).json().at("erreur").as_string(),
            "Session expirée (durée maximale de 24 heures atteinte).");
  EXPECT_TRUE(h->call("etat_serveur_wifi").at("sessions").as_array().empty());
}

TEST_F(LanServer, StateSurvivesARestartOfTheProgram) {
  const auto file = folder.path() / "QUORIX" / "com.quorix.reclamia" / "wifi_state.json";
  std::filesystem::create_directories(file.parent_path());
  // A state file left by an earlier run: no sessions, one applied id "ancien" and revision 500.
  std::ofstream(file) << R"({"sessions":[],"applied_op_uuids":["ancien"],"revision":500})";

  std::string token;
  std::int64_t revision = 0;
  {
    auto first = harness();
    // The snapshot's increment comes first (1 to 2), then the file's larger revision is kept.
    const auto status = first->call("demarrer_serveur_wifi", {{"port", free_port_block(1)},
                                                               {"snapshotJson", published_snapshot_text()}});
    EXPECT_EQ(status.at("revision").as_int64(), 500);
    const auto port = static_cast<std::uint16_t>(status.at("port").as_int64());
    // The op id loaded from the file makes this change a replay, so it is not applied again.
    EXPECT_TRUE(http_call(port, "POST", "/api/wifi/mutate", mutation("ancien", "r1"), sign_in(port, "awa", kPinAwa, kMdpAwa))
                    .json()
                    .contains("idempotent"));
    token = sign_in(port, "awa", kPinAwa, kMdpAwa);
    const auto accepted = http_call(port, "POST", "/api/wifi/mutate", mutation("op-avant", "r1"), token);
    EXPECT_EQ(accepted.status, 200);
    // Each accepted change raises the revision by one: 500 becomes 501.
    revision = accepted.json().at("revision").as_int64();
    EXPECT_EQ(revision, 501);
  }  // the program ends: only the state file survives

  auto second = harness();
  // The second run starts one minute later, well under the five-minute idle limit, so the sessions
  // from the file are still active.
  second->clock.advance(60000);
  const auto status = second->call("demarrer_serveur_wifi", {{"port", free_port_block(1)},
                                                              {"snapshotJson", published_snapshot_text()}});
  // The revision, both sessions and the applied id op-avant come back from the file: the token
  // still reads the snapshot and resending op-avant is a replay.
  EXPECT_EQ(status.at("revision").as_int64(), revision);
  EXPECT_EQ(status.at("sessions").as_array().size(), 2u);  // both sign-ins of the first run
  const auto port = static_cast<std::uint16_t>(status.at("port").as_int64());
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/snapshot", {}, token).status, 200);
  EXPECT_TRUE(http_call(port, "POST", "/api/wifi/mutate", mutation("op-avant", "r1"), token).json().contains("idempotent"));
}

TEST_F(LanServer, AnAcceptedChangeSurvivesTheProgramEndingBeforeThePull) {
  std::string token;
  {
    auto first = harness();
    const auto port = first->start(published_snapshot_text());
    token = sign_in(port, "awa", kPinAwa, kMdpAwa);
    ASSERT_EQ(http_call(port, "POST", "/api/wifi/mutate", mutation("op-1", "r1", 5), token).status, 200);
    ASSERT_EQ(http_call(port, "POST", "/api/wifi/mutate", mutation("op-2", "n1"), token).status, 200);
    // Pulled once but never acknowledged: the main device died before storing it.
    EXPECT_EQ(first->call("tirer_mutations_wifi").at("mutations").as_array().size(), 2u);
  }  // the program ends (or crashes) here

  // Restarted, sharing still off: the first snapshot names the state file and its changes come back.
  auto second = harness();
  // No start and no port: the published package id alone locates the state file, whose queue is
  // merged back into memory.
  second->call("maj_snapshot_wifi", {{"snapshotJson", published_snapshot_text()}});
  const auto pulled = second->call("tirer_mutations_wifi").at("mutations").as_array();
  ASSERT_EQ(pulled.size(), 2u);
  // The changes come back in their original order with their records intact.
  EXPECT_EQ(pulled[0].at("op_uuid").as_string(), "op-1");
  EXPECT_EQ(pulled[0].at("record").at("nom").as_string(), "op-1");
  EXPECT_EQ(pulled[0].at("base_op_uuid").as_string(), "op-main");
  // Taken before sharing starts again: that save keeps the sessions and ids the file holds.
  EXPECT_EQ(second->call("acquitter_mutations_wifi", {{"opUuidsJson", R"(["op-1"])"}}).at("retirees").as_int64(), 1);
  // Until the main device takes them, collaborators keep seeing them, and sending one again is a replay.
  const auto port = second->start(published_snapshot_text());
  const auto snap = http_call(port, "GET", "/api/wifi/snapshot", {}, token).json();
  // module1 shows two records: the published r1 and n1 from op-2, which is still queued.
  EXPECT_EQ(snap.at("tables").at("module1").as_array().size(), 2u);
  EXPECT_TRUE(http_call(port, "POST", "/api/wifi/mutate", mutation("op-2", "n1"), token).json().contains("idempotent"));
  // op-1 was acknowledged and left the queue, but its id is still remembered, so resending it is a
  // replay too.
  EXPECT_TRUE(http_call(port, "POST", "/api/wifi/mutate", mutation("op-1", "r1", 5), token).json().contains("idempotent"));

  // op-1 is no longer queued, so acknowledging both removes only op-2 and reports 1; an argument
  // that is not a JSON list is refused.
  EXPECT_EQ(second->call("acquitter_mutations_wifi", {{"opUuidsJson", R"(["op-1","op-2"])"}}).at("retirees").as_int64(), 1);
  EXPECT_TRUE(second->call("tirer_mutations_wifi").at("mutations").as_array().empty());
  EXPECT_FALSE(second->invoke("acquitter_mutations_wifi", {{"opUuidsJson", "pas une liste"}}).ok);
  // second is destroyed before third is built, so the third run reads the file the second left:
  // with every change acknowledged, the pull is empty.
  second.reset();
  auto third = harness();
  third->call("maj_snapshot_wifi", {{"snapshotJson", published_snapshot_text()}});
  EXPECT_TRUE(third->call("tirer_mutations_wifi").at("mutations").as_array().empty());
}

TEST_F(LanServer, AChangeTheStateFileCouldNotKeepIsAnsweredTryAgain) {
  auto h = harness();
  const auto port = h->start(published_snapshot_text());
  const auto token = sign_in(port, "awa", kPinAwa, kMdpAwa);
  // A folder where the file should be: every write of the state file fails.
  const auto file = folder.path() / "QUORIX" / "com.quorix.reclamia" / "wifi_state.json";
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  const auto refused = http_call(port, "POST", "/api/wifi/mutate", mutation("op-1", "n1"), token);
  // A failed save answers 503 with the message telling the phone its change stays pending.
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.json().at("erreur").as_string(),
            "L'appareil maître n'a pas pu enregistrer la modification sur son disque : elle reste en attente sur votre "
            "appareil et sera renvoyée.");
  // The phone keeps it and sends it again: still refused while the disk refuses, accepted once it writes.
  EXPECT_EQ(http_call(port, "POST", "/api/wifi/mutate", mutation("op-1", "n1"), token).status, 503);
  std::filesystem::remove(file);
  // Once the folder is gone the write succeeds; the retry is answered as a replay, so the op id
  // was recorded during the refused attempt, and the saved queue holds that change once.
  const auto again = http_call(port, "POST", "/api/wifi/mutate", mutation("op-1", "n1"), token);
  EXPECT_EQ(again.status, 200);
  EXPECT_TRUE(again.json().at("idempotent").as_bool());
  std::ifstream in(file);
  const auto saved = json::parse(std::string(std::istreambuf_iterator<char>(in), {})).as_object();
  EXPECT_EQ(saved.at("mutation_queue").as_array().size(), 1u);
}

TEST_F(LanServer, StalledPeersNeverHoldUpTheHostCommands) {
  // With a peer that stalls, a command must not wait for that peer's time-out (3 s here).
  auto h = harness([](LanOptions& o) { o.io_timeout = 3s; });
  json::object snapshot = published_snapshot();
  json::array big;
  // 20000 rows of about 200 bytes each make a snapshot of several megabytes, far more than a small
  // receive buffer takes.
  for (int i = 0; i < 20000; ++i) big.push_back({{"id", "r" + std::to_string(i)}, {"texte", std::string(200, 'x')}});
  snapshot["tables"].as_object()["module2"] = std::move(big);
  const auto port = h->start(json::serialize(snapshot));
  const auto token = sign_in(port, "awa", kPinAwa, kMdpAwa);

  // One peer sends half a head and stops; another asks for the 4 MB snapshot and never reads it,
  // with a tiny receive buffer so the server's write blocks.
  const int half = connect_loopback(port);
  send_all(half, "GET /api/wifi/snap");
  // The last argument sets this socket's receive buffer to 4096 bytes, so the server's write of
  // the snapshot fills it and blocks.
  const int slow = quorix::system::connect_tcp({0x7F000001, port}, std::nullopt, 10s, 4096);
  ASSERT_GE(slow, 0);
  send_all(slow, "GET /api/wifi/snapshot HTTP/1.1\r\nAuthorization: Bearer " + token + "\r\n\r\n");
  std::this_thread::sleep_for(300ms);  // the answer is built and its write is stuck
  // wait_for_connections with no wait reports false: the two stalled peers are still held open.
  ASSERT_FALSE(h->runtime->wait_for_connections(0ms));

  std::chrono::milliseconds worst{0};
  // Each host command is timed five times while both peers stall; the slowest must stay under 500
  // ms, far below the 3 s io_timeout.
  for (int i = 0; i < 5; ++i) {
    worst = std::max(worst, time_of([&] { h->call("etat_serveur_wifi"); }));
    worst = std::max(worst, time_of([&] { h->call("tirer_mutations_wifi"); }));
    worst = std::max(worst, time_of([&] { h->call("revoquer_session_wifi", {{"token", "x"}}); }));
  }
  worst = std::max(worst, time_of([&] { h->call("maj_snapshot_wifi", {{"snapshotJson", "{}"}}); }));
  std::cout << "[ stalled peers ] slowest host command: " << worst.count() << " ms\n";
  EXPECT_LT(worst, 500ms);
  // Other collaborators are served meanwhile too.
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/info").status, 200);
  quorix::system::close_socket(half);
  quorix::system::close_socket(slow);
}

TEST_F(LanServer, AFloodOfConnectionsWaitsForFreeSlots) {
  // At most four connections are served at once.
  auto h = harness([](LanOptions& o) { o.max_connections = 4; });
  const auto port = h->start("{}");
  std::vector<int> stalled;
  // Twelve peers each send part of a request line and stop, filling every slot and leaving the
  // rest in the backlog.
  for (int i = 0; i < 12; ++i) {
    const int fd = connect_loopback(port);
    ASSERT_GE(fd, 0);
    send_all(fd, "GET / HT");
    stalled.push_back(fd);
  }
  std::this_thread::sleep_for(100ms);
  // The host command doesn't wait on those peers.
  EXPECT_LT(time_of([&] { h->call("etat_serveur_wifi"); }), 500ms);

  // A normal request waits in the backlog until slots free up, then is served.
  auto waiting = std::async(std::launch::async, [port] { return http_call(port, "GET", "/").status; });
  // Still pending after 200 ms; once the stalled sockets are closed the slots free and the request
  // gets 200.
  EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout);
  for (const int fd : stalled) quorix::system::close_socket(fd);
  EXPECT_EQ(waiting.get(), 200);
  // The stop still works at once.
  EXPECT_LT(time_of([&] { h->call("arreter_serveur_wifi"); }), 500ms);
  // After the stop, which finished within 500 ms, no connection is accepted on the port.
  EXPECT_FALSE(port_accepts(port));
}

TEST_F(LanServer, ConcurrentChangesAreNeverLost) {
  auto h = harness();
  const auto port = h->start(published_snapshot_text());
  constexpr int kClients = 4;
  constexpr int kChanges = 30;
  std::vector<std::string> tokens;
  for (int c = 0; c < kClients; ++c) tokens.push_back(sign_in(port, "awa", kPinAwa, kMdpAwa));

  // Four clients each send 30 changes with distinct op ids, reading the snapshot after each one,
  // while the main thread runs 40 pull, acknowledge and publish rounds.
  const auto before = h->call("etat_serveur_wifi").at("revision").as_int64();
  std::atomic<int> failures{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      for (int i = 0; i < kChanges; ++i) {
        const auto id = "c" + std::to_string(c) + "-" + std::to_string(i);
        if (http_call(port, "POST", "/api/wifi/mutate", mutation(id, id), tokens[c]).status != 200) ++failures;
        if (http_call(port, "GET", "/api/wifi/snapshot", {}, tokens[c]).status != 200) ++failures;
      }
    });
  }
  // Meanwhile the main device publishes and pulls as its cycle does.
  std::set<std::string> pulled;
  // Every publish raises the revision by one, as does every accepted change, so this count feeds
  // the final check.
  int published = 0;
  // Takes the pending changes and acknowledges exactly those; a change pulled twice would fail the
  // insert, since an acknowledged change must never come back.
  auto drain = [&] {
    const auto pull = h->call("tirer_mutations_wifi");
    json::array taken;
    for (const auto& m : pull.at("mutations").as_array()) {
      EXPECT_TRUE(pulled.insert(std::string(m.at("op_uuid").as_string())).second);
      taken.push_back(m.at("op_uuid"));
    }
    h->call("acquitter_mutations_wifi", {{"opUuidsJson", json::serialize(taken)}});
  };
  for (int round = 0; round < 40; ++round) {
    drain();
    h->call("maj_snapshot_wifi", {{"snapshotJson", published_snapshot_text()}});
    ++published;
    std::this_thread::sleep_for(2ms);
  }
  for (auto& t : clients) t.join();
  // A last drain after the clients finish collects changes sent after the final round.
  drain();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(pulled.size(), static_cast<std::size_t>(kClients * kChanges));
  // No change was lost or doubled: all 120 op ids were pulled once, and the revision grew by the
  // publishes plus the 120 changes.
  EXPECT_EQ(h->call("etat_serveur_wifi").at("revision").as_int64(), before + published + kClients * kChanges);
}
