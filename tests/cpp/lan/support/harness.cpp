/*
 * Provides shared plumbing for the LAN server tests: a throwaway data folder, a search for free
 * loopback ports, a holder that keeps a port busy, and LanHarness. LanHarness builds a WifiRuntime
 * on a settable clock and registers its commands. Tests start the server with the
 * demarrer_serveur_wifi command on a fresh port and then talk HTTP to it; sign_in posts a login
 * and extracts the token. Destroying the harness stops the runtime and expects its connection
 * threads to end within ten seconds.
 */
#include "support/harness.hpp"

#include <gtest/gtest.h>

#include <random>

#include "commands/lan_commands.hpp"
#include "support/http_client.hpp"
#include "system/files.hpp"
#include "system/net.hpp"

namespace quorix::lan::testing {

TempFolder::TempFolder() {
  // tmpfs when there is one: the state file is flushed to disk on every save.
  const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::random_device rd;
  // The process id plus a random number keep folders of parallel test processes apart.
  path_ = base / ("quorix-lan-test-" + std::to_string(quorix::system::process_id()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

namespace {

int bind_loopback(std::uint16_t port) {
  // A connection of an earlier test lingering on the port must not keep it from being held.
  return system::listen_tcp({0x7F000001, port}, {8, 0});
}

}  // namespace

std::uint16_t free_port_block(unsigned count) {
  std::random_device rd;
  // Below the usual ephemeral range (32768 and up), where outgoing connections take their ports.
  std::uniform_int_distribution<unsigned> pick(20000, 32000);
  // Up to 200 random bases are tried. A block counts only if every port from base to base+count-1
  // can be held at once: count 3 at base 25000 needs 25000, 25001 and 25002.
  for (int attempt = 0; attempt < 200; ++attempt) {
    const auto base = pick(rd);
    std::vector<int> fds;
    for (unsigned i = 0; i < count; ++i) {
      const int fd = bind_loopback(static_cast<std::uint16_t>(base + i));
      if (fd < 0) break;
      fds.push_back(fd);
    }
    const bool all = fds.size() == count;
    // The sockets are released before returning, so the ports are only likely to stay free, not
    // reserved.
    for (const int fd : fds) system::close_socket(fd);
    if (all) return static_cast<std::uint16_t>(base);
  }
  // Marks the test failed without aborting it; the caller gets port 0.
  ADD_FAILURE() << "no block of " << count << " free ports";
  return 0;
}

// If binding fails, fd_ is negative and the destructor closes nothing.
PortBlocker::PortBlocker(std::uint16_t port) : fd_(bind_loopback(port)) {}
PortBlocker::~PortBlocker() {
  if (fd_ >= 0) system::close_socket(fd_);
}

LanHarness::LanHarness(std::int64_t now_ms, const std::filesystem::path& data_folder,
                       std::function<void(LanOptions&)> tweak)
    : clock(now_ms) {
  LanOptions options;
  options.bind_address = "127.0.0.1";
  // Time comes from clock, starting at now_ms.
  options.now_ms = clock.function();
  options.data_folder = [data_folder] { return std::optional<std::filesystem::path>(data_folder); };
  options.dist_folder = std::nullopt;
  // tweak runs after the defaults are set, so a test can override any of them.
  if (tweak) tweak(options);
  runtime = std::make_unique<WifiRuntime>(std::move(options));
  register_lan_commands(commands, *runtime);
}

LanHarness::~LanHarness() {
  runtime->stop();
  // Connection threads of this test end before the next test starts.
  EXPECT_TRUE(runtime->wait_for_connections(std::chrono::seconds(10)));
}

host::CommandResult LanHarness::invoke(const std::string& command, boost::json::value args) {
  return commands.invoke(command, args);
}

boost::json::object LanHarness::call(const std::string& command, boost::json::value args) {
  const auto r = commands.invoke(command, args);
  EXPECT_TRUE(r.ok) << command << ": " << r.error;
  // A failed command or a non-string value yields an empty object, after EXPECT_TRUE has recorded
  // the failure.
  if (!r.ok || !r.value.is_string()) return {};
  std::error_code ec;
  auto parsed = boost::json::parse(r.value.get_string(), ec);
  EXPECT_FALSE(ec) << "result of " << command << " is not JSON text";
  // Valid JSON that is not an object also yields an empty object.
  return parsed.is_object() ? parsed.get_object() : boost::json::object{};
}

std::uint16_t LanHarness::start(const std::string& snapshot_json) {
  const auto port = free_port_block(1);
  const auto status = call("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", snapshot_json}});
  EXPECT_TRUE(status.at("actif").as_bool());
  // The port returned is the one the status reports, not the one requested. at() throws if actif
  // or port is missing, for example after call returned an empty object.
  return static_cast<std::uint16_t>(status.at("port").to_number<int>());
}

std::string sign_in(std::uint16_t port, const char* identifiant, const char* pin, const char* mdp) {
  const auto body = boost::json::serialize(
      boost::json::object{{"identifiant", identifiant}, {"pin_hash_hex", pin}, {"mot_de_passe_hash_hex", mdp}});
  const auto reply = http_call(port, "POST", "/api/wifi/login", body).json();
  const auto* token = reply.if_contains("token");
  // An empty string when the reply has no string token, so a refused login can be checked by
  // emptiness.
  return token != nullptr && token->is_string() ? std::string(token->get_string()) : std::string();
}

}  // namespace quorix::lan::testing
