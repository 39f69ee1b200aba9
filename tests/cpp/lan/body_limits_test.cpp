// Request bodies held within bounds: each route's bound decided from the head (and refused before
// a byte of the body is read), parses held within a memory budget, and one budget for all the
// bodies being read at once.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "api/bounded_parse.hpp"
#include "http/body_budget.hpp"
#include "http/limits.hpp"
#include "support/fixture_assets.hpp"
#include "support/fixtures.hpp"
#include "support/harness.hpp"
#include "support/http_client.hpp"
#include "system/net.hpp"

using namespace quorix::lan;
using namespace quorix::lan::testing;
using namespace std::chrono_literals;

namespace {

const std::string kPage = "<!doctype html><html><head></head><body></body></html>";

std::string head_of(const std::string& method, const std::string& target, std::size_t declared,
                    const std::string& token = {}) {
  std::string head = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!token.empty()) head += "Authorization: Bearer " + token + "\r\n";
  return head + "Content-Length: " + std::to_string(declared) + "\r\n\r\n";
}

/// Sends the head alone and keeps the connection open for writing: an answer can only come
/// from a server that decided without the body.
HttpReply answer_to_head_alone(std::uint16_t port, const std::string& head, const char* from = "127.0.0.1") {
  const int fd = connect_loopback_from(port, from, 3s);
  if (fd < 0) return {};
  send_all(fd, head);
  auto reply = parse_reply(read_until_close(fd));
  quorix::system::close_socket(fd);
  return reply;
}

/// A JSON object of exactly `size` bytes: the given members, then padding.
std::string padded_json(const std::string& members, std::size_t size) {
  const std::string open = "{" + members + ",\"remplissage\":\"";
  return open + std::string(size - open.size() - 2, 'a') + "\"}";
}

class BodyLimits : public ::testing::Test {
 protected:
  TempFolder folder;
  FixtureAssets assets{{{"/index.html", kPage}}};
  std::unique_ptr<LanHarness> harness(std::function<void(LanOptions&)> tweak = {}) {
    return std::make_unique<LanHarness>(kNow, folder.path(), [this, tweak](LanOptions& o) {
      o.assets = assets.table();
      if (tweak) tweak(o);
    });
  }
};

}  // namespace

TEST_F(BodyLimits, EachRouteRefusesALargerBodyFromItsHeadAlone) {
  auto h = harness();
  const auto port = h->start(published_snapshot_text());
  const auto gestionnaire = sign_in(port, "awa", kPinAwa, kMdpAwa);
  const auto lecteur = sign_in(port, "lecteur", kPinAutre);
  ASSERT_FALSE(gestionnaire.empty());
  ASSERT_FALSE(lecteur.empty());
  // 127.0.0.3 is paused after five failed sign-ins.
  for (int i = 0; i < 5; ++i) {
    const int fd = connect_loopback_from(port, "127.0.0.3");
    const std::string body = R"({"identifiant":"zoe"})";
    send_all(fd, head_of("POST", "/api/wifi/login", body.size()) + body);
    read_until_close(fd);
    quorix::system::close_socket(fd);
  }

  const std::string small = "Requête trop volumineuse (8 Ko au plus).";
  struct Case {
    const char* what;
    const char* method;
    const char* target;
    std::size_t declared;
    std::string token;
    const char* from;
    int status;
    std::string erreur;
  };
  const Case cases[] = {
      {"sign-in", "POST", "/api/wifi/login", 8193, {}, "127.0.0.1", 413, small},
      {"sign-in, past every bound", "POST", "/api/wifi/login", 9999999, {}, "127.0.0.1", 413, small},
      {"join", "POST", "/api/wifi/rejoindre", 8193, {}, "127.0.0.1", 413, small},
      {"info", "GET", "/api/wifi/info", 8193, {}, "127.0.0.1", 413, small},
      {"salt", "GET", "/api/wifi/salt?identifiant=awa", 8193, {}, "127.0.0.1", 413, small},
      {"snapshot", "GET", "/api/wifi/snapshot", 8193, gestionnaire, "127.0.0.1", 413, small},
      {"sign-out", "POST", "/api/wifi/logout", 8193, gestionnaire, "127.0.0.1", 413, small},
      {"change", "POST", "/api/wifi/mutate", http::kMutateBodyBytes + 1, gestionnaire, "127.0.0.1", 413,
       "Requête trop volumineuse (1024 Ko au plus)."},
      {"change without a session", "POST", "/api/wifi/mutate", 500000, {}, "127.0.0.1", 401,
       "Jeton de session manquant."},
      {"change from a reader", "POST", "/api/wifi/mutate", 500000, lecteur, "127.0.0.1", 403,
       "Rôle Lecteur : accès strictement en lecture seule."},
      {"sign-in from a paused address", "POST", "/api/wifi/login", 8000, {}, "127.0.0.3", 429,
       "Trop de tentatives : réessayez dans 30 s."},
      {"join from another paused-free address", "POST", "/api/wifi/rejoindre", 8193, {}, "127.0.0.3", 413, small},
  };
  for (const auto& c : cases) {
    const auto reply = answer_to_head_alone(port, head_of(c.method, c.target, c.declared, c.token), c.from);
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_EQ(reply.json()["erreur"], json::value(c.erreur)) << c.what;
  }
  // A file needs no body: the page is served and the declared body never read.
  const auto page = answer_to_head_alone(port, head_of("GET", "/", http::kMaxBodyBytes));
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("quorix-wifi-host"), std::string::npos);
}

TEST_F(BodyLimits, BodiesUpToTheBoundAreReadAndAnswered) {
  auto h = harness();
  const auto port = h->start(published_snapshot_text());
  const auto token = sign_in(port, "awa", kPinAwa, kMdpAwa);
  struct Case {
    const char* what;
    const char* target;
    std::string body;
    std::string token;
    int status;
  };
  const Case cases[] = {
      {"sign-in at the bound", "/api/wifi/login", padded_json(R"("identifiant":"zoe")", http::kSmallBodyBytes), {}, 401},
      {"join at the bound", "/api/wifi/rejoindre", padded_json(R"("code":"111111")", http::kSmallBodyBytes), {}, 200},
      {"a record at the bound", "/api/wifi/mutate",
       padded_json(R"("type":"upsert","table":"module2","op_uuid":"op-grand","record":{"id":"r-grand"})",
                   http::kMutateBodyBytes),
       token, 200},
  };
  for (const auto& c : cases) {
    const auto reply = http_call(port, "POST", c.target, c.body, c.token);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.substr(0, 200);
  }
}

TEST(BoundedParse, DocumentsPastTheirMemoryBudgetReadAsEmptyObjects) {
  std::string zeros = "{\"t\":[0";
  for (int i = 0; i < 100000; ++i) zeros += ",0";
  zeros += "]}";  // 200 KB of text, some 1.6 MB of values
  struct Case {
    const char* what;
    std::string text;
    std::size_t budget;
    bool kept;
  };
  const Case cases[] = {
      {"a sign-in body", R"({"identifiant":"awa","pin_hash_hex":"a1a1"})", http::kSmallDocumentBytes, true},
      {"an array of zeros within a large budget", zeros, 8 * 1024 * 1024, true},
      {"the same array within a small one", zeros, 1024 * 1024, false},
      {"a long text within its budget", "{\"t\":\"" + std::string(300000, 'x') + "\"}", 1024 * 1024, true},
      {"not an object", "[1,2]", http::kSmallDocumentBytes, false},
      {"invalid", "{\"a\":", http::kSmallDocumentBytes, false},
      {"trailing bytes", "{} {}", http::kSmallDocumentBytes, false},
  };
  for (const auto& c : cases) {
    const auto parsed = api::parse_body_within(c.text, c.budget);
    EXPECT_EQ(!parsed.empty(), c.kept) << c.what;
  }
  // What was parsed within the budget stays usable once the parse is over.
  auto body = api::parse_body_within(R"({"record":{"id":"r1"}})", 4096);
  ASSERT_TRUE(body.contains("record"));
  body["record"].as_object()["version_enregistrement"] = std::string(10000, 'v');
  json::object copy = body;
  EXPECT_EQ(copy.at("record").at("version_enregistrement").as_string().size(), 10000u);
}

TEST(BodyBudget, ABodyWaitsForRoomAndGivesItBackWhenDropped) {
  http::BodyBudget budget(100);
  EXPECT_FALSE(budget.reserve(101, 0ms).has_value());  // larger than the whole budget
  auto first = budget.reserve(60, 0ms);
  ASSERT_TRUE(first.has_value());
  EXPECT_FALSE(budget.reserve(50, 20ms).has_value());  // no room came in time
  auto waiting = std::async(std::launch::async, [&] { return budget.reserve(50, 5s).has_value(); });
  std::this_thread::sleep_for(50ms);
  first.reset();
  EXPECT_TRUE(waiting.get());
  EXPECT_EQ(budget.in_use(), 0u);  // the waiter's reservation ended with its task
}

TEST_F(BodyLimits, PastTheBudgetANewBodyWaitsThenGetsServiceUnavailable) {
  // Room for one small body only (the body and its parse allowance); the second waits 200 ms, then
  // is refused.
  auto h = harness([](LanOptions& o) {
    o.body_budget_bytes = 20000;  // one join body of 17 bytes takes 16 KiB and 68 bytes
    o.body_budget_wait = 200ms;
  });
  const auto port = h->start(published_snapshot_text());
  const std::string body = R"({"code":"111111"})";
  const int slow = connect_loopback(port);
  send_all(slow, head_of("POST", "/api/wifi/rejoindre", body.size()) + "{");  // holds its room
  std::this_thread::sleep_for(100ms);

  const auto refused = http_call(port, "POST", "/api/wifi/rejoindre", body);
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.body, "Service Unavailable");

  send_all(slow, body.substr(1));
  EXPECT_EQ(parse_reply(read_until_close(slow)).status, 200);
  quorix::system::close_socket(slow);
  EXPECT_EQ(http_call(port, "POST", "/api/wifi/rejoindre", body).status, 200);  // its room is back
}
