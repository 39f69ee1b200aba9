// The accept loop of the LAN listener and the cap on live connection threads.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace quorix::lan::http {

/// Counts live connection threads. Past the cap the loop stops accepting, so new connections
/// wait in the listen backlog instead of each costing a thread.
class ConnectionCounter {
 public:
  explicit ConnectionCounter(std::size_t cap) : cap_(cap) {}
  bool has_room() const;
  void enter();
  void leave();
  std::size_t live() const;
  /// True when no connection is left within the time given.
  bool wait_idle(std::chrono::milliseconds timeout);

 private:
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t cap_;
  std::size_t live_ = 0;
};

/// Runs until `running` is false or `wake_fd` becomes readable; then closes the listener.
/// `on_connection` receives each accepted socket (already counted) and must not block.
void run_accept_loop(int listener_fd, int wake_fd, const std::atomic<bool>& running, ConnectionCounter& counter,
                     const std::function<void(int fd)>& on_connection);

}  // namespace quorix::lan::http
