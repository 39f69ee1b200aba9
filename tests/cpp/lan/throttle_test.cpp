// Failed sign-ins and joins: the pause schedules by address and by account, the honest answer a
// paused peer gets, and the owner of an account getting in while others fail on it.
#include <gtest/gtest.h>

#include <span>

#include "api/handlers.hpp"
#include "state/account_watch.hpp"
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
    EXPECT_EQ(t.locked_for_ms("k", now + 1), lock - 1);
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

  // Failing addresses past the bound make room among themselves: a paused address stays paused.
  FailureThrottle small({.max_entries = 3});
  for (int i = 0; i < 5; ++i) small.record_failure("ancien", 1000);
  for (const char* key : {"b", "c", "d", "e", "f"}) small.record_failure(key, 2000 + key[0]);
  EXPECT_EQ(small.size(), 3u);
  EXPECT_TRUE(small.locked("ancien", 3000));
  EXPECT_EQ(small.locked_for_ms("f", 3000), 0);
  // Every address paused: the table grows up to a hard bound, then the stalest goes all the same.
  FailureThrottle paused({.max_entries = 2});
  for (int k = 0; k < 40; ++k) {
    for (int i = 0; i < 5; ++i) paused.record_failure("p" + std::to_string(k), 1000 + k);
  }
  EXPECT_EQ(paused.size(), 32u);
  EXPECT_FALSE(paused.locked("p0", 2000));
  EXPECT_TRUE(paused.locked("p39", 2000));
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

struct Step {
  const char* what;
  const char* peer;
  const char* pin;
  const char* mdp;
  std::int64_t after_ms;  // from kNow
  int status;
  std::string erreur;  // empty: signed in
};

class Throttled : public ::testing::Test {
 protected:
  void SetUp() override { apply_snapshot(state, published_snapshot()); }
  Reply login(const std::string& peer, const char* identifiant, const char* pin, const char* mdp = "",
              std::int64_t at = kNow) {
    return reply_of(api::login(
        from(peer, {{"identifiant", identifiant}, {"pin_hash_hex", pin}, {"mot_de_passe_hash_hex", mdp}}), state, at));
  }
  /// Each step a sign-in to Awa's account, checked against its expected answer.
  void play_on_awa(std::span<const Step> steps) {
    for (const auto& s : steps) {
      const auto r = login(s.peer, "awa", s.pin, s.mdp, kNow + s.after_ms);
      EXPECT_EQ(r.status, s.status) << s.what;
      EXPECT_EQ(r.erreur, s.erreur) << s.what;
    }
  }
  Reply join(const std::string& peer, const char* code, std::int64_t at = kNow) {
    return reply_of(api::rejoindre(from(peer, {{"code", code}}), state, at));
  }
  CollabState state;
};

constexpr const char* kWrongPin = "Code PIN incorrect.";
constexpr const char* kWrongPassword = "Mot de passe incorrect.";
const std::string kPaused30 = "Trop de tentatives : réessayez dans 30 s.";

}  // namespace

TEST(AccountWatch, OneAddressNeverPausesTheAccountManyDoAndTrustedAddressesGoOn) {
  AccountWatch w;
  std::int64_t now = 0;
  // Twenty failures from one address: its own count holds it back, the account never pauses.
  for (int i = 0; i < 20; ++i) w.record_failure("awa", "10.0.0.66", now + i);
  EXPECT_EQ(w.paused_for_ms("awa", "10.0.0.77", now + 20), 0);

  // Two more addresses: the count is past ten and three addresses failed, so the next failure
  // pauses for a time that doubles with each one after it, up to fifteen minutes.
  AccountWatch many;
  many.record_success("awa", "10.0.0.5", now);  // Awa's phone, where she signed in before
  const char* addresses[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3"};
  for (int i = 0; i < 9; ++i) many.record_failure("awa", addresses[i % 3], now);
  EXPECT_EQ(many.paused_for_ms("awa", "10.0.0.9", now), 0);
  const std::int64_t expected[] = {30000, 60000, 120000, 240000, 480000, 900000, 900000};
  for (const auto pause : expected) {
    many.record_failure("awa", "10.0.0.1", now);
    EXPECT_EQ(many.paused_for_ms("awa", "10.0.0.9", now), pause);       // a new address waits
    EXPECT_EQ(many.paused_for_ms("awa", "10.0.0.1", now + 1), pause - 1);
    EXPECT_EQ(many.paused_for_ms("awa", "10.0.0.5", now), 0);           // her phone goes on
    EXPECT_EQ(many.paused_for_ms("élodie", "10.0.0.9", now), 0);        // other accounts too
    now += pause;
    EXPECT_EQ(many.paused_for_ms("awa", "10.0.0.9", now), 0);
  }

  // A trust older than thirty days is gone; a day without failure forgets the attack.
  AccountWatch stale;
  stale.record_success("awa", "10.0.0.5", 0);
  for (int i = 0; i < 10; ++i) stale.record_failure("awa", addresses[i % 3], 2592000001);
  EXPECT_GT(stale.paused_for_ms("awa", "10.0.0.5", 2592000001), 0);
  stale.record_failure("awa", "10.0.0.1", 2592000001 + 86400000 + 900001);
  EXPECT_EQ(stale.paused_for_ms("awa", "10.0.0.9", 2592000001 + 86400000 + 900001), 0);
}

TEST(AccountWatch, ReportsEachAccountTriedWithItsAddressesLatestFirst) {
  AccountWatch w({.addresses_kept = 2});
  w.record_failure("awa", "10.0.0.1", 1000);
  w.record_failure("élodie", "10.0.0.4", 2000);
  w.record_failure("awa", "10.0.0.2", 3000);
  w.record_failure("awa", "10.0.0.3", 4000);
  w.record_failure("awa", "10.0.0.2", 5000);
  w.record_success("paul", "10.0.0.8", 5000);  // a success alone is no attempt to report
  EXPECT_EQ(json::serialize(w.report(6000)),
            R"([{"identifiant":"awa","echecs":4,"adresses":["10.0.0.2","10.0.0.3"],"nombre_adresses":3,)"
            R"("dernier_echec_ms":5000,"suspendu_jusqu_ms":0},)"
            R"({"identifiant":"élodie","echecs":1,"adresses":["10.0.0.4"],"nombre_adresses":1,)"
            R"("dernier_echec_ms":2000,"suspendu_jusqu_ms":0}])");
  EXPECT_EQ(json::serialize(w.report(5000 + 86400001)), R"([])");
}


TEST_F(Throttled, AnAddressFailingAloneIsPausedAndToldSoWhileTheOwnerSignsInFromHerPhone) {
  const Step steps[] = {
      {"attacker 1", "10.0.0.66", kPinAutre, kMdpAwa, 0, 401, kWrongPin},
      {"attacker 2", "10.0.0.66", kPinAwa, "mauvais", 0, 401, kWrongPassword},
      {"attacker 3", "10.0.0.66", kPinAutre, kMdpAwa, 0, 401, kWrongPin},
      {"attacker 4", "10.0.0.66", kPinAutre, kMdpAwa, 0, 401, kWrongPin},
      {"attacker 5: paused", "10.0.0.66", kPinAutre, kMdpAwa, 0, 401, kWrongPin},
      {"paused, even with the right PIN", "10.0.0.66", kPinAwa, kMdpAwa, 1000, 429,
       "Trop de tentatives : réessayez dans 29 s."},
      {"paused until the last second", "10.0.0.66", kPinAutre, "", 29001, 429, "Trop de tentatives : réessayez dans 1 s."},
      {"Awa from her phone", "10.0.0.5", kPinAwa, kMdpAwa, 2000, 200, ""},
      {"Awa mistypes: told the truth", "10.0.0.5", kPinAutre, kMdpAwa, 3000, 401, kWrongPin},
      {"pause over, one more failure", "10.0.0.66", kPinAutre, kMdpAwa, 30000, 401, kWrongPin},
      {"paused twice as long", "10.0.0.66", kPinAwa, kMdpAwa, 30000, 429, "Trop de tentatives : réessayez dans 60 s."},
      {"Awa again", "10.0.0.5", kPinAwa, kMdpAwa, 30001, 200, ""},
  };
  play_on_awa(steps);
}

TEST_F(Throttled, AnAccountTriedFromManyAddressesPausesForNewAddressesOnly) {
  login("10.0.0.5", "awa", kPinAwa, kMdpAwa);  // Awa's phone is known from an earlier sign-in
  for (int i = 0; i < 10; ++i) {
    const std::string peer = "10.0.1." + std::to_string(i % 4);
    ASSERT_EQ(login(peer, "awa", kPinAutre, kMdpAwa).erreur, kWrongPin) << i;
  }
  const Step steps[] = {
      {"a new address, right PIN: paused, and told so", "10.0.0.8", kPinAwa, kMdpAwa, 0, 429, kPaused30},
      {"another new address", "10.0.1.9", kPinAutre, kMdpAwa, 10000, 429,
       "Trop de tentatives : réessayez dans 20 s."},
      {"Awa's phone gets in", "10.0.0.5", kPinAwa, kMdpAwa, 10000, 200, ""},
      {"a new address once the pause ended", "10.0.0.8", kPinAwa, kMdpAwa, 30000, 200, ""},
  };
  play_on_awa(steps);
  // Other accounts are not paused by it.
  EXPECT_EQ(login("10.0.0.8", "élodie", kPinAutre).status, 200);

  // The owner sees who was tried, how often and from where, through the next pull.
  const auto pulled = take_pull_document(state, kNow + 30000);
  const auto& tried = pulled.at("tentatives").as_array();
  ASSERT_EQ(tried.size(), 1u);
  EXPECT_EQ(tried[0].at("identifiant").as_string(), "awa");
  EXPECT_EQ(tried[0].at("echecs").to_number<int>(), 10);
  EXPECT_EQ(tried[0].at("nombre_adresses").to_number<int>(), 4);
  EXPECT_EQ(tried[0].at("suspendu_jusqu_ms").to_number<int>(), 0);
}

TEST_F(Throttled, OneAddressWalkingNamesIsPausedWhileOthersSignIn) {
  // Unknown identifiers count against the address only; so do wrong PINs over several accounts.
  for (const char* name : {"a1", "a2", "a3", "a4", "a5"}) {
    EXPECT_EQ(login("10.0.0.9", name, kPinAutre).erreur, "Identifiant introuvable sur l'appareil maître.");
  }
  EXPECT_EQ(login("10.0.0.9", "inconnu", kPinAwa).erreur, kPaused30);  // no hint while paused
  EXPECT_EQ(login("10.0.0.10", "awa", kPinAwa, kMdpAwa).status, 200);
  for (const char* name : {"élodie", "lecteur", "sansrole", "gerant", "awa"}) login("10.0.0.11", name, kPinAwa, "x");
  EXPECT_EQ(login("10.0.0.11", "élodie", kPinAutre).status, 429);
  EXPECT_EQ(login("10.0.0.12", "élodie", kPinAutre).status, 200);
  EXPECT_EQ(login("10.0.0.11", "élodie", kPinAutre, "", kNow + 30000).status, 200);
}

TEST_F(Throttled, WalkingInvitationCodesPausesTheAddressAndSaysForHowLong) {
  const std::string unknown = "Code d'invitation introuvable sur l'appareil maître.";
  for (const char* code : {"000001", "000002", "000003", "000004", "000005"}) {
    const auto r = join("10.0.0.7", code);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.erreur, unknown);
  }
  const auto paused = join("10.0.0.7", "111111", kNow + 5000);
  EXPECT_EQ(paused.status, 429);
  EXPECT_EQ(paused.erreur, "Trop de tentatives : réessayez dans 25 s.");
  EXPECT_EQ(join("10.0.0.8", "111111").status, 200);
  EXPECT_EQ(join("10.0.0.7", "111111", kNow + 30000).status, 200);
}
