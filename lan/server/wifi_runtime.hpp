// The LAN runtime: the running flag, the collaboration state behind its single lock, and the LAN
// server that meets the host commands through them. One lives for the whole process.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "core/asset_table.hpp"
#include "http/accept_loop.hpp"
#include "http/host_check.hpp"
#include "http/limits.hpp"
#include "http/listener.hpp"
#include "http/request.hpp"
#include "http/response.hpp"
#include "state/collab_state.hpp"
#include "state/published_changes.hpp"
#include "state/state_file.hpp"
#include "system/net.hpp"

namespace quorix::lan {

/// "../dist" beside the working directory in development builds, none otherwise.
std::optional<std::filesystem::path> default_dist_folder();
std::int64_t system_now_ms();

struct LanOptions {
  /// Every IPv4 interface in the program; tests and the development tool listen on loopback only.
  std::string bind_address{http::kAnyAddress};
  std::chrono::milliseconds io_timeout = http::kIoTimeout;
  /// The whole head, then the whole body, must arrive within these.
  std::chrono::milliseconds head_deadline = http::kHeadDeadline;
  std::chrono::milliseconds body_deadline = http::kBodyDeadline;
  /// Threads accepting (and answering at once what needs no worker).
  std::size_t accept_threads = http::kAcceptThreads;
  std::size_t max_connections = http::kMaxConnections;
  std::size_t max_connections_per_peer = http::kMaxConnectionsPerPeer;
  /// Request bodies being read and parsed at once, across every connection, and how long a new
  /// body waits for room before it is refused.
  std::size_t body_budget_bytes = http::kBodyBudgetBytes;
  std::chrono::milliseconds body_budget_wait = http::kBodyBudgetWait;
  /// Host names answered besides IPv4 literals, "localhost" and the machine's own name (the
  /// development tool adds the name browser tests reach it under).
  std::vector<std::string> allowed_host_names;
  std::function<std::string()> machine_name = http::system_host_name;
  /// Starts the accept thread and the connection threads; tests make it fail.
  http::ThreadStarter start_thread = http::start_thread;
  std::function<std::int64_t()> now_ms = system_now_ms;
  /// Where the state file's "QUORIX" folder goes; nullopt: no state file.
  std::function<std::optional<std::filesystem::path>()> data_folder = default_data_folder;
  const host::AssetTable* assets = nullptr;
  std::optional<std::filesystem::path> dist_folder = default_dist_folder();
  http::RouteProbe route_probe = http::probe_route;
};

/// What a publish of the main device's records answers.
struct Published {
  std::uint64_t revision = 0;
  /// Names the tables now published, for the next publish of changes.
  std::string publication;
};

class WifiRuntime {
 public:
  explicit WifiRuntime(LanOptions options = {});
  ~WifiRuntime();
  WifiRuntime(const WifiRuntime&) = delete;
  WifiRuntime& operator=(const WifiRuntime&) = delete;

  /// The status document, or a listener error text. Invalid snapshot JSON is ignored here.
  std::variant<json::object, std::string> start(std::uint16_t port, std::string_view snapshot_json);
  void stop();
  json::object status();
  /// The new revision, or "Snapshot JSON invalide : " and the parser's message.
  std::variant<Published, std::string> publish_snapshot(std::string_view snapshot_json);
  /// Applies the records changed since the publication the document names (see `apply_changes`);
  /// a refusal's text tells the main device to publish in full.
  std::variant<Published, std::string> publish_changes(std::string_view changes_json);
  /// The pull document: the queue stays until `acknowledge` names its changes.
  json::object pull();
  /// Drops the listed changes from the queue (the main device holds them) and saves the state
  /// file; returns how many left.
  std::size_t acknowledge(const std::vector<std::string>& op_uuids);
  void revoke(std::string_view token);

  bool running() const;
  /// One request end to end without a socket: routing, the lock, the state file.
  http::Response respond(const http::Request& request);
  /// True when every connection thread has ended within the time given.
  bool wait_for_connections(std::chrono::milliseconds timeout);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> accept_threads_;
  std::unique_ptr<system::Waker> waker_;  // wakes the accept threads to stop
};

}  // namespace quorix::lan
