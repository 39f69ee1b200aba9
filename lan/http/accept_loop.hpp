// The accept loop of the LAN listener and the threads that serve its connections.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "http/limits.hpp"

namespace quorix::lan::http {

/// An accepted connection and the IPv4 address (host byte order) of its peer.
struct Connection {
  int fd = -1;
  std::uint32_t peer = 0;
};

/// Starts a thread; tests replace it to see what happens when none can be had.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
std::thread start_thread(std::function<void()> body);

struct WorkerLimits {
  std::size_t cap = kMaxConnections;             // connections served at once
  std::size_t per_peer = kMaxConnectionsPerPeer;  // of them from one peer address
  std::chrono::milliseconds keep_idle = std::chrono::seconds(10);
};

/// Serves each accepted connection on a thread of its own, reading and writing with blocking
/// calls, as many at once as the cap allows. A thread that has finished its connection waits a
/// while for the next one instead of ending: creating a thread per request cost more than
/// serving the start page. Past the cap the loop stops accepting, and new connections wait in
/// the listen backlog; past the per-peer cap a connection is closed at once, so one host cannot
/// hold every slot.
class ConnectionWorkers : public std::enable_shared_from_this<ConnectionWorkers> {
 public:
  using Serve = std::function<void(const Connection&)>;
  static std::shared_ptr<ConnectionWorkers> create(WorkerLimits limits, Serve serve,
                                                   ThreadStarter starter = start_thread);

  bool has_room() const;
  /// Hands a connection to a waiting thread, or to a new one. Never blocks and never throws:
  /// a connection that cannot be served (per-peer cap, no thread, no memory) is closed.
  /// True when it was handed over.
  bool dispatch(Connection connection);
  /// Connections being served or waiting for a thread.
  std::size_t busy() const;
  /// True when no connection is left within the time given.
  bool wait_idle(std::chrono::milliseconds timeout);
  /// Waiting threads end now; busy ones after their connection.
  void shutdown();

 private:
  ConnectionWorkers(WorkerLimits limits, Serve serve, ThreadStarter starter)
      : limits_(limits), serve_(std::move(serve)), starter_(std::move(starter)) {}
  void work(Connection connection);
  /// Counts one connection less (its peer's too); the lock is held.
  void release_locked(std::uint32_t peer);

  mutable std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable all_done_;
  const WorkerLimits limits_;
  const Serve serve_;
  const ThreadStarter starter_;
  std::deque<Connection> pending_;
  std::unordered_map<std::uint32_t, std::size_t> per_peer_;
  std::size_t busy_ = 0;
  std::size_t waiting_threads_ = 0;
  bool stopping_ = false;
};

/// Runs until `running` is false or `wake_fd` becomes readable; then closes the listener.
void run_accept_loop(int listener_fd, int wake_fd, const std::atomic<bool>& running, ConnectionWorkers& workers);

}  // namespace quorix::lan::http
