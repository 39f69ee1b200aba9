// Published data shared by the LAN tests: accounts of every kind, invitations in every state and
// one table with a record at version 5.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <string>

namespace quorix::lan::testing {

/// A fixed "now" for handler tests: 1800000000000 ms is 2027-01-15T08:00:00.000Z.
inline constexpr std::int64_t kNow = 1800000000000;

/// PIN and password hashes as the client would send them (their form is the client's business).
inline constexpr const char* kPinAwa = "a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1";
// Password hash for the awa account only; every other account keeps the empty password hash from
// account_base.
inline constexpr const char* kMdpAwa = "b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2";
// PIN hash for every account except awa, which overrides it.
inline constexpr const char* kPinAutre = "c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3";

// Invitation expiry times are relative to now_ms, so the fixture fits whatever clock a test starts
// with.
inline boost::json::object published_snapshot(std::int64_t now_ms = kNow) {
  // Ten minutes after now: 1800000600000 for kNow.
  const auto future = now_ms + 10 * 60 * 1000;
  // Sixteen minutes before now: 1799999040000 for kNow.
  const auto past = now_ms - 16 * 60 * 1000;
  boost::json::object account_base{{"actif", true}, {"sel_hex", "00112233445566778899aabbccddeeff"},
                                   {"pin_hash_hex", kPinAutre}, {"mot_de_passe_hash_hex", ""},
                                   {"premier_acces", false}};
  // Copies account_base and sets the three identity fields. Then extra may override any field,
  // including pin_hash_hex, actif or premier_acces.
  auto account = [&](const char* id, const char* identifiant, const char* nom, boost::json::object extra) {
    boost::json::object a = account_base;
    a["id"] = id;
    a["identifiant"] = identifiant;
    a["nom_complet"] = nom;
    for (auto& kv : extra) a[kv.key()] = kv.value();
    return a;
  };
  // The roles gestionnaire, operateur, lecteur and proprietaire, plus one account with no role,
  // one inactive and one on first access.
  boost::json::array comptes{
      account("c-awa", "awa", "Awa Diallo",
              {{"role", "gestionnaire"}, {"pin_hash_hex", kPinAwa}, {"mot_de_passe_hash_hex", kMdpAwa}}),
      account("c-elodie", "élodie", "Élodie Makosso", {{"role", "operateur"}}),
      account("c-lecteur", "lecteur", "Paul Lecteur", {{"role", "lecteur"}}),
      account("c-sansrole", "sansrole", "Sans Rôle", {}),
      account("c-ancien", "ancien", "Ancien Compte", {{"role", "operateur"}, {"actif", false}}),
      account("c-nouveau", "nouveau", "Nouveau Venu", {{"role", "operateur"}, {"premier_acces", true}}),
      account("c-gerant", "gerant", "Grace Gérante", {{"role", "proprietaire"}}),
  };
  // A usable invitation, a cancelled one, a consumed one and an expired one. Also one naming an
  // account missing from comptes, one naming the inactive account, and one with no expiry whose
  // identifiant differs from awa only in case.
  boost::json::array invitations{
      {{"code", "111111"}, {"statut", "active"}, {"expire_le_ms", future}, {"collaborateur_id", "c-nouveau"},
       {"identifiant", "nouveau"}},
      {{"code", "222222"}, {"statut", "annulee"}, {"expire_le_ms", future}, {"collaborateur_id", "c-awa"}},
      {{"code", "333333"}, {"statut", "consommee"}, {"expire_le_ms", future}, {"collaborateur_id", "c-awa"}},
      {{"code", "444444"}, {"statut", "active"}, {"expire_le_ms", past}, {"collaborateur_id", "c-awa"}},
      {{"code", "555555"}, {"statut", "active"}, {"expire_le_ms", future}, {"collaborateur_id", "c-absent"},
       {"identifiant", "absent"}},
      {{"code", "666666"}, {"statut", "active"}, {"expire_le_ms", future}, {"collaborateur_id", "c-ancien"}},
      {{"code", "777777"}, {"statut", "active"}, {"collaborateur_id", "x"}, {"identifiant", "AWA"}},
  };
  // The only record, at version_enregistrement 5, goes in module1; module2 stays empty.
  boost::json::object r1{{"id", "r1"},
                         {"nom", "Campagne A"},
                         {"version_enregistrement", 5},
                         {"cree_le", "2026-01-01T00:00:00.000Z"},
                         {"modifie_le", "2026-01-02T00:00:00.000Z"},
                         {"op_uuid", "op-main"}};
  return {{"app_nom", "QUORIX Réclamia Pro"},
          {"app_version", "1.0.1"},
          {"identifiant_paquet", "com.quorix.reclamia"},
          {"structure", {{"nomOrganisme", "Agence Bantu"}}},
          {"comptes", comptes},
          {"invitations", invitations},
          {"tables", {{"module1", boost::json::array{r1}}, {"module2", boost::json::array{}}}},
          {"tombstones", boost::json::array{}}};
}

// Compact JSON text of the same snapshot, the form LanHarness::start passes to the server.
inline std::string published_snapshot_text(std::int64_t now_ms = kNow) {
  return boost::json::serialize(published_snapshot(now_ms));
}

}  // namespace quorix::lan::testing
