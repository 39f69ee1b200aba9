#include "accept_loop.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "limits.hpp"

namespace quorix::lan::http {

std::shared_ptr<ConnectionWorkers> ConnectionWorkers::create(std::size_t cap, Serve serve,
                                                             std::chrono::milliseconds keep_idle) {
  return std::shared_ptr<ConnectionWorkers>(new ConnectionWorkers(cap, std::move(serve), keep_idle));
}

bool ConnectionWorkers::has_room() const {
  std::lock_guard guard(mutex_);
  return busy_ < cap_;
}

std::size_t ConnectionWorkers::busy() const {
  std::lock_guard guard(mutex_);
  return busy_;
}

void ConnectionWorkers::dispatch(int fd) {
  {
    std::lock_guard guard(mutex_);
    ++busy_;
    if (waiting_threads_ > pending_.size()) {
      pending_.push_back(fd);
      work_ready_.notify_one();
      return;
    }
  }
  try {
    std::thread([self = shared_from_this(), fd] { self->work(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);  // no thread to be had: drop this connection, keep accepting
    std::lock_guard guard(mutex_);
    if (--busy_ == 0) all_done_.notify_all();
  }
}

void ConnectionWorkers::work(int fd) {
  for (;;) {
    serve_(fd);
    std::unique_lock lock(mutex_);
    if (--busy_ == 0) all_done_.notify_all();
    ++waiting_threads_;
    const bool got = work_ready_.wait_for(lock, keep_idle_, [&] { return !pending_.empty() || stopping_; });
    --waiting_threads_;
    if (!got || pending_.empty()) return;  // idle too long, or shutting down
    fd = pending_.front();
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

void run_accept_loop(int listener_fd, int wake_fd, const std::atomic<bool>& running, ConnectionWorkers& workers) {
  while (running.load()) {
    // Waiting in poll rather than sleeping: a pending connection is taken at once, and a stop
    // (the wake descriptor) is seen at once; the pause only bounds how often the flag is read.
    const bool room = workers.has_room();
    pollfd fds[2] = {{wake_fd, POLLIN, 0}, {listener_fd, POLLIN, 0}};
    const int ready = ::poll(fds, room ? 2 : 1, static_cast<int>(kIdlePause.count()));
    if (!running.load() || (fds[0].revents & POLLIN) != 0) break;
    if (ready <= 0 || !room || (fds[1].revents & POLLIN) == 0) continue;

    // Take every pending connection the cap allows before polling again.
    while (workers.has_room()) {
      const int fd = ::accept4(listener_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        workers.dispatch(fd);
        continue;
      }
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
        std::this_thread::sleep_for(kErrorPause);  // for instance out of descriptors: do not spin
      }
      break;
    }
  }
  ::close(listener_fd);
}

}  // namespace quorix::lan::http
