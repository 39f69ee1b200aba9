/*
 * Tests the allow list of external addresses and the function that opens them. The allowed
 * prefixes come from the program's configuration, and the cases check that only an exact byte
 * prefix passes. open_external_url is then run with a recording launcher and a failing one, to
 * show that refused addresses never reach the launcher and that a launcher's error is wrapped in a
 * French message.
 */
#include "core/external_links.hpp"

#include <gtest/gtest.h>

#include "quorix/app_config.hpp"

using namespace quorix::host;

TEST(ExternalLinks, AllowListComparesExactBytes) {
  const std::string wa(quorix::config::kWhatsappPrefix);
  const std::string pub0(quorix::config::kPublisherPrefixes[0]);
  const std::string pub1(quorix::config::kPublisherPrefixes[1]);
  struct Case {
    std::string url;
    bool allowed;
  } const cases[] = {
      {wa + "24206000000?text=Bonjour", true},
      {wa + "?text=Bonjour%20%26%20merci", true},  // no recipient: the user picks the contact
      {pub0 + "offre", true},
      {pub1, true},
      {"http://" + wa.substr(8) + "24206000000", false},  // same address over http
      {"HTTPS://" + wa.substr(8) + "1", false},           // scheme in capitals
      {wa.substr(0, wa.size() - 1), false},               // host without the "/"
      {wa.substr(0, wa.size() - 1) + ".evil.example/", false},
      {"https://example.com/" + wa, false},
      {"", false},
      {"javascript:alert(1)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_allowed_external_url(c.url), c.allowed) << c.url;
}

TEST(ExternalLinks, OpensOnlyAllowedAddressesAndReportsLaunchFailures) {
  std::vector<std::string> launched;
  // A launcher returns nullopt on success or an error text, and is_file must be false for a web
  // address.
  Launcher ok = [&](std::string_view t, bool is_file) -> std::optional<std::string> {
    EXPECT_FALSE(is_file);
    launched.emplace_back(t);
    return std::nullopt;
  };
  Launcher broken = [](std::string_view, bool) -> std::optional<std::string> { return "pas de navigateur"; };
  const std::string allowed = std::string(quorix::config::kWhatsappPrefix) + "1";

  // A refused address gives kRefusedLinkMessage, and the launcher is never called.
  EXPECT_EQ(open_external_url("https://example.com/", ok), std::string(kRefusedLinkMessage));
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(open_external_url(allowed, ok), std::nullopt);
  EXPECT_EQ(launched, std::vector<std::string>{allowed});
  EXPECT_EQ(open_external_url(allowed, broken), "Ouverture externe impossible : pas de navigateur");
}
