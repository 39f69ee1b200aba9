// The LAN API handlers on the collaboration state, without sockets: every refusal of the routes,
// sign-in and sessions, and the mutation rules.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <set>

#include "api/handlers.hpp"
#include "api/text.hpp"
#include "api/tokens.hpp"
#include "support/fixtures.hpp"

using namespace quorix::lan;
using namespace quorix::lan::api;
using quorix::lan::testing::kMdpAwa;
using quorix::lan::testing::kNow;
using quorix::lan::testing::kPinAutre;
using quorix::lan::testing::kPinAwa;
using quorix::lan::testing::published_snapshot;

namespace {

// Builds a POST request. The handlers under test take their input only from the body, bearer
// token, query and peer, which default to empty.
http::Request request(std::string body = {}, std::string token = {}, std::string query = {}) {
  http::Request r;
  r.method = "POST";
  r.body = std::move(body);
  r.bearer_token = std::move(token);
  r.query = std::move(query);
  return r;
}

// Parses the answer's body and requires a JSON object; anything else throws and fails the test.
json::object body_of(const ApiOutcome& o) { return json::parse(o.response.body.to_string()).as_object(); }

// Also asserts that the answer is marked not ok, so every use checks both the flag and the
// message.
std::string erreur(const ApiOutcome& o) {
  const auto b = body_of(o);
  EXPECT_FALSE(b.at("ok").as_bool());
  return std::string(b.at("erreur").as_string());
}

// Each test starts with the published snapshot applied to a fresh `CollabState`. Handlers are
// called directly with explicit times, so no socket or clock is involved.
class Api : public ::testing::Test {
 protected:
  void SetUp() override { apply_snapshot(state, published_snapshot()); }

  // Expects a 200 and returns the new session token. The password hash defaults to empty for
  // accounts that have none.
  std::string sign_in(const char* identifiant, const char* pin, const char* mdp = "") {
    const auto o = login(request(json::serialize(json::object{
                             {"identifiant", identifiant}, {"pin_hash_hex", pin}, {"mot_de_passe_hash_hex", mdp}})),
                         state, kNow);
    EXPECT_EQ(o.response.status, 200) << o.response.body.to_string();
    return std::string(body_of(o).at("token").as_string());
  }

  // Sends one mutation under a token at kNow unless another time is given; the state is changed in
  // place.
  ApiOutcome send(const std::string& token, json::object mutation, std::int64_t now = kNow) {
    return mutate(request(json::serialize(mutation), token), state, now);
  }

  // Returns a pointer into state.comptes so tests can edit an account in place; nullptr when no
  // account has that id.
  json::object* account(const char* id) {
    for (auto& c : state.comptes) {
      if (c.at("id").as_string() == id) return &c.as_object();
    }
    return nullptr;
  }

  CollabState state;
};

}  // namespace

// `normalised_identifier` trims Unicode white space, not only ASCII, and applies full Unicode
// lower-casing. İ becomes i plus a combining dot, a capital sigma becomes the final sigma at the
// end of a word, and ß is left as is.
TEST(ApiText, IdentifiersAreTrimmedAndLowerCasedInFullUnicode) {
  const std::pair<const char*, const char*> cases[] = {
      {"  AWA  ", "awa"},
      {"\t\xC2\xA0Élodie\xE2\x80\x83", "élodie"},  // no-break and em spaces trimmed
      {"ÇA VA", "ça va"},
      {"STRASSE", "strasse"},
      {"ß", "ß"},  // lower-casing, not case folding
      {"ΣΟΦΊΑ", "σοφία"},
      {"İ", "i\xCC\x87"},  // full mapping: i + combining dot above
      {"ΟΔΟΣ", "οδος"},     // final sigma at the end of a word
      {"ΣΑΣ ΣΑΣ", "σας σας"},
      {"ǅ", "ǆ"},          // title-case letter
      {"", ""},
  };
  // Whatever the process locale: under a Turkish one "I" must still give "i", not "ı".
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // Every locale the system offers is tried and those it lacks are skipped; the results must be
  // identical under each.
  for (const char* locale : {"C", "C.UTF-8", "tr_TR.UTF-8", "lt_LT.UTF-8"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    for (const auto& [raw, normal] : cases) EXPECT_EQ(normalised_identifier(raw), normal) << raw << " " << locale;
    EXPECT_EQ(lower_unicode("IDRİS"), "idri\xCC\x87s") << locale;
  }
  // The saved locale is restored so later tests run under the process's original setting.
  std::setlocale(LC_ALL, saved.c_str());
  // An embedded NUL is kept and the length preserved, so the text is handled by size, not as a C
  // string.
  EXPECT_EQ(lower_unicode(std::string("A\0B", 3)), std::string("a\0b", 3));
}

// `secrets_equal` holds only when lengths and every byte match, and two empty strings are equal.
TEST(ApiText, SecretsAndTimes) {
  EXPECT_TRUE(secrets_equal("abc", "abc"));
  EXPECT_FALSE(secrets_equal("abc", "abd"));
  EXPECT_FALSE(secrets_equal("abc", "abcd"));
  EXPECT_FALSE(secrets_equal("", "a"));
  EXPECT_TRUE(secrets_equal("", ""));

  // Milliseconds since the epoch become UTC ISO 8601 text with three fraction digits; the cases
  // include a leap day and the last millisecond of 2099.
  EXPECT_EQ(iso_time_text(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(iso_time_text(1741338302041), "2025-03-07T09:05:02.041Z");
  EXPECT_EQ(iso_time_text(kNow), "2027-01-15T08:00:00.000Z");
  EXPECT_EQ(iso_time_text(951782400000), "2000-02-29T00:00:00.000Z");
  EXPECT_EQ(iso_time_text(4102444799999), "2099-12-31T23:59:59.999Z");

  // The count is of characters, not bytes: two characters of "éàü" keep four bytes, and a count
  // past the end keeps the whole text.
  EXPECT_EQ(first_characters("éàü", 2), "éà");
  EXPECT_EQ(first_characters("ab", 80), "ab");
}

// 200 tokens are drawn; each must be 64 lowercase hex digits.
TEST(ApiText, TokensAre64LowercaseHexAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const auto t = new_session_token();
    ASSERT_EQ(t.size(), 64u);
    EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
    seen.insert(t);
  }
  // No two of the 200 tokens are equal.
  EXPECT_EQ(seen.size(), 200u);
}

// Without any snapshot, info answers built-in defaults at revision 1; after the published
// snapshot, it answers the published names at revision 2.
TEST_F(Api, InfoBeforeAndAfterASnapshot) {
  CollabState fresh;
  EXPECT_EQ(json::serialize(body_of(info(fresh))),
            R"({"mode_principal":true,"app_nom":"QUORIX","app_version":"1.2.0","structure_nom":"Mon Entreprise","revision":1})");
  const auto b = body_of(info(state));
  EXPECT_EQ(b.at("app_nom").as_string(), "QUORIX Réclamia Pro");
  EXPECT_EQ(b.at("structure_nom").as_string(), "Agence Bantu");
  EXPECT_EQ(b.at("revision").as_int64(), 2);
}

// The query is percent- and plus-decoded, then the identifier is trimmed and lower-cased. With the
// key repeated, the first value is used. A similar key name or an empty query finds nothing, and a
// revoked account answers 403.
TEST_F(Api, Salt) {
  struct Case {
    const char* query;
    int status;
    const char* erreur;
  };
  const Case cases[] = {
      {"identifiant=%20%20AWA+", 200, nullptr},
      {"x=1&identifiant=awa&identifiant=zzz", 200, nullptr},
      {"identifiant=%C3%89LODIE", 200, nullptr},
      {"identifiant=inconnu", 404, "Identifiant collaborateur introuvable sur l'appareil maître."},
      {"identifiants=awa", 404, "Identifiant collaborateur introuvable sur l'appareil maître."},
      {"", 404, "Identifiant collaborateur introuvable sur l'appareil maître."},
      {"identifiant=ancien", 403, "Ce compte a été révoqué par le Propriétaire."},
  };
  for (const auto& c : cases) {
    // Unknown names count against the caller's address, and these requests all come from the empty
    // peer. Resetting it before each case keeps the 404 cases from pausing the later ones.
    state.login_failures_by_peer.reset("");  // each case from a fresh address
    const auto o = salt(request({}, {}, c.query), state, kNow);
    EXPECT_EQ(o.response.status, c.status) << c.query;
    if (c.erreur != nullptr) {
      EXPECT_EQ(erreur(o), c.erreur) << c.query;
    }
  }
  // For a known account the answer holds exactly these four members, in this order.
  const auto awa = body_of(salt(request({}, {}, "identifiant=awa"), state, kNow));
  EXPECT_EQ(json::serialize(awa),
            R"({"ok":true,"sel_hex":"00112233445566778899aabbccddeeff","a_mot_de_passe":true,"premier_acces":false})");
  // A name with one extra letter is unknown, so no salt is given.
  EXPECT_FALSE(body_of(salt(request({}, {}, "identifiant=elodie%C3%A9"), state, kNow)).contains("sel_hex"));
  // The percent-decoded name is the account "élodie", which has no password.
  EXPECT_FALSE(body_of(salt(request({}, {}, "identifiant=%C3%A9lodie"), state, kNow)).at("a_mot_de_passe").as_bool());
}

// Five unknown-name lookups from one address pause it. The next call, even for a real name, gets
// 429 and the address reads as locked. Another address is unaffected, and by kNow + 30011 the
// pause is over.
TEST_F(Api, SaltLookupsOfUnknownNamesPauseTheAddressAsFailedSignInsDo) {
  auto from = [](const char* peer, const char* query) {
    auto r = request({}, {}, query);
    r.peer = peer;
    return r;
  };
  // Calls one millisecond apart, so all five fall in the same window.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(salt(from("10.0.0.9", "identifiant=inconnu" ), state, kNow + i).response.status, 404) << i;
  }
  // Paused now, even for a real name, and its sign-ins with it; other addresses go on.
  EXPECT_EQ(salt(from("10.0.0.9", "identifiant=awa"), state, kNow + 10).response.status, 429);
  EXPECT_TRUE(state.login_failures_by_peer.locked("10.0.0.9", kNow + 10));
  EXPECT_EQ(salt(from("10.0.0.8", "identifiant=awa"), state, kNow + 10).response.status, 200);
  // The same address is served again once the pause has run out.
  EXPECT_EQ(salt(from("10.0.0.9", "identifiant=awa"), state, kNow + 30011).response.status, 200);
}

// Each code hits one refusal. The expired code is sent twice, to show the second refusal reads the
// same. No refusal asks for the state to be saved.
TEST_F(Api, JoinRefusals) {
  struct Case {
    const char* code;
    int status;
    const char* erreur;
  };
  const Case cases[] = {
      {"000000", 404, "Code d'invitation introuvable sur l'appareil maître."},
      {"222222", 400, "Cette invitation a été annulée."},
      {"333333", 400, "Cette invitation a déjà été utilisée."},
      {"444444", 400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire."},
      {"444444", 400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire."},
      {"555555", 404, "Compte collaborateur associé introuvable."},
      {"666666", 403, "Ce compte collaborateur a été révoqué."},
  };
  for (const auto& c : cases) {
    const auto o = rejoindre(request(json::serialize(json::object{{"code", c.code}})), state, kNow);
    EXPECT_EQ(o.response.status, c.status) << c.code;
    EXPECT_EQ(erreur(o), c.erreur) << c.code;
    // Refusals leave nothing for the caller to write.
    EXPECT_FALSE(o.save_state);
  }
  // The expired invitation's status is still rewritten in memory and flagged as changed, though
  // `save_state` stayed false.
  EXPECT_EQ(state.invitations[3].at("statut").as_string(), "expiree");
  EXPECT_TRUE(state.invitations_changed);
  // Index 4 is the invitation whose account is revoked; that refusal does not touch its status.
  EXPECT_EQ(state.invitations[4].at("statut").as_string(), "active");  // refused later: untouched
  // Invalid JSON is an empty object: an empty code.
  EXPECT_EQ(rejoindre(request("{pas du json"), state, kNow).response.status, 404);
}

// Joining twice with the same padded code gives the same answer: the code is trimmed, and the
// invitation moves to "reservee" and stays there.
TEST_F(Api, JoinReservesAndSignInConsumes) {
  for (int i = 0; i < 2; ++i) {
    // The code's surrounding spaces are trimmed before the lookup.
    const auto o = rejoindre(request(R"({"code":" 111111 ","device_label":"Tel"})"), state, kNow);
    ASSERT_EQ(o.response.status, 200);
    EXPECT_EQ(json::serialize(body_of(o)),
              R"({"ok":true,"identifiant":"nouveau","nom_complet":"Nouveau Venu","role":"operateur","premier_acces":true,)"
              R"("a_mot_de_passe":false,"sel_hex":"00112233445566778899aabbccddeeff"})");
    EXPECT_EQ(state.invitations[0].at("statut").as_string(), "reservee");
  }
  // An invitation found by identifier (any case) when its account id matches nothing.
  const auto by_name = rejoindre(request(R"({"code":"777777"})"), state, kNow);
  EXPECT_EQ(body_of(by_name).at("identifiant").as_string(), "awa");

  // Signing in with the reserved code and new credentials moves the invitation on to "consommee".
  // A later join then reports it as used.
  const auto o = login(request(json::serialize(json::object{{"identifiant", "nouveau"},
                                                             {"pin_hash_hex", kPinAutre},
                                                             {"code_invite", " 111111 "},
                                                             {"nouveau_sel_hex", "ff"},
                                                             {"nouveau_pin_hash_hex", "pp"},
                                                             {"nouveau_mdp_hash_hex", "mm"}})),
                       state, kNow);
  ASSERT_EQ(o.response.status, 200) << o.response.body.to_string();
  EXPECT_EQ(state.invitations[0].at("statut").as_string(), "consommee");
  EXPECT_EQ(erreur(rejoindre(request(R"({"code":"111111"})"), state, kNow)), "Cette invitation a déjà été utilisée.");
}

// Each body meets one refusal. A PIN of another type or one character short is simply wrong, and
// the identifier is normalised before the password is checked (" AWA ").
TEST_F(Api, SignInRefusalsChangeNothing) {
  struct Case {
    const char* name;
    json::object body;
    int status;
    const char* erreur;
  };
  const Case cases[] = {
      {"unknown", {{"identifiant", "zoe"}, {"pin_hash_hex", kPinAwa}}, 401, "Identifiant introuvable sur l'appareil maître."},
      {"revoked", {{"identifiant", "ancien"}, {"pin_hash_hex", kPinAutre}}, 403,
       "Ce compte collaborateur a été révoqué par le Propriétaire."},
      {"wrong pin", {{"identifiant", "awa"}, {"pin_hash_hex", kPinAutre}, {"mot_de_passe_hash_hex", kMdpAwa}}, 401,
       "Code PIN incorrect."},
      {"empty pin", {{"identifiant", "awa"}, {"pin_hash_hex", ""}}, 401, "Code PIN incorrect."},
      {"pin of another type", {{"identifiant", "awa"}, {"pin_hash_hex", 12}}, 401, "Code PIN incorrect."},
      {"pin one char short", {{"identifiant", "awa"}, {"pin_hash_hex", std::string(kPinAwa).substr(1)}}, 401,
       "Code PIN incorrect."},
      {"password missing", {{"identifiant", "awa"}, {"pin_hash_hex", kPinAwa}}, 401, "Mot de passe incorrect."},
      {"password wrong", {{"identifiant", " AWA "}, {"pin_hash_hex", kPinAwa}, {"mot_de_passe_hash_hex", kPinAwa}}, 401,
       "Mot de passe incorrect."},
      {"first access without new values", {{"identifiant", "nouveau"}, {"pin_hash_hex", kPinAutre},
                                           {"code_invite", "111111"}, {"nouveau_sel_hex", "ff"},
                                           {"nouveau_pin_hash_hex", "pp"}},
       400,
       "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et votre nouveau PIN à 6 "
       "chiffres."},
  };
  // Captured before the loop so the end can show that no refusal wrote into accounts or
  // invitations.
  const auto before = json::serialize(state.comptes) + json::serialize(state.invitations);
  for (const auto& c : cases) {
    // Each refusal on its own: the lockout that repeated failures bring is tested apart.
    state.sign_in_watch = AccountWatch();
    state.login_failures_by_peer = FailureThrottle();
    const auto o = login(request(json::serialize(c.body)), state, kNow);
    EXPECT_EQ(o.response.status, c.status) << c.name;
    EXPECT_EQ(erreur(o), c.erreur) << c.name;
    EXPECT_FALSE(o.save_state) << c.name;
  }
  // Accounts, invitations and sessions are exactly as before, and no change flag was raised.
  EXPECT_EQ(json::serialize(state.comptes) + json::serialize(state.invitations), before);
  EXPECT_TRUE(state.sessions.empty());
  EXPECT_FALSE(state.comptes_changed);
  EXPECT_FALSE(state.invitations_changed);
}

// A successful sign-in answers the account without its salt and hashes, plus the identity and the
// revision. It records a session with the account's id, normalised identifier and role, cut label,
// times and a 24-hour expiry.
TEST_F(Api, SignInOpensASessionAndAnswersTheAccountView) {
  const auto o = login(request(json::serialize(json::object{{"identifiant", "  Awa"},
                                                             {"pin_hash_hex", kPinAwa},
                                                             {"mot_de_passe_hash_hex", kMdpAwa},
                                                             {"device_label", std::string(100, 'x')}})),
                       state, kNow);
  ASSERT_EQ(o.response.status, 200);
  // A new session must be written to disk, so the answer asks for a save.
  EXPECT_TRUE(o.save_state);
  const auto b = body_of(o);
  const auto& compte = b.at("compte").as_object();
  EXPECT_FALSE(compte.contains("sel_hex"));
  EXPECT_FALSE(compte.contains("pin_hash_hex"));
  EXPECT_FALSE(compte.contains("mot_de_passe_hash_hex"));
  EXPECT_EQ(compte.at("nom_complet").as_string(), "Awa Diallo");
  EXPECT_EQ(b.at("structure").at("nomOrganisme").as_string(), "Agence Bantu");
  EXPECT_EQ(b.at("revision").as_int64(), 2);

  ASSERT_EQ(state.sessions.size(), 1u);
  const auto& s = state.sessions[0].as_object();
  EXPECT_EQ(s.at("token"), b.at("token"));
  EXPECT_EQ(s.at("compte_id").as_string(), "c-awa");
  EXPECT_EQ(s.at("identifiant").as_string(), "awa");
  EXPECT_EQ(s.at("role").as_string(), "gestionnaire");
  // The 100-character label is cut to 80.
  EXPECT_EQ(s.at("device_label").as_string(), std::string(80, 'x'));
  EXPECT_EQ(s.at("cree_le_ms").as_int64(), kNow);
  EXPECT_EQ(s.at("derniere_activite_ms").as_int64(), kNow);
  // Expiry is creation plus 86400000 ms, that is 24 hours.
  EXPECT_EQ(s.at("expire_le_ms").as_int64(), kNow + 86400000);
  EXPECT_FALSE(s.at("revoquee").as_bool());

  // Any password hash is accepted for an account without one; labels of another type are replaced.
  sign_in("élodie", kPinAutre, "nimporte");
  login(request(json::serialize(json::object{{"identifiant", "sansrole"}, {"pin_hash_hex", kPinAutre},
                                             {"device_label", 42}})),
        state, kNow);
  // A non-string label is replaced by the default, and an account without a role gets "operateur"
  // in its session.
  EXPECT_EQ(state.sessions[2].at("device_label").as_string(), "Appareil collaborateur");
  EXPECT_EQ(state.sessions[2].at("role").as_string(), "operateur");
  login(request(json::serialize(json::object{{"identifiant", "sansrole"}, {"pin_hash_hex", kPinAutre},
                                             {"device_label", "Téléphone d'Ève 📱" + std::string(70, 'z')}})),
        state, kNow);
  // The label has 17 characters before the z's (the emoji counts as one), so keeping 80 leaves 63
  // z's: the cut counts characters, not bytes.
  EXPECT_EQ(state.sessions[3].at("device_label").as_string(), "Téléphone d'Ève 📱" + std::string(63, 'z'));
}

// First access without an invitation code still stores the new salt and hashes. It clears
// premier_acces both in the account and in the answer, and flags accounts as changed.
TEST_F(Api, FirstAccessStoresTheNewCredentials) {
  const auto o = login(request(json::serialize(json::object{{"identifiant", "nouveau"},
                                                             {"pin_hash_hex", kPinAutre},
                                                             {"nouveau_sel_hex", "5a5a"},
                                                             {"nouveau_pin_hash_hex", "9999"},
                                                             {"nouveau_mdp_hash_hex", "8888"}})),
                       state, kNow);
  ASSERT_EQ(o.response.status, 200);
  const auto* a = account("c-nouveau");
  EXPECT_EQ(a->at("sel_hex").as_string(), "5a5a");
  EXPECT_EQ(a->at("pin_hash_hex").as_string(), "9999");
  EXPECT_EQ(a->at("mot_de_passe_hash_hex").as_string(), "8888");
  EXPECT_FALSE(a->at("premier_acces").as_bool());
  EXPECT_TRUE(state.comptes_changed);
  // The account view in the answer reflects the updated account.
  EXPECT_FALSE(body_of(o).at("compte").at("premier_acces").as_bool());
  // The old PIN no longer opens the account.
  EXPECT_EQ(login(request(R"({"identifiant":"nouveau","pin_hash_hex":")" + std::string(kPinAutre) + R"("})"), state, kNow)
                .response.status,
            401);
}

// Four sessions, then three ways to break them: élodie logs out, gerant's account is set inactive,
// and the account at index 3 (sansrole) is removed from the published list.
TEST_F(Api, SessionCheckRefusals) {
  const auto awa = sign_in("awa", kPinAwa, kMdpAwa);
  const auto elodie = sign_in("élodie", kPinAutre);
  const auto gerant = sign_in("gerant", kPinAutre);
  const auto sansrole = sign_in("sansrole", kPinAutre);
  logout(request({}, elodie), state);
  // An inactive account stays published but counts as revoked at the next check.
  account("c-gerant")->operator[]("actif") = false;
  state.comptes.erase(state.comptes.begin() + 3);  // sansrole no longer published

  struct Case {
    std::string token;
    const char* erreur;
  };
  // Cases run in order against the same state. An inactive account refuses once and revokes the
  // session, so the next call gets the revoked message. A missing account refuses without
  // revoking, so both calls read the same.
  const Case cases[] = {
      {"", "Jeton de session manquant."},
      {"0000", "Session inconnue ou expirée."},
      {awa.substr(0, 63), "Session inconnue ou expirée."},
      {elodie, "Session révoquée par le Propriétaire."},
      {gerant, "Ce compte a été révoqué par le Propriétaire."},
      {gerant, "Session révoquée par le Propriétaire."},  // the check revoked it
      {sansrole, "Compte collaborateur introuvable."},
      {sansrole, "Compte collaborateur introuvable."},  // not revoked by that refusal
  };
  for (const auto& c : cases) {
    const auto o = snapshot(request({}, c.token), state, kNow);
    EXPECT_EQ(o.response.status, 401) << c.erreur;
    EXPECT_EQ(erreur(o), c.erreur);
    // Mutations go through the same session check and are refused too.
    const auto m = mutate(request(R"({"type":"upsert"})", c.token), state, kNow);
    EXPECT_EQ(m.response.status, 401) << c.erreur;
  }
  // The untouched session still works.
  EXPECT_EQ(snapshot(request({}, awa), state, kNow).response.status, 200);
}

// A session used every 4 minutes stays valid up to the 24-hour lifetime. One millisecond past it,
// the session is refused and marked revoked.
TEST_F(Api, SessionsExpireAfterIdlenessOrTwentyFourHours) {
  // Used every 4 minutes: valid until 24 hours after creation.
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  std::int64_t now = kNow;
  // Stops before another 4-minute step would pass the lifetime, so each call here falls inside it.
  while (now + 240000 < kNow + kSessionLifetimeMs) {
    now += 240000;
    ASSERT_EQ(snapshot(request({}, token), state, now).response.status, 200) << now - kNow;
  }
  const auto late = snapshot(request({}, token), state, kNow + kSessionLifetimeMs + 1);
  EXPECT_EQ(erreur(late), "Session expirée (durée maximale de 24 heures atteinte).");
  // The expiry refusal also revokes the session.
  EXPECT_TRUE(state.sessions[0].at("revoquee").as_bool());

  // Idle exactly 300000 ms is accepted; 300001 ms is refused and revokes.
  const auto t2 = sign_in("awa", kPinAwa, kMdpAwa);
  EXPECT_EQ(snapshot(request({}, t2), state, kNow + 300000).response.status, 200);
  // Last activity was kNow + 300000, so kNow + 600001 is 300001 ms idle: refused and revoked.
  const auto idle = snapshot(request({}, t2), state, kNow + 600001);
  EXPECT_EQ(erreur(idle), "Session expirée après 5 minutes d'inactivité.");
  // The following call sees the revocation instead of the idle message.
  EXPECT_EQ(erreur(snapshot(request({}, t2), state, kNow + 600002)), "Session révoquée par le Propriétaire.");
}

// The snapshot answer carries the revision, tables, tombstones and the account view without
// hashes, as UTF-8 JSON. It also moves the session's last activity to the request time.
TEST_F(Api, SnapshotAnswerCarriesTheWholeData) {
  const auto token = sign_in("élodie", kPinAutre);
  state.tombstones.push_back(json::object{{"table", "module2"}, {"id", "x"}});
  const auto o = snapshot(request({}, token), state, kNow + 1000);
  ASSERT_EQ(o.response.status, 200);
  EXPECT_EQ(o.response.content_type, "application/json; charset=utf-8");
  const auto b = body_of(o);
  EXPECT_TRUE(b.at("ok").as_bool());
  EXPECT_EQ(b.at("revision").as_int64(), 2);
  EXPECT_EQ(b.at("tables"), json::value(state.tables()));
  EXPECT_EQ(b.at("tombstones"), json::value(state.tombstones));
  EXPECT_EQ(b.at("compte").at("identifiant").as_string(), "élodie");
  EXPECT_FALSE(b.at("compte").as_object().contains("pin_hash_hex"));
  // The session's activity time follows the snapshot request, not the sign-in.
  EXPECT_EQ(state.sessions[0].at("derniere_activite_ms").as_int64(), kNow + 1000);

  // The check yields the account's current role and identifier, not those of the session.
  account("c-elodie")->operator[]("role") = "lecteur";
  EXPECT_EQ(body_of(snapshot(request({}, token), state, kNow)).at("compte").at("role").as_string(), "lecteur");
}

// Signature and stamp images are removed from the identity sent to operators, readers and accounts
// without a role; proprietors and managers get them. The sign-in answer and snapshots are filtered
// alike.
TEST_F(Api, SignatureAndStampImagesGoOnlyToTheRolesThatSignDocuments) {
  apply_snapshot(state, json::parse(R"({"structure":{"nomOrganisme":"Agence Bantu","logoDataUrl":"data:image/png;base64,TE9HTw==",
    "apposerSignature":true,"signatureDataUrl":"data:image/png;base64,U0lHTg==","apposerCachet":true,
    "cachetDataUrl":"data:image/png;base64,Q0FDSEVU","signataireNom":"Grace"}})"));
  // Captured to show afterwards that the filtering leaves the state's own identity unchanged.
  const auto everything = json::serialize(state.structure);
  // What the sign-in answer and every snapshot carry of the identity, by role.
  struct Case {
    const char* identifiant;
    const char* pin;
    const char* mdp;
    bool images;
  };
  const Case cases[] = {
      {"gerant", kPinAutre, "", true},      // proprietaire
      {"awa", kPinAwa, kMdpAwa, true},      // gestionnaire
      {"élodie", kPinAutre, "", false},     // operateur
      {"lecteur", kPinAutre, "", false},    // lecteur
      {"sansrole", kPinAutre, "", false},   // no role: read as lecteur
  };
  for (const auto& c : cases) {
    const auto signed_in = login(request(json::serialize(json::object{
                                     {"identifiant", c.identifiant}, {"pin_hash_hex", c.pin}, {"mot_de_passe_hash_hex", c.mdp}})),
                                 state, kNow);
    ASSERT_EQ(signed_in.response.status, 200) << c.identifiant;
    const auto token = std::string(body_of(signed_in).at("token").as_string());
    const auto read = body_of(snapshot(request({}, token), state, kNow));
    // The sign-in answer and a snapshot read are held to the same expectations.
    for (const auto& structure : {body_of(signed_in).at("structure").as_object(), read.at("structure").as_object()}) {
      EXPECT_EQ(structure.contains("signatureDataUrl"), c.images) << c.identifiant;
      EXPECT_EQ(structure.contains("cachetDataUrl"), c.images) << c.identifiant;
      // Everything else comes to every role: the logo heads every document.
      EXPECT_EQ(structure.at("logoDataUrl").as_string(), "data:image/png;base64,TE9HTw==") << c.identifiant;
      EXPECT_EQ(structure.at("signataireNom").as_string(), "Grace") << c.identifiant;
      // Seven members are published; two fewer remain once the images are removed.
      EXPECT_EQ(structure.size(), c.images ? 7u : 5u) << c.identifiant;
    }
  }
  EXPECT_EQ(json::serialize(state.structure), everything);  // the published identity is untouched

  // The account's current role decides: a manager turned reader loses the images at the next read.
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  // The role is read from the account at each check, not from the session.
  account("c-awa")->operator[]("role") = "lecteur";
  EXPECT_FALSE(body_of(snapshot(request({}, token), state, kNow)).at("structure").as_object().contains("signatureDataUrl"));
}

// The ETag follows what the answer carries, not the revision. A republished equal snapshot moves
// the revision to 3, yet a conditional request still gets 304 with an empty body and the same tag.
TEST_F(Api, SnapshotAnswersNotModifiedWhileOnlyTheRevisionMoves) {
  const auto token = sign_in("élodie", kPinAutre);
  auto conditional = [&](const std::string& etag) {
    auto r = request({}, token);
    r.if_none_match = etag;
    return snapshot(r, state, kNow);
  };
  const auto first = snapshot(request({}, token), state, kNow);
  // The tag from a plain snapshot is the one later requests send back.
  const auto etag = first.response.etag;
  ASSERT_FALSE(etag.empty());

  // The same content, republished (the revision grows, the tables are replaced by equal ones).
  apply_snapshot(state, published_snapshot());
  const auto same = conditional(etag);
  EXPECT_EQ(same.response.status, 304);
  EXPECT_EQ(same.response.body.size(), 0u);
  EXPECT_EQ(same.response.etag, etag);
  // Without the header, or with another value, the whole answer comes, with the new revision.
  EXPECT_EQ(body_of(snapshot(request({}, token), state, kNow)).at("revision").as_int64(), 3);
  EXPECT_EQ(conditional("\"autre\"").response.status, 200);

  // Any change of what the answer carries gives a new tag: tables, tombstones, the account's view.
  const std::function<void()> changes[] = {
      [&] { apply_snapshot(state, json::parse(R"({"tables":{"module1":[{"id":"neuf"}]}})")); },
      [&] { state.tombstones.push_back(json::object{{"table", "module2"}, {"id", "x"}}); },
      [&] { account("c-elodie")->operator[]("role") = "lecteur"; },
  };
  // Each change is checked against the tag of the step before, so each one must alter the tag by
  // itself.
  auto current = etag;
  // The conditional request sends the old tag; a 200 with a new tag proves the content differs.
  for (const auto& change : changes) {
    change();
    const auto o = conditional(current);
    ASSERT_EQ(o.response.status, 200);
    EXPECT_NE(o.response.etag, current);
    current = o.response.etag;
  }

  // The session is checked first: a revoked session gets its refusal, not a 304.
  state.sessions[0].as_object()["revoquee"] = true;
  EXPECT_EQ(conditional(current).response.status, 401);
}

// Checks run from the role to the shape of the mutation. Readers, including accounts without a
// role, cannot write; operators cannot delete. Then come a missing or non-string table or op_uuid,
// an unknown type, a non-object record, a non-string record id, and a delete without an id.
TEST_F(Api, MutationRefusalsByRoleAndShape) {
  const auto awa = sign_in("awa", kPinAwa, kMdpAwa);
  const auto elodie = sign_in("élodie", kPinAutre);
  const auto lecteur = sign_in("lecteur", kPinAutre);
  const auto sansrole = sign_in("sansrole", kPinAutre);
  struct Case {
    const char* name;
    const std::string* token;
    json::object body;
    int status;
    const char* erreur;
  };
  // A record with an id, so only the role or the other fields can cause a refusal.
  const json::object rec{{"id", "n1"}};
  const Case cases[] = {
      {"reader", &lecteur, {{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "a"}, {"record", rec}}, 403,
       "Rôle Lecteur : accès strictement en lecture seule."},
      {"no role is a reader", &sansrole, {{"type", "delete"}, {"table", "module1"}, {"op_uuid", "a"}, {"id", "r1"}}, 403,
       "Rôle Lecteur : accès strictement en lecture seule."},
      {"operator deletes", &elodie, {{"type", "delete"}, {"table", "module1"}, {"op_uuid", "a"}, {"id", "r1"}}, 403,
       "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."},
      {"no table", &awa, {{"type", "upsert"}, {"op_uuid", "a"}, {"record", rec}}, 400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {"op id of another type", &awa, {{"type", "upsert"}, {"table", "module1"}, {"op_uuid", 5}, {"record", rec}}, 400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {"unknown type", &awa, {{"type", "patch"}, {"table", "module1"}, {"op_uuid", "a"}}, 400, "Type de mutation inconnu."},
      {"record missing", &awa, {{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "a"}, {"record", "x"}}, 400,
       "Enregistrement manquant."},
      {"record without id", &elodie,
       {{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "a"}, {"record", {{"id", 3}}}}, 400,
       "Identifiant d'enregistrement manquant."},
      {"delete without id", &awa, {{"type", "delete"}, {"table", "module1"}, {"op_uuid", "a"}}, 400,
       "Identifiant à supprimer manquant."},
  };
  // Captured to show that no refusal changes the tables.
  const auto tables_before = json::serialize(state.tables());
  for (const auto& c : cases) {
    const auto o = send(*c.token, c.body);
    EXPECT_EQ(o.response.status, c.status) << c.name;
    EXPECT_EQ(erreur(o), c.erreur) << c.name;
    EXPECT_FALSE(o.save_state) << c.name;
  }
  // Tables, queue, applied ids and revision are all as they were.
  EXPECT_EQ(json::serialize(state.tables()), tables_before);
  EXPECT_TRUE(state.mutation_queue.empty());
  EXPECT_TRUE(state.applied_op_uuids.empty());
  EXPECT_EQ(state.revision, 2u);
}

TEST_F(Api, VersionCases) {
  // r1 is at version 5, written by operation "op-main", created 2026-01-01. A phone's own edit or
  // the main device's can also be "version 5": a version is named by its operation.
  struct Case {
    const char* name;
    const char* type;
    json::object extra;   // base_version, base_op_uuid, force, the record's id
    int status;
    std::int64_t stored;  // r1's version afterwards (0: r1 deleted)
    const char* queued;   // the queued entry's base keys, as JSON members ("-": nothing queued)
  };
  // With a base operation, the base is current when it names the stored operation, whatever its
  // number. With a number only, it is stale below 5. The new version is one above the larger of
  // the stored and base numbers (7 gives 8; 3 forced gives 6). Force skips the check, and the
  // queue copies the base keys of the right type.
  const Case cases[] = {
      {"edit from the version here", "upsert", {{"base_version", 5}, {"base_op_uuid", "op-main"}}, 200, 6,
       R"("base_version":5,"base_op_uuid":"op-main")"},
      {"edit from another version of the same number", "upsert", {{"base_version", 5}, {"base_op_uuid", "op-du-telephone"}},
       409, 5, "-"},
      {"edit from the version here numbered otherwise", "upsert", {{"base_version", 2}, {"base_op_uuid", "op-main"}}, 200, 6,
       R"("base_version":2,"base_op_uuid":"op-main")"},
      {"edit forced over another version", "upsert",
       {{"base_version", 5}, {"base_op_uuid", "op-du-telephone"}, {"force", true}}, 200, 6,
       R"("base_version":5,"base_op_uuid":"op-du-telephone")"},
      // A number alone stays a number: the main device then decides without an operation.
      {"number-only base, stale", "upsert", {{"base_version", 3}}, 409, 5, "-"},
      {"number-only base, stale, forced", "upsert", {{"base_version", 3}, {"force", true}}, 200, 6, R"("base_version":3)"},
      {"number-only base, the same", "upsert", {{"base_version", 5}}, 200, 6, R"("base_version":5)"},
      {"number-only base, ahead", "upsert", {{"base_version", 7}}, 200, 8, R"("base_version":7)"},
      {"base of another type counts as none", "upsert", {{"base_version", "3"}, {"base_op_uuid", 7}, {"force", true}}, 200,
       6, ""},
      // A creation sent again once its operation id was forgotten here: never over later edits.
      {"creation sent again over a later edit", "upsert", {}, 409, 5, "-"},
      {"creation sent again over itself", "upsert", {{"op_uuid", "op-main"}}, 200, 5, "-"},
      {"delete from the version here", "delete", {{"base_version", 5}, {"base_op_uuid", "op-main"}}, 200, 0,
       R"("base_version":5,"base_op_uuid":"op-main")"},
      {"delete over another version of the same number", "delete",
       {{"base_version", 5}, {"base_op_uuid", "op-du-telephone"}}, 409, 5, "-"},
      {"delete from an older number", "delete", {{"base_version", 4}}, 409, 5, "-"},
      {"delete forced over another version", "delete", {{"base_version", 4}, {"force", true}}, 200, 0,
       R"("base_version":4)"},
      {"delete without a base", "delete", {}, 200, 0, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Resetting and re-running SetUp brings r1 back to version 5 for each case.
    state = CollabState{};  // fresh published data: r1 at version 5
    SetUp();
    const auto token = sign_in("awa", kPinAwa, kMdpAwa);
    // Each case gets a new op_uuid so none is a replay. An extra "op_uuid" then overwrites it, as
    // in the case that replays the record's own operation.
    json::object m{{"type", c.type}, {"table", "module1"}, {"op_uuid", "op-" + std::to_string(++n)}};
    if (std::string_view(c.type) == "upsert") m["record"] = json::object{{"id", "r1"}, {"nom", "Campagne B"}};
    else m["id"] = "r1";
    // The extra members override the defaults set above.
    for (const auto& kv : c.extra) m[kv.key()] = kv.value();
    const auto o = send(token, m);
    ASSERT_EQ(o.response.status, c.status) << c.name;
    const auto b = body_of(o);
    const auto& rows = state.tables().at("module1").as_array();
    if (c.stored == 0) {
      EXPECT_TRUE(rows.empty()) << c.name;
    } else {
      ASSERT_EQ(rows.size(), 1u) << c.name;
      EXPECT_EQ(rows[0].at("version_enregistrement").to_number<std::int64_t>(), c.stored) << c.name;
    }
    // A conflict answers the stored record under "current" and leaves it unchanged, with nothing
    // to save.
    if (c.status == 409) {
      EXPECT_TRUE(b.at("conflit").as_bool());
      EXPECT_EQ(b.at("erreur").as_string(), "Conflit de version : cette fiche a été modifiée ailleurs.");
      EXPECT_EQ(b.at("current"), rows[0]) << c.name;
      EXPECT_EQ(rows[0].at("nom").as_string(), "Campagne A") << c.name;
      EXPECT_FALSE(o.save_state) << c.name;
    } else if (c.stored > 0 && std::string_view(c.queued) != "-") {
      EXPECT_EQ(b.at("record"), rows[0]) << c.name;
      EXPECT_EQ(rows[0].at("cree_le").as_string(), "2026-01-01T00:00:00.000Z") << c.name;  // creation date kept
    }
    // Refused or idempotent cases queue nothing, so the queue check is skipped.
    if (std::string_view(c.queued) == "-") {
      EXPECT_TRUE(state.mutation_queue.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(state.mutation_queue.size(), 1u) << c.name;
    const auto& entry = state.mutation_queue[0].as_object();
    json::object base;
    for (const char* key : {"base_version", "base_op_uuid"}) {
      if (entry.contains(key)) base[key] = entry.at(key);
    }
    // The outer braces are stripped so the base keys compare as bare member text.
    const auto text = json::serialize(base);
    EXPECT_EQ(text.substr(1, text.size() - 2), c.queued) << c.name;
  }
}

// A stored copy without an op_uuid is named by the empty operation. A base op of "x" conflicts,
// while an empty base op matches and is queued as sent.
TEST_F(Api, ACopyWithoutOperationIdIsNamedByTheEmptyOperation) {
  apply_snapshot(state, json::parse(R"({"tables":{"module1":[{"id":"r1","version_enregistrement":2}]}})"));
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  json::object m{{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "u1"}, {"base_version", 2}, {"base_op_uuid", "x"},
                 {"record", {{"id", "r1"}}}};
  // Same number, but "x" does not name the stored copy.
  EXPECT_EQ(send(token, m).response.status, 409);
  m["base_op_uuid"] = "";
  ASSERT_EQ(send(token, m).response.status, 200);
  EXPECT_EQ(state.mutation_queue[0].at("base_op_uuid"), "");
}

// Whatever the client sends, the stored record gets server times (kNow + 42 ms), the mutation's
// op_uuid, version 1 as a new record and est_formation false. The answer's revision moves to 3.
TEST_F(Api, ServerOwnsTheRecordMetadata) {
  const auto token = sign_in("élodie", kPinAutre);
  const auto o = send(token, {{"type", "upsert"},
                              {"table", "module9"},
                              {"op_uuid", "op-new"},
                              {"base_version", 4},
                              {"record",
                               {{"id", "n1"},
                                {"nom", "Nouveau"},
                                {"cree_le", "1999-01-01T00:00:00.000Z"},
                                {"modifie_le", "1999-01-01T00:00:00.000Z"},
                                {"op_uuid", "autre"},
                                {"version_enregistrement", 77},
                                {"est_formation", true},
                                {"est_exemple", false}}}},
                      kNow + 42);
  ASSERT_EQ(o.response.status, 200);
  const auto b = body_of(o);
  EXPECT_EQ(json::serialize(b.at("record")),
            R"({"id":"n1","nom":"Nouveau","cree_le":"2027-01-15T08:00:00.042Z","modifie_le":"2027-01-15T08:00:00.042Z",)"
            R"("op_uuid":"op-new","version_enregistrement":1,"est_formation":false,"est_exemple":false})");
  // One accepted mutation moves the revision from 2 to 3.
  EXPECT_EQ(b.at("revision").as_int64(), 3);
  EXPECT_EQ(state.tables().at("module9").as_array()[0], b.at("record"));
  ASSERT_EQ(state.mutation_queue.size(), 1u);
  // A new record here: the version the collaborator claims to have edited goes with it, no base operation.
  EXPECT_EQ(json::serialize(state.mutation_queue[0]),
            R"({"op_uuid":"op-new","type":"upsert","table":"module9","record":)" + json::serialize(b.at("record")) +
                R"(,"utilisateur":"élodie","base_version":4})");
}

// est_exemple is stored true only when the stored record was a sample and the change sends true. A
// real or new record cannot become a sample. A sample saved with false, without the flag, or with
// a non-boolean flag becomes real.
TEST_F(Api, ASampleBecomesRealFromAPhoneNeverTheOtherWay) {
  struct Case {
    const char* name;
    const char* id;
    json::value sent;  // null: key absent
    bool stored;
  };
  const Case cases[] = {
      {"real record sent as a sample", "r1", true, false},
      {"sample saved as a real record", "s1", false, false},
      {"sample saved without the flag", "s1", nullptr, false},
      {"sample the change keeps as one", "s1", true, true},
      {"new record sent as a sample", "n1", true, false},
      {"flag of another type", "s1", "oui", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    state = CollabState{};
    SetUp();
    // r1 is a real record; s1 a sample the main device published.
    apply_snapshot(state, json::parse(R"({"tables":{"module1":[
      {"id":"r1","op_uuid":"op-r1","version_enregistrement":2,"est_exemple":false},
      {"id":"s1","op_uuid":"op-s1","version_enregistrement":1,"est_exemple":true}]}})"));
    const auto token = sign_in("élodie", kPinAutre);  // an operator
    json::object record{{"id", c.id}, {"nom", "modifié"}};
    // A null in the case means the key is left out of the record.
    if (!c.sent.is_null()) record["est_exemple"] = c.sent;
    json::object m{{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "op-" + std::to_string(++n)}, {"record", record}};
    // The base op names the stored record's own operation, so the change is current, not a
    // conflict.
    if (std::string_view(c.id) != "n1") m["base_op_uuid"] = "op-" + std::string(c.id);
    const auto o = send(token, m);
    ASSERT_EQ(o.response.status, 200) << c.name;
    EXPECT_EQ(body_of(o).at("record").at("est_exemple"), json::value(c.stored)) << c.name;
    EXPECT_EQ(state.mutation_queue.back().at("record").at("est_exemple"), json::value(c.stored)) << c.name;
  }
}

// With the queue at kQueuedChangesKept, both upsert and delete answer 503 and nothing is applied.
// Acknowledging one entry frees a slot, and the delete then succeeds.
TEST_F(Api, AFullQueueAsksToTryAgainAndChangesNothing) {
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  // Fills the queue directly, without going through mutate.
  for (std::size_t i = 0; i < kQueuedChangesKept; ++i) {
    enqueue(state, json::object{{"op_uuid", "q" + std::to_string(i)}, {"type", "delete"}, {"table", "t"}, {"id", "x"}});
  }
  const auto tables_before = json::serialize(state.tables());
  const auto revision = state.revision;
  for (const auto& body : {json::object{{"type", "upsert"},
                                        {"table", "module1"},
                                        {"op_uuid", "u"},
                                        {"base_op_uuid", "op-main"},
                                        {"record", {{"id", "r1"}}}},
                           json::object{{"type", "delete"}, {"table", "module1"}, {"op_uuid", "d"}, {"id", "r1"}}}) {
    const auto o = send(token, body);
    EXPECT_EQ(o.response.status, 503);
    EXPECT_EQ(erreur(o),
              "L'appareil maître n'a pas encore repris les modifications précédentes : celle-ci reste en attente sur "
              "votre appareil et sera renvoyée.");
    EXPECT_FALSE(o.save_state);
  }
  EXPECT_EQ(json::serialize(state.tables()), tables_before);
  EXPECT_EQ(state.revision, revision);
  // The refused op id is not recorded, so a resend is not taken for a replay.
  EXPECT_FALSE(state.has_applied("u"));
  // Once the main device takes the queue, the same change goes through.
  acknowledge(state, {"q0"});
  // One free slot is enough for the same change to go through.
  EXPECT_EQ(send(token, {{"type", "delete"}, {"table", "module1"}, {"op_uuid", "d"}, {"id", "r1"}}).response.status, 200);
}

// Replaying an op_uuid answers idempotent with the current revision without applying it again.
TEST_F(Api, SameOperationIsAppliedOnce) {
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  const json::object m{{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "op-1"}, {"record", {{"id", "n1"}}}};
  ASSERT_EQ(send(token, m).response.status, 200);
  const auto again = send(token, m);
  EXPECT_EQ(again.response.status, 200);
  // The revision stays 3: the replay does not count as a change.
  EXPECT_EQ(json::serialize(body_of(again)), R"({"ok":true,"idempotent":true,"revision":3})");
  // Its state file is written again before this answer: the first write may have failed.
  EXPECT_TRUE(again.save_state);
  // The replay also asks for the saved state to be written before answering.
  EXPECT_TRUE(again.needs_saved_state);
  EXPECT_EQ(state.mutation_queue.size(), 1u);
  // r1 from the published snapshot plus n1: the replay added no row.
  EXPECT_EQ(state.tables().at("module1").as_array().size(), 2u);
  // Even as a delete, or with an unknown type: the id was applied.
  EXPECT_TRUE(body_of(send(token, {{"type", "delete"}, {"table", "module1"}, {"op_uuid", "op-1"}, {"id", "n1"}}))
                  .at("idempotent")
                  .as_bool());
  EXPECT_TRUE(body_of(send(token, {{"type", "zzz"}, {"table", "t"}, {"op_uuid", "op-1"}})).at("idempotent").as_bool());
}

// The applied-id list keeps the 1000 most recent. After 1001 upserts, op-0 has dropped from the
// front, leaving op-1 through op-1000.
TEST_F(Api, AppliedIdsKeepTheLastThousand) {
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  for (int i = 0; i < 1001; ++i) {
    const auto o = send(token, {{"type", "upsert"},
                                {"table", "module2"},
                                {"op_uuid", "op-" + std::to_string(i)},
                                {"record", {{"id", "r" + std::to_string(i)}}}});
    ASSERT_EQ(o.response.status, 200) << i;
  }
  // Oldest first: op-0 was removed when op-1000 was added.
  ASSERT_EQ(state.applied_op_uuids.size(), 1000u);
  EXPECT_EQ(state.applied_op_uuids.front(), "op-1");
  EXPECT_EQ(state.applied_op_uuids.back(), "op-1000");
  // The id that fell out is still known by the record it wrote: sent again, it changes nothing.
  const auto queued = state.mutation_queue.size();
  const auto replay = send(token, {{"type", "upsert"}, {"table", "module2"}, {"op_uuid", "op-0"}, {"record", {{"id", "r0"}}}});
  EXPECT_EQ(replay.response.status, 200);
  EXPECT_TRUE(body_of(replay).at("idempotent").as_bool());
  EXPECT_EQ(state.mutation_queue.size(), queued);
  // Deletes keep the list at its size too: a run of deletes cannot grow it.
  for (int i = 0; i < 50; ++i) {
    send(token, {{"type", "delete"}, {"table", "module2"}, {"op_uuid", "d-" + std::to_string(i)}, {"id", "r1"}});
    ASSERT_EQ(state.applied_op_uuids.size(), 1000u) << i;
  }
  // The newest delete id is at the back; older ids dropped from the front to keep the size.
  EXPECT_EQ(state.applied_op_uuids.back(), "d-49");
}

// Table, op_uuid and id are refused past 256 characters, each with the message for that field
// being missing. A base above 2^53 is refused. At 2^53 the upsert is accepted, and a second one
// leaves r1 at 2^53 instead of going beyond.
TEST_F(Api, OversizedKeysAndVersionsBeyondTwoToThe53AreRefused) {
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  const std::string longest(256, 'k'), too_long(257, 'k');
  // Below 2^53 a double holds every integer exactly, so this is the bound for versions.
  const std::uint64_t limit = std::uint64_t{1} << 53;
  auto upsert = [](const std::string& table, const std::string& op, const std::string& id, json::value base = nullptr) {
    json::object m{{"type", "upsert"}, {"table", table}, {"op_uuid", op}, {"record", {{"id", id}}}};
    if (!base.is_null()) m["base_version"] = base;
    return m;
  };
  const std::string incomplete = "Paramètres de mutation incomplets (table/op_uuid).";
  struct Case {
    const char* name;
    json::object mutation;
    int status;
    const char* erreur;  // empty: accepted
  };
  const Case cases[] = {
      {"table too long", upsert(too_long, "o1", "a"), 400, incomplete.c_str()},
      {"op_uuid too long", upsert("module2", too_long, "a"), 400, incomplete.c_str()},
      {"id too long", upsert("module2", "o2", too_long), 400, "Identifiant d'enregistrement manquant."},
      {"delete id too long",
       {{"type", "delete"}, {"table", "module2"}, {"op_uuid", "o3"}, {"id", too_long}},
       400,
       "Identifiant à supprimer manquant."},
      {"base beyond 2^53", upsert("module1", "o4", "r1", limit + 1), 400, "Version de base invalide."},
      {"largest keys", upsert(longest, longest, longest), 200, ""},
      {"base at 2^53", upsert("module1", "o5", "r1", limit), 200, ""},
      {"again at 2^53: no further", upsert("module1", "o6", "r1", limit), 200, ""},
  };
  for (const auto& c : cases) {
    // Refused mutations must not add their op id to the applied list.
    const auto before = state.applied_op_uuids.size();
    const auto o = send(token, c.mutation);
    EXPECT_EQ(o.response.status, c.status) << c.name;
    if (c.status == 400) {
      EXPECT_EQ(erreur(o), c.erreur) << c.name;
      EXPECT_EQ(state.applied_op_uuids.size(), before) << c.name;
    }
  }
  // After both upserts at the bound, the stored version is still exactly 2^53.
  const auto& r1 = state.tables().at("module1").as_array()[0].as_object();
  EXPECT_EQ(r1.at("version_enregistrement").to_number<std::uint64_t>(), limit);
}

// A delete removes the row, replaces any older tombstone for that id with one stamped with the
// request time and the user, and queues the delete. A later upsert of the id clears the tombstone.
TEST_F(Api, DeleteLeavesATombstoneThatAnUpsertRemoves) {
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  // An older tombstone for the same record, which the delete must replace, not duplicate.
  state.tombstones.push_back(json::object{{"table", "module1"}, {"id", "r1"}, {"deleted_at", "vieux"}});
  const auto o = send(token, {{"type", "delete"}, {"table", "module1"}, {"op_uuid", "d1"}, {"id", "r1"}}, kNow + 5);
  ASSERT_EQ(o.response.status, 200);
  EXPECT_EQ(json::serialize(body_of(o)), R"({"ok":true,"revision":3})");
  EXPECT_TRUE(state.tables().at("module1").as_array().empty());
  // The time is kNow + 5 ms and deleted_by is the signed-in identifier.
  EXPECT_EQ(json::serialize(state.tombstones),
            R"([{"table":"module1","id":"r1","deleted_at":"2027-01-15T08:00:00.005Z","deleted_by":"awa"}])");
  EXPECT_EQ(json::serialize(state.mutation_queue.back()),
            R"({"op_uuid":"d1","type":"delete","table":"module1","id":"r1","utilisateur":"awa"})");

  // The tombstone is in the next snapshot answer…
  const auto snap = body_of(snapshot(request({}, token), state, kNow + 6));
  EXPECT_EQ(snap.at("tombstones").as_array().size(), 1u);
  EXPECT_TRUE(snap.at("tables").at("module1").as_array().empty());
  // …and an upsert of the same id removes it again.
  send(token, {{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "u1"}, {"record", {{"id", "r1"}}}});
  EXPECT_TRUE(state.tombstones.empty());

  // Deleting in a table that does not exist does not create it.
  send(token, {{"type", "delete"}, {"table", "absente"}, {"op_uuid", "d2"}, {"id", "z"}});
  // Deleting in an absent table still answers, but adds no table.
  EXPECT_FALSE(state.tables().contains("absente"));
}

// A table that is not an array refuses the upsert, and the op id is not recorded as applied.
TEST_F(Api, UpsertIntoATableThatIsNotAnArrayIsRefused) {
  apply_snapshot(state, json::parse(R"({"tables":{"module1":{"pas":"un tableau"}}})"));
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  const auto o = send(token, {{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "u"}, {"record", {{"id", "a"}}}});
  EXPECT_EQ(o.response.status, 400);
  EXPECT_EQ(erreur(o), "Table de données invalide.");
  EXPECT_TRUE(state.applied_op_uuids.empty());
}

// Logout answers ok for an empty or unknown token without asking to save. For a known token it
// revokes only that session and asks to save once; a second logout finds nothing to change.
TEST_F(Api, LogoutRevokesEveryMatchingSessionWithoutCheckingIt) {
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  const auto other = sign_in("awa", kPinAwa, kMdpAwa);
  // Neither token matches a session, so nothing is revoked.
  for (const char* t : {"", "inconnu"}) {
    const auto o = logout(request({}, t), state);
    EXPECT_EQ(json::serialize(body_of(o)), R"({"ok":true})");
    EXPECT_FALSE(o.save_state) << t;  // nothing changed: nothing to write
  }
  EXPECT_FALSE(state.sessions[0].at("revoquee").as_bool());
  EXPECT_TRUE(logout(request({}, token), state).save_state);
  EXPECT_FALSE(logout(request({}, token), state).save_state);  // already revoked
  EXPECT_TRUE(state.sessions[0].at("revoquee").as_bool());
  // The other session of the same account stays open.
  EXPECT_FALSE(state.sessions[1].at("revoquee").as_bool());
  EXPECT_EQ(erreur(snapshot(request({}, token), state, kNow)), "Session révoquée par le Propriétaire.");
  EXPECT_EQ(snapshot(request({}, other), state, kNow).response.status, 200);
}

// The tables in the snapshot answer match state.tables() after each upsert, delete and new
// snapshot.
TEST_F(Api, TheCachedTablesTextFollowsEveryChange) {
  const auto token = sign_in("awa", kPinAwa, kMdpAwa);
  auto tables_in_answer = [&] { return body_of(snapshot(request({}, token), state, kNow)).at("tables"); };
  // Compared with the tables' current value, not a stored copy.
  EXPECT_EQ(tables_in_answer(), json::value(state.tables()));
  send(token, {{"type", "upsert"}, {"table", "module1"}, {"op_uuid", "u1"}, {"record", {{"id", "z"}}}});
  EXPECT_EQ(tables_in_answer(), json::value(state.tables()));
  send(token, {{"type", "delete"}, {"table", "module1"}, {"op_uuid", "d1"}, {"id", "z"}});
  EXPECT_EQ(tables_in_answer(), json::value(state.tables()));
  // A new snapshot: the queued changes (not pulled yet) are replayed on it, leaving module1 empty.
  apply_snapshot(state, json::parse(R"({"tables":{"m":[{"id":"1"}]}})"));
  EXPECT_EQ(json::serialize(tables_in_answer()), R"({"m":[{"id":"1"}],"module1":[]})");
}

// Ended sessions are kept for a day after they end and dropped at a later sign-in. The number kept
// is capped at kSessionsKept, with the least recently used making room.
TEST_F(Api, EndedSessionsArePrunedADayLaterAndTheirNumberIsBounded) {
  const auto revoked = sign_in("awa", kPinAwa, kMdpAwa);
  logout(request({}, revoked), state);
  const auto live = sign_in("élodie", kPinAutre);
  // A day later the revoked session still explains itself; the next sign-in keeps it.
  constexpr std::int64_t kDay = 86400000;
  // A day after logout, the revoked session still gets its own message instead of being unknown.
  EXPECT_EQ(erreur(snapshot(request({}, revoked), state, kNow + kDay)), "Session révoquée par le Propriétaire.");
  login(request(R"({"identifiant":"lecteur","pin_hash_hex":")" + std::string(kPinAutre) + R"("})"), state, kNow + kDay);
  // The revoked session, élodie's and the new lecteur session.
  EXPECT_EQ(state.sessions.size(), 3u);
  // Past a day of silence after it ended, it goes; so does the expired one of élodie.
  login(request(R"({"identifiant":"lecteur","pin_hash_hex":")" + std::string(kPinAutre) + R"("})"), state,
        kNow + 2 * kDay + 1);
  // At kNow + 2 days + 1 ms the revoked session ended over a day ago, and élodie's session expired
  // at kNow + 1 day, also over a day past. Only the lecteur sessions remain.
  std::set<std::string> left;
  for (const auto& s : state.sessions) left.insert(std::string(s.at("identifiant").as_string()));
  EXPECT_EQ(left, (std::set<std::string>{"lecteur"}));
  (void)live;

  // Many sign-ins never keep more than the bound: the least recently used make room.
  for (int i = 0; i < 600; ++i) {
    login(request(R"({"identifiant":"lecteur","pin_hash_hex":")" + std::string(kPinAutre) + R"("})"), state,
          kNow + 3 * kDay + i);
  }
  // 600 further sign-ins still leave exactly the bound.
  EXPECT_EQ(state.sessions.size(), kSessionsKept);
  // The last sign-in, at kNow + 3 days + 599 ms, is kept at the back.
  EXPECT_EQ(state.sessions.back().at("cree_le_ms").as_int64(), kNow + 3 * kDay + 599);
}
