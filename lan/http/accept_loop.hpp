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
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "http/limits.hpp"
#include "http/request.hpp"
#include "http/response.hpp"

namespace quorix::lan::http {

/// An answer the accept loop began to write and a worker finishes.
struct PartlySent {
  Response response;
  std::size_t sent = 0;  // bytes of head and body already written
};

/// An accepted connection and the IPv4 address (host byte order) of its peer, with what the
/// accept loop already did on it (see answer_at_once).
struct Connection {
  int fd = -1;
  std::uint32_t peer = 0;
  std::string received;                       // bytes already read: the request starts with them
  std::shared_ptr<const PartlySent> unsent;   // when set, only the rest of this answer is left
  bool slow_head = false;                     // set by the workers: its head had not come whole
};

/// The answer a request gets without the state, its body or any wait (files, preflights,
/// refused methods and hosts); nullopt when it needs a worker.
using StatelessAnswer = std::function<std::optional<Response>(const Request&)>;

/// Starts a thread; tests replace it to see what happens when none can be had.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
std::thread start_thread(std::function<void()> body);

class ConnectionWorkers;

/// The place a connection holds in its peer's count. The serving code gives it back just before
/// it closes the connection: a peer that reconnects the moment it sees the close must find its
/// place free. It is given back after serving at the latest.
class PeerSlot {
 public:
  void release();
  PeerSlot(const PeerSlot&) = delete;
  PeerSlot& operator=(const PeerSlot&) = delete;

 private:
  friend class ConnectionWorkers;
  PeerSlot(ConnectionWorkers& workers, std::uint32_t peer) : workers_(&workers), peer_(peer) {}
  ConnectionWorkers* workers_;
  std::uint32_t peer_;
  bool held_ = true;
};

struct WorkerLimits {
  std::size_t cap = kMaxConnections;             // connections served at once
  std::size_t per_peer = kMaxConnectionsPerPeer;  // of them from one peer address
  std::chrono::milliseconds keep_idle = std::chrono::seconds(10);
  std::chrono::milliseconds peer_wait = kPeerPlaceWait;  // a connection past its peer's cap waits this long
  std::size_t slow_heads = kSlowHeadConnections;         // of them still waiting for their head
};

/// Serves each accepted connection on a thread of its own, reading and writing with blocking
/// calls, as many at once as the cap allows. A thread that has finished its connection waits a
/// while for the next one instead of ending: creating a thread per request cost more than
/// serving the start page. Past the cap the loop stops accepting, and new connections wait in
/// the listen backlog; past the per-peer cap a connection waits a moment for one of its peer's
/// places (a client that reads a whole answer reconnects before our thread is done with the
/// old connection), then is closed, so one host cannot hold every slot.
class ConnectionWorkers : public std::enable_shared_from_this<ConnectionWorkers> {
 public:
  using Serve = std::function<void(const Connection&, PeerSlot&)>;
  static std::shared_ptr<ConnectionWorkers> create(WorkerLimits limits, Serve serve,
                                                   ThreadStarter starter = start_thread);

  bool has_room() const;
  /// Hands a connection to a waiting thread, or to a new one, or past its peer's cap sets it
  /// aside for a place of that peer. Never blocks and never throws: a connection that cannot be
  /// served (no thread, no memory, too many set aside) is closed. True when it was kept.
  bool dispatch(Connection connection);
  /// Closes the connections set aside until `now` or earlier without getting a place.
  void close_waited_out(std::chrono::steady_clock::time_point now);
  /// Connections being served or waiting for a thread.
  std::size_t busy() const;
  /// True when no connection is left within the time given.
  bool wait_idle(std::chrono::milliseconds timeout);
  /// Waiting threads end now; busy ones after their connection.
  void shutdown();

 private:
  ConnectionWorkers(WorkerLimits limits, Serve serve, ThreadStarter starter)
      : limits_(limits), serve_(std::move(serve)), starter_(std::move(starter)) {}
  friend class PeerSlot;
  void work(Connection connection);
  /// Counts one connection less for the peer; the lock is held.
  void release_peer_locked(std::uint32_t peer);
  /// Counts one connection less being served; the lock is held.
  void release_busy_locked(const Connection& connection);
  /// The first connection set aside whose peer has a place again, counted as served.
  std::optional<Connection> take_set_aside_locked();

  struct SetAside {
    Connection connection;
    std::chrono::steady_clock::time_point until;
  };

  mutable std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable all_done_;
  const WorkerLimits limits_;
  const Serve serve_;
  const ThreadStarter starter_;
  std::deque<Connection> pending_;
  std::deque<SetAside> set_aside_;
  std::unordered_map<std::uint32_t, std::size_t> per_peer_;
  std::size_t busy_ = 0;
  std::size_t slow_heads_ = 0;
  std::size_t waiting_threads_ = 0;
  bool stopping_ = false;
};

/// Runs until `running` is false or `wake_fd` becomes readable; then closes the listener. Each
/// connection is first offered to `at_once` (answer_at_once), then handed to a worker.
void run_accept_loop(int listener_fd, int wake_fd, const std::atomic<bool>& running, ConnectionWorkers& workers,
                     const StatelessAnswer& at_once = {});

}  // namespace quorix::lan::http
