// A LAN runtime for integration tests: loopback only, an injected clock, a private data folder,
// and the six commands reached through a host command table as the window's bridge reaches them.
#pragma once

#include <boost/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/command_table.hpp"
#include "server/wifi_runtime.hpp"

namespace quorix::lan::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct FakeClock {
  std::shared_ptr<std::atomic<std::int64_t>> now = std::make_shared<std::atomic<std::int64_t>>(0);
  explicit FakeClock(std::int64_t start) { now->store(start); }
  std::function<std::int64_t()> function() const {
    return [n = now] { return n->load(); };
  }
  void advance(std::int64_t ms) const { now->fetch_add(ms); }
};

/// `count` consecutive ports free on 127.0.0.1 right now; returns the first.
std::uint16_t free_port_block(unsigned count);

/// Holds a listening socket on 127.0.0.1:port until destroyed.
class PortBlocker {
 public:
  explicit PortBlocker(std::uint16_t port);
  ~PortBlocker();
  bool holding() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

class LanHarness {
 public:
  /// `data_folder` shared between harnesses simulates a restart of the program.
  explicit LanHarness(std::int64_t now_ms, const std::filesystem::path& data_folder,
                      std::function<void(LanOptions&)> tweak = {});
  ~LanHarness();

  host::CommandResult invoke(const std::string& command, boost::json::value args = nullptr);
  /// The command's JSON text result, parsed; fails the test when the command fails.
  boost::json::object call(const std::string& command, boost::json::value args = nullptr);
  /// Starts on a free loopback port with the snapshot; returns the bound port.
  std::uint16_t start(const std::string& snapshot_json);

  FakeClock clock;
  std::unique_ptr<WifiRuntime> runtime;
  host::CommandTable commands;
};

/// Signs in through the API and returns the token (empty on failure).
std::string sign_in(std::uint16_t port, const char* identifiant, const char* pin, const char* mdp = "");

}  // namespace quorix::lan::testing
