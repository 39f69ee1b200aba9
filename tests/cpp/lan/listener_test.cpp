// The port range of the listener and the choice of the address given out to collaborators.
#include <gtest/gtest.h>

#include <map>

#include "http/listener.hpp"

using namespace quorix::lan::http;

namespace {

// Packs four octets into one address with a as the most significant byte; for example, ip(10, 0,
// 0, 12) is 0x0A00000C.
std::uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) { return (a << 24) | (b << 16) | (c << 8) | d; }

}  // namespace

TEST(Listener, PortsTriedBeforeTheFallback) {
  struct Case {
    std::uint16_t requested;
    std::uint16_t first;
    std::size_t count;
  };
  // Up to ten consecutive ports are tried from the requested one, never reaching 65535. For
  // example, 65530 gives 65530 to 65534, five ports, and 65535 gives none.
  const Case cases[] = {
      {0, 47820, 10},      // 0 means the default port
      {47820, 47820, 10},
      {8080, 8080, 10},
      {65525, 65525, 10},  // 65525 … 65534
      {65530, 65530, 5},   // 65530 … 65534
      {65534, 65534, 1},
      {65535, 0, 0},       // nothing in range: straight to the fallback
  };
  for (const auto& c : cases) {
    const auto ports = ports_to_try(c.requested);
    ASSERT_EQ(ports.size(), c.count) << c.requested;
    for (std::size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(ports[i], c.first + i) << c.requested;
  }
}

TEST(Listener, AdvertisedAddressSkipsLoopbackUnspecifiedAndLinkLocal) {
  using Routes = std::map<std::string_view, std::uint32_t>;
  struct Case {
    const char* name;
    Routes routes;  // candidate → local address; absent candidates fail
    const char* expected;
  };
  const Case cases[] = {
      {"no network at all", {}, "127.0.0.1"},
      {"phone hotspot only", {{"192.168.43.1:80", ip(192, 168, 43, 27)}}, "192.168.43.27"},
      {"home router first",
       {{"192.168.1.1:80", ip(192, 168, 1, 34)}, {"8.8.8.8:80", ip(10, 1, 2, 3)}},
       "192.168.1.34"},
      {"loopback, unspecified and link-local are passed over",
       {{"192.168.1.1:80", ip(127, 0, 1, 1)},
        {"192.168.0.1:80", ip(0, 0, 0, 0)},
        {"192.168.137.1:80", ip(169, 254, 10, 20)},
        {"10.0.0.1:80", ip(10, 0, 0, 12)}},
       "10.0.0.12"},
      {"169.253 is not link-local", {{"172.16.0.1:80", ip(169, 253, 1, 1)}}, "169.253.1.1"},
      {"only a default route", {{"8.8.8.8:80", ip(172, 16, 5, 4)}}, "172.16.5.4"},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> asked;
    // The fake probe records every candidate it is asked about and answers with the mapped local
    // address, or with nothing for unlisted ones.
    const auto probe = [&](std::string_view candidate) -> std::optional<std::uint32_t> {
      asked.push_back(candidate);
      const auto it = c.routes.find(candidate);
      if (it == c.routes.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(advertised_address(probe), c.expected) << c.name;
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "192.168.1.1:80") << c.name;  // candidates in their fixed order
  }
}

TEST(Listener, RealProbeGivesAnIpv4Text) {
  // Whatever this machine's network, the answer is dotted IPv4 and never throws.
  const auto address = advertised_address();
  int dots = 0;
  for (const char c : address) dots += c == '.';
  EXPECT_EQ(dots, 3) << address;
}

TEST(Listener, RefusesAnInvalidBindAddress) {
  const auto opened = open_listener(0, "pas-une-adresse");
  // A bad bind address yields the error text in the variant instead of a listener.
  ASSERT_TRUE(std::holds_alternative<std::string>(opened));
  EXPECT_TRUE(std::get<std::string>(opened).starts_with("Impossible d'ouvrir le port Wi-Fi local : "));
}
