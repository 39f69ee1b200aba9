#include "http/accept_loop.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include "http/at_once.hpp"
#include "http/limits.hpp"
#include "http/request.hpp"

namespace quorix::lan::http {

std::thread start_thread(std::function<void()> body) { return std::thread(std::move(body)); }

std::shared_ptr<ConnectionWorkers> ConnectionWorkers::create(WorkerLimits limits, Serve serve, ThreadStarter starter) {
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
  if (!held_) return;
  held_ = false;
  std::lock_guard guard(workers_->mutex_);
  workers_->release_peer_locked(peer_);
}

void ConnectionWorkers::release_peer_locked(std::uint32_t peer) {
  if (const auto it = per_peer_.find(peer); it != per_peer_.end() && --it->second == 0) per_peer_.erase(it);
}

void ConnectionWorkers::release_busy_locked(const Connection& connection) {
  if (connection.slow_head) --slow_heads_;
  if (--busy_ == 0) all_done_.notify_all();
}

bool ConnectionWorkers::dispatch(Connection connection) {
  bool counted = false;
  // A phone's head comes in its first packet, which the accept loop has read by now: a
  // connection still without its whole head may be a peer trickling it, and such peers get a
  // bounded share of the threads.
  connection.slow_head = !connection.unsent && !find_head_end(connection.received);
  try {
    {
      std::lock_guard guard(mutex_);
      if (connection.slow_head && slow_heads_ >= limits_.slow_heads) {
        ::close(connection.fd);
        return false;
      }
      auto& of_peer = per_peer_[connection.peer];
      if (of_peer >= limits_.per_peer) {
        const auto same_peer = [&](const SetAside& a) { return a.connection.peer == connection.peer; };
        if (static_cast<std::size_t>(std::count_if(set_aside_.begin(), set_aside_.end(), same_peer)) < limits_.per_peer &&
            set_aside_.size() < limits_.cap) {
          set_aside_.push_back({std::move(connection), std::chrono::steady_clock::now() + limits_.peer_wait});
          return true;
        }
        if (of_peer == 0) per_peer_.erase(connection.peer);
        ::close(connection.fd);
        return false;
      }
      ++of_peer;
      ++busy_;
      if (connection.slow_head) ++slow_heads_;
      counted = true;
      if (waiting_threads_ > pending_.size()) {
        pending_.push_back(connection);
        work_ready_.notify_one();
        return true;
      }
    }
    starter_([self = shared_from_this(), connection] { self->work(connection); }).detach();
    return true;
  } catch (...) {
    // No thread or no memory to be had: drop this connection, keep accepting.
    ::close(connection.fd);
    std::lock_guard guard(mutex_);
    if (counted) {
      release_peer_locked(connection.peer);
      release_busy_locked(connection);
    }
    return false;
  }
}

std::optional<Connection> ConnectionWorkers::take_set_aside_locked() {
  for (auto it = set_aside_.begin(); it != set_aside_.end(); ++it) {
    auto& of_peer = per_peer_[it->connection.peer];
    if (of_peer >= limits_.per_peer) continue;
    if (it->connection.slow_head && slow_heads_ >= limits_.slow_heads) continue;
    ++of_peer;
    ++busy_;
    if (it->connection.slow_head) ++slow_heads_;
    auto connection = std::move(it->connection);
    set_aside_.erase(it);
    return connection;
  }
  return std::nullopt;
}

void ConnectionWorkers::close_waited_out(std::chrono::steady_clock::time_point now) {
  std::lock_guard guard(mutex_);
  std::erase_if(set_aside_, [&](const SetAside& a) {
    if (a.until > now) return false;
    ::close(a.connection.fd);
    return true;
  });
}

void ConnectionWorkers::work(Connection connection) {
  for (;;) {
    PeerSlot slot(*this, connection.peer);
    serve_(connection, slot);
    slot.release();
    std::unique_lock lock(mutex_);
    release_busy_locked(connection);
    // A connection set aside for a place its peer now has again goes first, on this thread.
    if (auto next = take_set_aside_locked()) {
      connection = std::move(*next);
      continue;
    }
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
  // Several loops may wait on one listening socket: an exclusive wait wakes one of them per new
  // connection, not all. The wake descriptor wakes them all. Without epoll, poll does the same
  // with every loop woken.
  const int ep = ::epoll_create1(EPOLL_CLOEXEC);
  epoll_event wake{};
  wake.events = EPOLLIN;
  wake.data.fd = wake_fd;
  epoll_event listen_event{};
  listen_event.events = EPOLLIN | EPOLLEXCLUSIVE;
  listen_event.data.fd = listener_fd;
  if (ep >= 0) ::epoll_ctl(ep, EPOLL_CTL_ADD, wake_fd, &wake);
  bool listening = false;
  /// Waits up to the idle pause: whether a stop was asked, and whether a connection is pending.
  auto wait = [&](bool room, bool& woken, bool& pending) {
    if (ep < 0) {
      pollfd fds[2] = {{wake_fd, POLLIN, 0}, {listener_fd, POLLIN, 0}};
      ::poll(fds, room ? 2 : 1, static_cast<int>(kIdlePause.count()));
      woken = (fds[0].revents & POLLIN) != 0;
      pending = room && (fds[1].revents & POLLIN) != 0;
      return;
    }
    if (room != listening) {
      ::epoll_ctl(ep, room ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, listener_fd, &listen_event);
      listening = room;
    }
    epoll_event events[2];
    const int ready = ::epoll_wait(ep, events, 2, static_cast<int>(kIdlePause.count()));
    for (int i = 0; i < ready; ++i) {
      if (events[i].data.fd == wake_fd) woken = true;
      if (events[i].data.fd == listener_fd) pending = true;
    }
  };
  while (running.load()) {
    bool woken = false, pending = false;
    wait(workers.has_room(), woken, pending);
    if (!running.load() || woken) break;
    workers.close_waited_out(std::chrono::steady_clock::now());
    if (!pending) continue;

    // Take every pending connection the cap allows before polling again.
    while (workers.has_room()) {
      sockaddr_in peer{};
      socklen_t peer_size = sizeof peer;
      const int fd = ::accept4(listener_fd, reinterpret_cast<sockaddr*>(&peer), &peer_size, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd >= 0) {
        const bool ipv4 = peer_size >= sizeof peer && peer.sin_family == AF_INET;
        Connection connection{fd, ipv4 ? ntohl(peer.sin_addr.s_addr) : 0u, {}, {}};
        if (at_once && answer_at_once(connection, at_once)) continue;
        workers.dispatch(std::move(connection));
        continue;
      }
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
        std::this_thread::sleep_for(kErrorPause);  // for instance out of descriptors: do not spin
      }
      break;
    }
  }
  workers.close_waited_out(std::chrono::steady_clock::time_point::max());
  if (ep >= 0) ::close(ep);
  ::close(listener_fd);
}

}  // namespace quorix::lan::http
