#include "accept_loop.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "limits.hpp"

namespace quorix::lan::http {

bool ConnectionCounter::has_room() const {
  std::lock_guard guard(mutex_);
  return live_ < cap_;
}

void ConnectionCounter::enter() {
  std::lock_guard guard(mutex_);
  ++live_;
}

void ConnectionCounter::leave() {
  std::lock_guard guard(mutex_);
  --live_;
  if (live_ == 0) idle_.notify_all();
}

std::size_t ConnectionCounter::live() const {
  std::lock_guard guard(mutex_);
  return live_;
}

bool ConnectionCounter::wait_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [&] { return live_ == 0; });
}

void run_accept_loop(int listener_fd, int wake_fd, const std::atomic<bool>& running, ConnectionCounter& counter,
                     const std::function<void(int fd)>& on_connection) {
  while (running.load()) {
    // Waiting in poll rather than sleeping: a pending connection is taken at once, and a stop
    // (the wake descriptor) is seen at once; the pause only bounds how often the flag is read.
    const bool room = counter.has_room();
    pollfd fds[2] = {{wake_fd, POLLIN, 0}, {listener_fd, POLLIN, 0}};
    const int ready = ::poll(fds, room ? 2 : 1, static_cast<int>(kIdlePause.count()));
    if (!running.load() || (fds[0].revents & POLLIN) != 0) break;
    if (ready <= 0 || !room || (fds[1].revents & POLLIN) == 0) continue;

    const int fd = ::accept4(listener_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
        std::this_thread::sleep_for(kErrorPause);  // for instance out of descriptors: do not spin
      }
      continue;
    }
    counter.enter();
    on_connection(fd);
  }
  ::close(listener_fd);
}

}  // namespace quorix::lan::http
