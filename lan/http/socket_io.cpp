#include "http/socket_io.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cerrno>
#include <string>
#include <vector>

namespace quorix::lan::http {
namespace {

/// How long and how much a closing connection drains before it gives up on the peer.
constexpr std::chrono::milliseconds kDrainTimeout{500};
constexpr std::size_t kDrainLimit = 8u * 1024u * 1024u;

void set_timeout(int fd, int option, std::chrono::milliseconds timeout) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

}  // namespace

void prepare_connection(int fd, std::chrono::milliseconds timeout) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  set_timeout(fd, SO_RCVTIMEO, timeout);
  set_timeout(fd, SO_SNDTIMEO, timeout);
}

std::ptrdiff_t SocketSource::read(char* buffer, std::size_t size) {
  if (already_given_ < already_read_.size()) {
    const auto n = std::min(size, already_read_.size() - already_given_);
    std::copy_n(already_read_.data() + already_given_, n, buffer);
    already_given_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  if (deadline_ != std::chrono::steady_clock::time_point::max()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) return -1;
    // Only near the deadline does the time-out change: no extra system call otherwise.
    const auto wanted = std::min(left, io_timeout_);
    if (wanted != timeout_) {
      set_timeout(fd_, SO_RCVTIMEO, wanted);
      timeout_ = wanted;
    }
  }
  for (;;) {
    const auto n = ::recv(fd_, buffer, size, 0);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

std::ptrdiff_t SocketSink::write_some(std::span<const std::string_view> pieces) {
  std::array<iovec, IOV_MAX> iov;
  const auto count = std::min<std::size_t>(pieces.size(), iov.size());
  for (std::size_t i = 0; i < count; ++i) iov[i] = {const_cast<char*>(pieces[i].data()), pieces[i].size()};
  msghdr msg{};
  msg.msg_iov = iov.data();
  msg.msg_iovlen = count;
  for (;;) {
    const auto sent = ::sendmsg(fd_, &msg, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    return sent;
  }
}

void close_connection(int fd, bool peer_may_still_send, std::chrono::milliseconds drain_total) {
  char probe;
  if (!peer_may_still_send && ::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) {
    ::close(fd);
    return;
  }
  ::shutdown(fd, SHUT_WR);
  set_timeout(fd, SO_RCVTIMEO, std::min(kDrainTimeout, std::max(drain_total, std::chrono::milliseconds(1))));
  std::array<char, 4096> sink;
  std::size_t drained = 0;
  const auto deadline = std::chrono::steady_clock::now() + drain_total;
  while (drained < kDrainLimit && std::chrono::steady_clock::now() < deadline) {
    const auto n = ::recv(fd, sink.data(), sink.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    drained += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace quorix::lan::http
