// The bridge's request decoding (one function for the window and quorix-lan-dev) and the view's
// navigation rule.
#include <gtest/gtest.h>

#include "core/bridge_call.hpp"
#include "core/navigation.hpp"

using namespace quorix::host;

// decode_bridge_call returns either a BridgeCall or a BridgeError. Missing args become JSON null,
// and args that are not an object still decode. A missing, empty or non-text command gives
// NoCommand. Text that is not a whole JSON object, including cut JSON, an empty string and null,
// gives NotAnObject.
TEST(BridgeCall, DecodesCommandAndArgumentsOrSaysWhatIsWrong) {
  struct Case {
    const char* text;
    const char* command;  // null: an error
    const char* args;     // serialised
    BridgeError error;
  };
  const Case cases[] = {
      {R"({"commande":"etat_serveur_wifi","args":{"a":1}})", "etat_serveur_wifi", R"({"a":1})", {}},
      {R"({"commande":"etat_serveur_wifi"})", "etat_serveur_wifi", "null", {}},
      {R"({"commande":"x","args":[1,2]})", "x", "[1,2]", {}},  // the command table refuses it later
      {R"({"args":{}})", nullptr, "", BridgeError::NoCommand},
      {R"({"commande":""})", nullptr, "", BridgeError::NoCommand},
      {R"({"commande":12})", nullptr, "", BridgeError::NoCommand},
      {R"(["commande","x"])", nullptr, "", BridgeError::NotAnObject},
      {R"({"commande":"x")", nullptr, "", BridgeError::NotAnObject},
      {"", nullptr, "", BridgeError::NotAnObject},
      {"null", nullptr, "", BridgeError::NotAnObject},
  };
  for (const auto& c : cases) {
    const auto decoded = decode_bridge_call(c.text);
    // A null command marks an error case, where only the error is compared and the args column
    // goes unused.
    if (c.command != nullptr) {
      const auto* call = std::get_if<BridgeCall>(&decoded);
      ASSERT_NE(call, nullptr) << c.text;
      EXPECT_EQ(call->command, c.command) << c.text;
      EXPECT_EQ(boost::json::serialize(call->args), c.args) << c.text;
    } else {
      const auto* error = std::get_if<BridgeError>(&decoded);
      ASSERT_NE(error, nullptr) << c.text;
      EXPECT_EQ(*error, c.error) << c.text;
    }
  }
}

// Only the exact own origin, blobs of that origin and exactly "about:srcdoc" stay inside the view.
// A scheme in capitals, a longer host such as app.evil or appx, and about:blank are sent out.
TEST(Navigation, OnlyOurOriginItsBlobsAndThePrintFrameStayInTheView) {
  const char* own = "quorix://app";
  const std::pair<const char*, bool> cases[] = {
      {"quorix://app/", true},
      {"quorix://app/index.html#/accueil", true},
      {"blob:quorix://app/1234-5678", true},
      {"about:srcdoc", true},
      {"about:blank", false},
      {"about:blank#x", false},
      {"about:srcdocx", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"DATA:text/html,x", false},
      {"quorix://app.evil/", false},
      {"quorix://appx/", false},
      {"blob:https://evil.example/1", false},
      {"https://wa.me/243000", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& [uri, internal] : cases) EXPECT_EQ(is_internal_navigation(uri, own), internal) << uri;
}
