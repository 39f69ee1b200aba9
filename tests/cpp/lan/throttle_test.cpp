// Failed sign-ins and joins: the lockout schedule, and the answers a locked-out peer or account
// gets (exactly those of a wrong PIN or an unknown code).
#include <gtest/gtest.h>

#include "api/handlers.hpp"
#include "state/failure_throttle.hpp"
#include "support/fixtures.hpp"

using namespace quorix::lan;
using quorix::lan::testing::kMdpAwa;
using quorix::lan::testing::kNow;
using quorix::lan::testing::kPinAutre;
using quorix::lan::testing::kPinAwa;
using quorix::lan::testing::published_snapshot;

TEST(FailureThrottle, LocksAfterFiveFailuresForAGrowingDelayCappedAtFifteenMinutes) {
  FailureThrottle t;
  std::int64_t now = 0;
  for (int i = 0; i < 4; ++i) {
    t.record_failure("k", now);
    EXPECT_FALSE(t.locked("k", now)) << i;
  }
  // Each row: the lock that the next failure (made as soon as the previous lock ended) starts.
  const std::int64_t expected_locks[] = {30000, 60000, 120000, 240000, 480000, 900000, 900000, 900000};
  for (const auto lock : expected_locks) {
    t.record_failure("k", now);
    EXPECT_TRUE(t.locked("k", now));
    EXPECT_TRUE(t.locked("k", now + lock - 1)) << lock;
    EXPECT_FALSE(t.locked("k", now + lock)) << lock;
    now += lock;
  }
  EXPECT_FALSE(t.locked("autre", now));
  t.reset("k");
  t.record_failure("k", now);
  EXPECT_FALSE(t.locked("k", now));  // counting starts afresh
}

TEST(FailureThrottle, ForgetsAfterADayAndBoundsItsMemory) {
  FailureThrottle t({.max_entries = 3});
  for (int i = 0; i < 5; ++i) t.record_failure("a", 0);
  ASSERT_TRUE(t.locked("a", 1000));
  // A day later the count starts afresh: one failure does not lock again.
  t.record_failure("a", 86400001 + 30000);
  EXPECT_FALSE(t.locked("a", 86400001 + 30000));

  FailureThrottle small({.max_entries = 3});
  for (int i = 0; i < 5; ++i) small.record_failure("ancien", 1000);
  for (const char* key : {"b", "c", "d", "e", "f"}) small.record_failure(key, 2000);
  EXPECT_EQ(small.size(), 3u);
  EXPECT_FALSE(small.locked("ancien", 2000));  // the stalest made room
}

namespace {

http::Request from(const std::string& peer, json::object body) {
  http::Request r;
  r.method = "POST";
  r.peer = peer;
  r.body = json::serialize(body);
  return r;
}

struct Reply {
  int status;
  std::string erreur;
};

Reply reply_of(const api::ApiOutcome& o) {
  const auto body = json::parse(o.response.body.to_string()).as_object();
  const auto* e = body.if_contains("erreur");
  return {o.response.status, e != nullptr ? std::string(e->as_string()) : std::string()};
}

class Throttled : public ::testing::Test {
 protected:
  void SetUp() override { apply_snapshot(state, published_snapshot()); }
  Reply login(const std::string& peer, const char* identifiant, const char* pin, const char* mdp = "",
              std::int64_t at = kNow) {
    return reply_of(api::login(
        from(peer, {{"identifiant", identifiant}, {"pin_hash_hex", pin}, {"mot_de_passe_hash_hex", mdp}}), state, at));
  }
  Reply join(const std::string& peer, const char* code, std::int64_t at = kNow) {
    return reply_of(api::rejoindre(from(peer, {{"code", code}}), state, at));
  }
  CollabState state;
};

constexpr const char* kWrongPin = "Code PIN incorrect.";

}  // namespace

TEST_F(Throttled, SignInFailuresLockTheAccountFromEveryPeerWithTheWrongPinAnswer) {
  struct Step {
    const char* peer;
    const char* pin;
    const char* mdp;
    std::int64_t at;
    int status;
    const char* erreur;  // empty: signed in
  };
  const Step steps[] = {
      {"10.0.0.1", kPinAutre, kMdpAwa, kNow, 401, kWrongPin},
      {"10.0.0.2", kPinAutre, kMdpAwa, kNow, 401, kWrongPin},
      {"10.0.0.3", kPinAwa, "mauvais", kNow, 401, "Mot de passe incorrect."},
      {"10.0.0.4", kPinAutre, kMdpAwa, kNow, 401, kWrongPin},
      {"10.0.0.5", kPinAutre, kMdpAwa, kNow, 401, kWrongPin},  // fifth failure: locked 30 s
      {"10.0.0.6", kPinAwa, kMdpAwa, kNow + 1000, 401, kWrongPin},   // right PIN, new peer: still refused
      {"10.0.0.6", kPinAwa, "mauvais", kNow + 29999, 401, kWrongPin},  // not "Mot de passe incorrect."
      {"10.0.0.6", kPinAwa, kMdpAwa, kNow + 30000, 200, ""},            // the lock is over
      {"10.0.0.6", kPinAutre, kMdpAwa, kNow + 30001, 401, kWrongPin},  // the success reset the count
      {"10.0.0.6", kPinAwa, kMdpAwa, kNow + 30002, 200, ""},
  };
  for (const auto& s : steps) {
    const auto r = login(s.peer, "awa", s.pin, s.mdp, s.at);
    EXPECT_EQ(r.status, s.status) << s.peer << " " << s.at - kNow;
    EXPECT_EQ(r.erreur, s.erreur) << s.peer << " " << s.at - kNow;
  }
}

TEST_F(Throttled, OnePeerWalkingNamesOrPinsIsLockedOutWhileOthersSignIn) {
  // Unknown identifiers count against the peer only.
  for (const char* name : {"a1", "a2", "a3", "a4", "a5"}) {
    EXPECT_EQ(login("10.0.0.9", name, kPinAutre).erreur, "Identifiant introuvable sur l'appareil maître.");
  }
  const auto locked = login("10.0.0.9", "awa", kPinAwa, kMdpAwa);
  EXPECT_EQ(locked.status, 401);
  EXPECT_EQ(locked.erreur, kWrongPin);
  EXPECT_EQ(login("10.0.0.9", "inconnu", kPinAwa).erreur, kWrongPin);  // no hint while locked
  EXPECT_EQ(login("10.0.0.10", "awa", kPinAwa, kMdpAwa).status, 200);
  // One wrong PIN on each of five accounts also locks the peer, and no account.
  for (const char* name : {"élodie", "lecteur", "sansrole", "gerant", "awa"}) login("10.0.0.11", name, kPinAwa, "x");
  EXPECT_EQ(login("10.0.0.11", "élodie", kPinAutre).erreur, kWrongPin);
  EXPECT_EQ(login("10.0.0.12", "élodie", kPinAutre).status, 200);
  EXPECT_EQ(login("10.0.0.11", "élodie", kPinAutre, "", kNow + 30000).status, 200);
}

TEST_F(Throttled, WalkingInvitationCodesLocksThePeerWithTheUnknownCodeAnswer) {
  const std::string unknown = "Code d'invitation introuvable sur l'appareil maître.";
  for (const char* code : {"000001", "000002", "000003", "000004", "000005"}) {
    const auto r = join("10.0.0.7", code);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.erreur, unknown);
  }
  const auto locked = join("10.0.0.7", "111111");  // a real code, refused like an unknown one
  EXPECT_EQ(locked.status, 404);
  EXPECT_EQ(locked.erreur, unknown);
  EXPECT_EQ(join("10.0.0.8", "111111").status, 200);
  EXPECT_EQ(join("10.0.0.7", "111111", kNow + 30000).status, 200);
}
