/*
 * Accepts connections from a listening socket and hands each one to a pool of detached threads
 * that serve it, then wait a while for the next. run_accept_loop polls the listener, first offers
 * each connection to answer_at_once, and passes what is left to dispatch. dispatch counts the
 * connection in busy_ and per_peer_ under mutex_, then queues it for an idle thread, starts a new
 * thread, or sets it aside when its peer is at its cap. Each worker loops in work: it serves,
 * gives back the peer place, then takes a set-aside connection or a queued one. Every thread holds
 * a shared_ptr to the workers, so they live as long as any thread runs.
 */
#include "http/accept_loop.hpp"

#include <algorithm>
#include <exception>

#include "http/at_once.hpp"
#include "http/limits.hpp"
#include "system/net.hpp"

namespace quorix::lan::http {

std::thread start_thread(std::function<void()> body) { return std::thread(std::move(body)); }

std::shared_ptr<ConnectionWorkers> ConnectionWorkers::create(WorkerLimits limits, Serve serve, ThreadStarter starter) {
  // The constructor is private, so std::make_shared cannot reach it.
  return std::shared_ptr<ConnectionWorkers>(new ConnectionWorkers(limits, std::move(serve), std::move(starter)));
}

bool ConnectionWorkers::has_room() const {
  std::lock_guard guard(mutex_);
  return busy_ < limits_.cap;
}

std::size_t ConnectionWorkers::busy() const {
  std::lock_guard guard(mutex_);
  return busy_;
}

void PeerSlot::release() {
  // held_ lets the serving code give the place back early; the second call from work() then does
  // nothing.
  if (!held_) return;
  held_ = false;
  std::lock_guard guard(workers_->mutex_);
  workers_->release_peer_locked(peer_);
}

void ConnectionWorkers::release_peer_locked(std::uint32_t peer) {
  // An entry whose count drops to zero is erased, so the map holds only peers with live
  // connections; an unknown peer is ignored.
  if (const auto it = per_peer_.find(peer); it != per_peer_.end() && --it->second == 0) per_peer_.erase(it);
}

void ConnectionWorkers::release_busy_locked() {
  // Only the last finished connection wakes wait_idle.
  if (--busy_ == 0) all_done_.notify_all();
}

bool ConnectionWorkers::dispatch(Connection connection) {
  bool counted = false;
  try {
    {
      std::lock_guard guard(mutex_);
      // operator[] creates a zero entry for a new peer; the refusal path below erases it again.
      auto& of_peer = per_peer_[connection.peer];
      if (of_peer >= limits_.per_peer) {
        const auto same_peer = [&](const SetAside& a) { return a.connection.peer == connection.peer; };
        // With per_peer 16, a peer's 17th connection waits here, as do up to 16 more; the next one
        // is closed. Set-aside connections are not counted in busy_.
        if (static_cast<std::size_t>(std::count_if(set_aside_.begin(), set_aside_.end(), same_peer)) < limits_.per_peer &&
            set_aside_.size() < limits_.cap) {
          set_aside_.push_back({std::move(connection), std::chrono::steady_clock::now() + limits_.peer_wait});
          return true;
        }
        if (of_peer == 0) per_peer_.erase(connection.peer);
        system::close_socket(connection.fd);
        return false;
      }
      ++of_peer;
      ++busy_;
      counted = true;
      // A connection is queued only when more threads wait than connections already queued, so
      // each queued one has a thread to take it; otherwise a new thread starts.
      if (waiting_threads_ > pending_.size()) {
        pending_.push_back(connection);
        work_ready_.notify_one();
        return true;
      }
    }
    // The thread holds its own shared_ptr to the workers and is detached, so nothing joins it;
    // wait_idle is how to tell that serving ended.
    starter_([self = shared_from_this(), connection] { self->work(connection); }).detach();
    return true;
  } catch (...) {
    // No thread or no memory to be had: drop this connection, keep accepting.
    system::close_socket(connection.fd);
    std::lock_guard guard(mutex_);
    // The counts are undone only when they were raised before the throw.
    if (counted) {
      release_peer_locked(connection.peer);
      release_busy_locked();
    }
    return false;
  }
}

std::optional<Connection> ConnectionWorkers::take_set_aside_locked() {
  for (auto it = set_aside_.begin(); it != set_aside_.end(); ++it) {
    // Scans in arrival order and skips peers still at their cap, so one full peer does not hold
    // back others.
    auto& of_peer = per_peer_[it->connection.peer];
    if (of_peer >= limits_.per_peer) continue;
    ++of_peer;
    ++busy_;
    auto connection = std::move(it->connection);
    set_aside_.erase(it);
    return connection;
  }
  return std::nullopt;
}

void ConnectionWorkers::close_waited_out(std::chrono::steady_clock::time_point now) {
  std::lock_guard guard(mutex_);
  // The loop calls this each pass with the current time and once at the end with the largest time
  // point.
  std::erase_if(set_aside_, [&](const SetAside& a) {
    if (a.until > now) return false;
    system::close_socket(a.connection.fd);
    return true;
  });
}

void ConnectionWorkers::work(Connection connection) {
  for (;;) {
    // Each connection gets a fresh slot, since serve_ may release it early.
    PeerSlot slot(*this, connection.peer);
    serve_(connection, slot);
    slot.release();
    std::unique_lock lock(mutex_);
    release_busy_locked();
    // A connection set aside for a place its peer now has again goes first, on this thread.
    if (auto next = take_set_aside_locked()) {
      connection = std::move(*next);
      continue;
    }
    // dispatch reads waiting_threads_ to know that a queued connection will be picked up.
    ++waiting_threads_;
    const bool got =
        work_ready_.wait_for(lock, limits_.keep_idle, [&] { return !pending_.empty() || stopping_; });
    --waiting_threads_;
    if (!got || pending_.empty()) return;  // idle too long, or shutting down
    connection = pending_.front();
    pending_.pop_front();
  }
}

bool ConnectionWorkers::wait_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return all_done_.wait_for(lock, timeout, [&] { return busy_ == 0; });
}

void ConnectionWorkers::shutdown() {
  std::lock_guard guard(mutex_);
  stopping_ = true;
  work_ready_.notify_all();
}

void run_accept_loop(int listener_fd, int wake_fd, const std::atomic<bool>& running, ConnectionWorkers& workers,
                     const StatelessAnswer& at_once) {
  system::ListenerWait waiting(listener_fd, wake_fd);
  while (running.load()) {
    const auto ready = waiting.wait(workers.has_room(), kIdlePause);
    // A readable wake_fd stops the loop even while running is still true.
    if (!running.load() || ready.woken) break;
    workers.close_waited_out(std::chrono::steady_clock::now());
    if (!ready.pending) continue;

    // Take every pending connection the cap allows before polling again.
    while (workers.has_room()) {
      std::uint32_t peer = 0;
      const int fd = system::accept_connection(listener_fd, peer);
      if (fd >= 0) {
        Connection connection{fd, peer, {}, {}};
        // True means the connection is already closed; otherwise it carries the bytes read or the
        // answer left unsent for the worker.
        if (at_once && answer_at_once(connection, at_once)) continue;
        workers.dispatch(std::move(connection));
        continue;
      }
      // A transient error only ends this batch, and the listener is polled again.
      if (!system::is_transient_accept_error(system::last_socket_error())) {
        std::this_thread::sleep_for(kErrorPause);  // for instance out of descriptors: do not spin
      }
      break;
    }
  }
  // No worker takes set-aside connections once the loop ends, so all of them are closed here.
  workers.close_waited_out(std::chrono::steady_clock::time_point::max());
  system::close_socket(listener_fd);
}

}  // namespace quorix::lan::http
