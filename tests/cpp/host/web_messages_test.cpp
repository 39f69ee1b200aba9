// The host bridge over web messages (the Windows webview): calls read from what the page posts,
// answers the page's promises can settle with, and the origin checks on what the page sends and asks.
#include "core/web_messages.hpp"

#include <gtest/gtest.h>

using namespace quorix::host;
namespace json = boost::json;

// `decode_web_message` sorts each posted text into three kinds: a call carrying its numeric id,
// the close signal, or an unanswerable message. Only a non-negative integer id can be answered. A
// string, fractional or negative id, a non-object JSON value or unparsable text therefore falls
// into the last group.
TEST(WebMessages, ReadsCallsTheCloseSignalAndNothingElse) {
  const auto call = decode_web_message(R"({"id":7,"commande":"etat_serveur_wifi","args":{"port":47820}})");
  ASSERT_TRUE(std::holds_alternative<WebBridgeCall>(call));
  const auto& c = std::get<WebBridgeCall>(call);
  EXPECT_EQ(c.id, 7u);
  ASSERT_TRUE(std::holds_alternative<BridgeCall>(c.call));
  EXPECT_EQ(std::get<BridgeCall>(c.call).command, "etat_serveur_wifi");
  EXPECT_EQ(std::get<BridgeCall>(c.call).args, json::parse(R"({"port":47820})"));

  // An id but no command: answered with a refusal under that id.
  const auto nameless = decode_web_message(R"({"id":8,"args":{}})");
  ASSERT_TRUE(std::holds_alternative<WebBridgeCall>(nameless));
  // With an id but no command, the result is still a `WebBridgeCall`, holding
  // `BridgeError::NoCommand` instead of a `BridgeCall`, so the page's promise can be refused under
  // id 8.
  EXPECT_EQ(std::get<BridgeError>(std::get<WebBridgeCall>(nameless).call), BridgeError::NoCommand);

  // The close signal must be exactly the boolean true; the string "oui" below is unanswerable.
  EXPECT_TRUE(std::holds_alternative<CloseReady>(decode_web_message(R"({"quorixFermeture":true})")));
  const char* unanswerable[] = {
      R"({"commande":"etat_serveur_wifi"})",  // no id
      R"({"id":-1,"commande":"x"})",          // no id a promise could carry
      R"({"id":"7","commande":"x"})",
      R"({"id":1.5,"commande":"x"})",
      R"({"quorixFermeture":"oui"})",
      R"([1,2])",
      "pas du json",
  };
  for (const auto* text : unanswerable) {
    EXPECT_TRUE(std::holds_alternative<Unanswerable>(decode_web_message(text))) << text;
  }
}

// Replies are compared as parsed JSON, so member order does not matter. A success carries
// "resultat" (null when empty) and a failure carries its French text under "erreur".
TEST(WebMessages, AnswersCarryTheIdAndTheResultOrTheFrenchError) {
  EXPECT_EQ(json::parse(encode_web_reply(3, CommandResult::success(json::string("C:\\Users\\Zoé")))),
            json::parse(R"({"id":3,"ok":true,"resultat":"C:\\Users\\Zoé"})"));
  EXPECT_EQ(json::parse(encode_web_reply(4, CommandResult::success())), json::parse(R"({"id":4,"ok":true,"resultat":null})"));
  EXPECT_EQ(json::parse(encode_web_reply(5, CommandResult::failure("Caractère base64 invalide"))),
            json::parse(R"({"id":5,"ok":false,"erreur":"Caractère base64 invalide"})"));
  // A refusal uses the same reply shape with a fixed French message for the error kind.
  EXPECT_EQ(json::parse(encode_web_refusal(6, BridgeError::NoCommand)),
            json::parse(R"({"id":6,"ok":false,"erreur":"Appel invalide : nom de commande absent"})"));
}

// `asset_path_in_origin` returns the path, without query or fragment, only when the URI's scheme
// and host match the origin exactly. A longer host, extra characters, plain http, the origin
// appearing later in the URI, or an empty URI give nothing. An empty path becomes "/".
TEST(WebMessages, OriginChecksAndAssetPaths) {
  constexpr std::string_view origin = "https://app.localhost";
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"https://app.localhost/", "/"},
      {"https://app.localhost", "/"},
      {"https://app.localhost/index.html", "/index.html"},
      {"https://app.localhost/assets/app-1a2b.js?v=2#haut", "/assets/app-1a2b.js"},
      {"https://app.localhost?x=1", "/"},
      {"https://app.localhost.evil.example/", std::nullopt},
      {"https://app.localhostx/", std::nullopt},
      {"http://app.localhost/", std::nullopt},
      {"https://evil.example/https://app.localhost/", std::nullopt},
      {"", std::nullopt},
  };
  // `is_in_origin` must agree with `asset_path_in_origin` case by case.
  for (const auto& [uri, path] : cases) {
    EXPECT_EQ(asset_path_in_origin(uri, origin), path) << uri;
    EXPECT_EQ(is_in_origin(uri, origin), path.has_value()) << uri;
  }
}
