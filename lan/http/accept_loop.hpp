// The accept loop of the LAN listener and the threads that serve its connections.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace quorix::lan::http {

/// Serves each accepted connection on a thread of its own, reading and writing with blocking
/// calls, as many at once as the cap allows. A thread that has finished its connection waits a
/// while for the next one instead of ending: creating a thread per request cost more than
/// serving the start page. Past the cap the loop stops accepting, and new connections wait in
/// the listen backlog.
class ConnectionWorkers : public std::enable_shared_from_this<ConnectionWorkers> {
 public:
  using Serve = std::function<void(int fd)>;
  static std::shared_ptr<ConnectionWorkers> create(std::size_t cap, Serve serve,
                                                   std::chrono::milliseconds keep_idle = std::chrono::seconds(10));

  bool has_room() const;
  /// Hands a connection to a waiting thread, or to a new one. Never blocks.
  void dispatch(int fd);
  /// Connections being served or waiting for a thread.
  std::size_t busy() const;
  /// True when no connection is left within the time given.
  bool wait_idle(std::chrono::milliseconds timeout);
  /// Waiting threads end now; busy ones after their connection.
  void shutdown();

 private:
  ConnectionWorkers(std::size_t cap, Serve serve, std::chrono::milliseconds keep_idle)
      : cap_(cap), serve_(std::move(serve)), keep_idle_(keep_idle) {}
  void work(int fd);

  mutable std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable all_done_;
  const std::size_t cap_;
  const Serve serve_;
  const std::chrono::milliseconds keep_idle_;
  std::deque<int> pending_;
  std::size_t busy_ = 0;
  std::size_t waiting_threads_ = 0;
  bool stopping_ = false;
};

/// Runs until `running` is false or `wake_fd` becomes readable; then closes the listener.
void run_accept_loop(int listener_fd, int wake_fd, const std::atomic<bool>& running, ConnectionWorkers& workers);

}  // namespace quorix::lan::http
