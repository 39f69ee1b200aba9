// The server's guards against hostile peers: the Host check, deadlines for slow senders, the
// per-peer cap, and start-up failures that must leave nothing half open.
#include <gtest/gtest.h>

#include <future>
#include <system_error>
#include <thread>

#include "http/accept_loop.hpp"
#include "http/host_check.hpp"
#include "http/reader.hpp"
#include "support/fixture_assets.hpp"
#include "support/fixtures.hpp"
#include "support/harness.hpp"
#include "support/http_client.hpp"
#include "system/net.hpp"

using namespace quorix::lan;
using namespace quorix::lan::testing;
using namespace std::chrono_literals;

// Each case pairs a Host value with whether it passes: our machine name or an extra name matches
// regardless of case, with an optional port; an IPv4 literal needs exactly four parts, each at
// most 255; a port that is empty, not a number or above the 16-bit range fails; bracketed IPv6, a
// trailing dot, a suffix such as .local and names that merely start with an allowed one are
// refused.
TEST(HostCheck, AddressLiteralsLocalhostAndOurOwnNamesOnly) {
  const http::HostRules rules{"Poste-Agence", {"quorix-lan.test"}};
  const std::pair<const char*, bool> cases[] = {
      {"192.168.1.20", true},        {"192.168.1.20:47820", true}, {"127.0.0.1", true},
      {"0.0.0.0:80", true},          {"localhost", true},          {"LocalHost:47820", true},
      {"poste-agence", true},        {"POSTE-AGENCE:1", true},     {"quorix-lan.test:5173", true},
      {"evil.example", false},       {"evil.example:47820", false}, {"192.168.1.20.evil.example", false},
      {"localhost.evil.example", false}, {"256.1.1.1", false},     {"1.2.3", false},
      {"1.2.3.4.5", false},          {"1.2.3.4:", false},          {"1.2.3.4:123456", false},
      {"1.2.3.4:8a", false},         {"[::1]:47820", false},       {"", false},
      {":47820", false},             {"poste-agence.local", false}, {"localhost.", false},
  };
  for (const auto& [host, allowed] : cases) EXPECT_EQ(http::is_allowed_host(host, rules), allowed) << host;
  // Without the extra name, the development name is refused too.
  EXPECT_FALSE(http::is_allowed_host("quorix-lan.test", {"poste-agence", {}}));
  // Empty names in the rules must not match anything, so an empty machine name and an empty extra
  // name still refuse "anything".
  EXPECT_FALSE(http::is_allowed_host("anything", {"", {""}}));
}

namespace {

/// One byte per read, each read taking `pace` of an injected clock.
class TrickleSource final : public http::ByteSource {
 public:
  TrickleSource(std::string bytes, std::chrono::milliseconds pace) : bytes_(std::move(bytes)), pace_(pace) {}
  // Ignores how much the reader asks for and hands over exactly one byte, moving the clock forward
  // first, so after the k-th byte the clock reads k times pace past its start.
  std::ptrdiff_t read(char* buffer, std::size_t) override {
    // Returning 0 signals end of stream once every byte is consumed, and the clock does not
    // advance.
    if (pos_ == bytes_.size()) return 0;
    now_ += pace_;
    buffer[0] = bytes_[pos_++];
    return 1;
  }
  // The clock reads this source's own time through a captured this pointer, so the source must
  // outlive the read_request call that uses it.
  http::SteadyClock clock() {
    return [this] { return now_; };
  }
  std::size_t consumed() const { return pos_; }

 private:
  std::string bytes_;
  std::chrono::milliseconds pace_;
  std::size_t pos_ = 0;
  std::chrono::steady_clock::time_point now_{};
};

}  // namespace

TEST(RequestDeadlines, TricklingHeadsAndBodiesAreDroppedAtTheirDeadline) {
  const std::string head = "POST /api/wifi/mutate HTTP/1.1\r\nContent-Length: 40\r\n\r\n";  // 55 bytes
  const std::string request = head + std::string(40, 'x');
  struct Case {
    const char* name;
    std::chrono::milliseconds pace, head_deadline, body_deadline;
    bool read;
    std::size_t consumed;  // bytes taken before the answer (or the drop)
  };
  // The head is 55 bytes and the body 40, so at 1 s per byte the head is complete at 55 s and the
  // body 40 s later. The last case shows that a deadline reached exactly is still in time. The
  // third shows that the body deadline runs from the end of the head: the 31st body byte arrives
  // 31 s after it, past the 30 s limit.
  const Case cases[] = {
      {"in time", 100ms, 10s, 60s, true, request.size()},
      {"head too slow", 1s, 10s, 600s, false, 11},  // the eleventh byte comes after 11 s
      {"body too slow", 1s, 600s, 30s, false, head.size() + 31},
      {"exactly at the deadlines", 1s, 55s, 40s, true, request.size()},
  };
  for (const auto& c : cases) {
    TrickleSource source(request, c.pace);
    // The options give the head deadline, the body deadline and the clock that measures both, here
    // the source's injected one.
    const auto got = http::read_request(source, {c.head_deadline, c.body_deadline, source.clock()});
    EXPECT_EQ(got.has_value(), c.read) << c.name;
    EXPECT_EQ(source.consumed(), c.consumed) << c.name;
    // Only a completed read carries a body, and it must be all 40 bytes.
    if (got) {
      EXPECT_EQ(got->body, std::string(40, 'x')) << c.name;
    }
  }
}

namespace {

const std::string kPage = "<!doctype html><html><head></head><body></body></html>";

/// A raw request with the Host given (none when null).
std::string get_with_host(const char* host) {
  std::string r = "GET /api/wifi/info HTTP/1.1\r\n";
  if (host != nullptr) r += std::string("Host: ") + host + "\r\n";
  return r + "\r\n";
}

int status_of(const std::string& raw) { return parse_reply(raw).status; }

// Each test builds its own server through harness(), over a fresh temporary data folder and a
// one-page asset table. The machine name is fixed to poste-agence, so that name and its port forms
// count as our own host.
class Guards : public ::testing::Test {
 protected:
  TempFolder folder;
  FixtureAssets assets{{{"/index.html", kPage}}};
  // The optional tweak runs after the defaults are set, so a test can override the assets or the
  // machine name as well as add options.
  std::unique_ptr<LanHarness> harness(std::function<void(LanOptions&)> tweak = {}) {
    return std::make_unique<LanHarness>(kNow, folder.path(), [this, tweak](LanOptions& o) {
      o.assets = assets.table();
      o.machine_name = [] { return std::string("poste-agence"); };
      if (tweak) tweak(o);
    });
  }
};

}  // namespace

TEST_F(Guards, ForeignHostNamesGetNothingBeforeAnyRouting) {
  auto h = harness();
  const auto port = h->start(published_snapshot_text());
  const auto with_port = "127.0.0.1:" + std::to_string(port);
  // Loopback with a port, localhost, our machine name and a missing Host are answered. The
  // development name without the extra option, a foreign name on a page or a preflight, and a
  // second Host header naming a foreign host are all refused with 403.
  const std::pair<std::string, int> cases[] = {
      {get_with_host(with_port.c_str()), 200},
      {get_with_host("localhost"), 200},
      {get_with_host("poste-agence:1"), 200},
      {get_with_host(nullptr), 200},  // only non-browser clients omit it
      {get_with_host("quorix-lan.test"), 403},
      {get_with_host("attaquant.example"), 403},
      {"GET / HTTP/1.1\r\nHost: attaquant.example\r\n\r\n", 403},
      {"OPTIONS /api/wifi/login HTTP/1.1\r\nHost: attaquant.example\r\n\r\n", 403},
      {"GET /api/wifi/info HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: attaquant.example\r\n\r\n", 403},
  };
  for (const auto& [request, status] : cases) EXPECT_EQ(status_of(round_trip(port, request)), status) << request;
  const auto refused = parse_reply(round_trip(port, get_with_host("attaquant.example")));
  EXPECT_EQ(refused.body, "Forbidden");
  // A sign-in under a foreign name neither answers nor opens a session.
  const auto login = "POST /api/wifi/login HTTP/1.1\r\nHost: attaquant.example\r\nContent-Length: 90\r\n\r\n" +
                     json::serialize(json::object{{"identifiant", "élodie"}, {"pin_hash_hex", kPinAutre}});
  // Even a sign-in with a known identifier and PIN gets 403 under a foreign Host.
  EXPECT_EQ(status_of(round_trip(port, login)), 403);
  // The server status lists no session, showing that the refused sign-in opened none.
  EXPECT_TRUE(h->call("etat_serveur_wifi").at("sessions").as_array().empty());
}

TEST_F(Guards, ExtraHostNamesAreAnsweredWhenAllowed) {
  // allowed_host_names adds the development name to the accepted ones. Its port suffix is still
  // allowed, while other names stay refused.
  auto h = harness([](LanOptions& o) { o.allowed_host_names = {"quorix-lan.test"}; });
  const auto port = h->start("{}");
  EXPECT_EQ(status_of(round_trip(port, get_with_host("quorix-lan.test:8080"))), 200);
  EXPECT_EQ(status_of(round_trip(port, get_with_host("autre.test"))), 403);
}

TEST_F(Guards, ATricklingPeerIsDroppedAtTheHeadDeadline) {
  auto h = harness([](LanOptions& o) { o.head_deadline = 400ms; });
  const auto port = h->start("{}");
  const int fd = connect_loopback(port, 5s);
  ASSERT_GE(fd, 0);
  // One byte every 100 ms: each read is well within the 5 s read time-out.
  const std::string request = get_with_host("127.0.0.1");
  std::size_t sent = 0;
  const auto start = std::chrono::steady_clock::now();
  // Each pass sends one byte and then waits up to 100 ms for the server to close. This both paces
  // the sender and stops the loop as soon as the connection is dropped.
  for (; sent < request.size(); ++sent) {
    const std::string_view byte[] = {std::string_view(request).substr(sent, 1)};
    if (quorix::system::send_pieces(fd, byte) != 1) break;
    if (peer_closed_within(fd, 100ms)) break;  // closed by the server
  }
  const auto took = std::chrono::steady_clock::now() - start;
  // The 48-byte request would need about 4.8 s at this pace, so with a 400 ms head deadline the
  // server closes long before the last byte.
  EXPECT_LT(sent, request.size());
  EXPECT_EQ(read_until_close(fd), "");  // no answer at all
  // An elapsed time under 3 s shows that the close came from the head deadline, not from the 5 s
  // read time-out.
  EXPECT_LT(took, 3s);
  quorix::system::close_socket(fd);
  // The dropped connection frees its place, so a normal client is served afterwards.
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/info").status, 200);
}

TEST_F(Guards, OnePeerCannotHoldEverySlotAndAnotherIsStillServed) {
  // There are eight places overall but three per peer, so one peer can fill at most three of them.
  auto h = harness([](LanOptions& o) {
    o.max_connections = 8;
    o.max_connections_per_peer = 3;
  });
  const auto port = h->start("{}");
  std::vector<int> held;
  for (int i = 0; i < 3; ++i) {
    const int fd = connect_loopback_from(port, "127.0.0.1");
    ASSERT_GE(fd, 0);
    // An unfinished request line leaves each connection waiting for the rest of its head, so it
    // keeps holding a place.
    send_all(fd, "GET / HT");
    held.push_back(fd);
  }
  std::this_thread::sleep_for(200ms);  // all three are being served (and stall)
  // A fourth connection of the same peer waits for a place, and is closed without an answer
  // when none comes...
  const int extra = connect_loopback_from(port, "127.0.0.1");
  ASSERT_GE(extra, 0);
  send_all(extra, get_with_host("127.0.0.1"));
  // The empty read means the connection was closed without a single byte of reply.
  EXPECT_EQ(read_until_close(extra), "");
  quorix::system::close_socket(extra);
  // ...while another peer is answered.
  const int other = connect_loopback_from(port, "127.0.0.2");
  ASSERT_GE(other, 0);
  send_all(other, get_with_host("127.0.0.1"));
  EXPECT_EQ(parse_reply(read_until_close(other)).status, 200);
  quorix::system::close_socket(other);
  for (const int fd : held) quorix::system::close_socket(fd);
  // Once its connections end, the first peer is served again.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/info").status, 200);
}

TEST_F(Guards, AFailedThreadStartLeavesTheServerStoppedAndThePortFree) {
  // fail is declared before the harness, so it outlives the hook that captures it by reference.
  // Setting it to false later lets the second start succeed.
  bool fail = true;
  auto h = harness([&fail](LanOptions& o) {
    o.start_thread = [&fail](std::function<void()> body) {
      if (fail) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      return std::thread(std::move(body));
    };
  });
  const auto port = free_port_block(1);
  const auto r = h->invoke("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", "{}"}});
  // The start is reported as failed with the port error prefix, and the status shows the server
  // inactive.
  ASSERT_FALSE(r.ok);
  EXPECT_TRUE(r.error.starts_with("Impossible d'ouvrir le port Wi-Fi local : ")) << r.error;
  EXPECT_FALSE(h->call("etat_serveur_wifi").at("actif").as_bool());
  // A refused connection shows that the listening socket was closed after the failed thread start.
  EXPECT_LT(connect_loopback(port, 1s), 0);  // nothing listens any more
  fail = false;
  const auto status = h->call("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", "{}"}});
  // Starting again on the same port succeeds, which requires the first attempt to have released
  // it.
  EXPECT_EQ(status.at("port").as_int64(), port);  // the same port was free again
  EXPECT_EQ(http_call(port, "GET", "/api/wifi/info").status, 200);
}

TEST(ConnectionWorkersFailures, NoThreadOrNoMemoryDropsOnlyThatConnection) {
  int calls = 0;
  std::atomic<int> served{0};
  // The thread factory fails the first call with bad_alloc and the second with
  // resource_unavailable_try_again, then starts real threads. The handler only counts served
  // connections.
  auto workers = http::ConnectionWorkers::create(
      {4, 4, 1s}, [&](const http::Connection&, http::PeerSlot&) { ++served; },
      [&calls](std::function<void()> body) -> std::thread {
        ++calls;
        if (calls == 1) throw std::bad_alloc();
        if (calls == 2) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(body));
      });
  // Each pair's theirs end goes to the workers. The test keeps ours to see whether the workers
  // closed it.
  SocketPair pairs[3];
  for (auto& p : pairs) {
    p = loopback_socket_pair();
    ASSERT_GE(p.theirs, 0);
  }
  // Both failed dispatches return false and leave no busy worker, so no place leaks.
  EXPECT_FALSE(workers->dispatch({pairs[0].theirs, 1, {}, {}}));
  EXPECT_FALSE(workers->dispatch({pairs[1].theirs, 1, {}, {}}));
  EXPECT_EQ(workers->busy(), 0u);
  // The dropped connections were closed: their other ends see the end of the stream.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(peer_closed_within(pairs[i].ours, 5s)) << i;
    quorix::system::close_socket(pairs[i].ours);
  }
  // The third dispatch gets a real thread, and after the workers go idle exactly one connection
  // has been served.
  EXPECT_TRUE(workers->dispatch({pairs[2].theirs, 1, {}, {}}));
  ASSERT_TRUE(workers->wait_idle(5s));
  EXPECT_EQ(served.load(), 1);
  quorix::system::close_socket(pairs[2].theirs);
  quorix::system::close_socket(pairs[2].ours);
  workers->shutdown();
}

TEST_F(Guards, SignOutsAndRevocationsThatChangeNothingWriteNothing) {
  auto h = harness();
  const auto port = h->start(published_snapshot_text());
  // The state file lives under the data folder, and its absence proves that nothing was saved.
  const auto state_file = folder.path() / "QUORIX" / "com.quorix.reclamia" / "wifi_state.json";
  // With an empty token and with an unknown one, logout still answers 200 and revocation is
  // accepted, but neither finds a session to end.
  for (const char* token : {"", "inconnu"}) {
    EXPECT_EQ(http_call(port, "POST", "/api/wifi/logout", {}, token).status, 200);
    h->call("revoquer_session_wifi", {{"token", token}});
  }
  EXPECT_FALSE(std::filesystem::exists(state_file));
  // A real sign-out is saved.
  const auto token = sign_in(port, "élodie", kPinAutre);
  ASSERT_FALSE(token.empty());
  // The sign-in may already have saved the state, so the file is removed first and only the
  // sign-out can create it again.
  std::filesystem::remove(state_file);
  EXPECT_EQ(http_call(port, "POST", "/api/wifi/logout", {}, token).status, 200);
  EXPECT_TRUE(std::filesystem::exists(state_file));
}
