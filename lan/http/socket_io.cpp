/*
 * Handles blocking socket I/O for one connection through the system helpers. SocketSource first
 * hands out bytes the accept loop already read, then reads the socket, shrinking the receive
 * time-out so the deadline set through wait_no_later_than holds. SocketSink passes pieces to a
 * single send call. close_connection drains the peer before closing whenever it may still be
 * sending.
 */
#include "http/socket_io.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "system/net.hpp"

namespace quorix::lan::http {
namespace {

/// How long and how much a closing connection drains before it gives up on the peer.
constexpr std::chrono::milliseconds kDrainTimeout{500};
// A drain ends at whichever comes first: this total time, this many bytes, or the first failed,
// empty or timed-out read.
constexpr std::chrono::milliseconds kDrainTotal{2000};
constexpr std::size_t kDrainLimit = 8u * 1024u * 1024u;

}  // namespace

void prepare_connection(int fd, std::chrono::milliseconds timeout) {
  system::set_blocking(fd, true);
  system::set_receive_timeout(fd, timeout);
  system::set_send_timeout(fd, timeout);
}

std::ptrdiff_t SocketSource::read(char* buffer, std::size_t size) {
  // Buffered bytes are given without any deadline check. Only after they are used up does a read
  // reach the socket.
  if (already_given_ < already_read_.size()) {
    const auto n = std::min(size, already_read_.size() - already_given_);
    std::copy_n(already_read_.data() + already_given_, n, buffer);
    already_given_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  if (deadline_ != std::chrono::steady_clock::time_point::max()) {
    // The remaining time is rounded up, so a fraction of a millisecond still reads with a positive
    // time-out. Once the deadline has passed, -1 is returned without a system call.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) return -1;
    // Only near the deadline does the time-out change: no extra system call otherwise.
    const auto wanted = std::min(left, io_timeout_);
    if (wanted != timeout_) {
      system::set_receive_timeout(fd_, wanted);
      timeout_ = wanted;
    }
  }
  return system::receive(fd_, buffer, size);
}

std::ptrdiff_t SocketSink::write_some(std::span<const std::string_view> pieces) {
  return system::send_pieces(fd_, pieces);
}

void close_connection(int fd, bool peer_may_still_send) {
  if (!peer_may_still_send && !system::has_unread_input(fd)) {
    system::close_socket(fd);
    return;
  }
  // Shutting down the sending side first tells the peer the answer is complete while its remaining
  // input is still read and discarded.
  system::shutdown_send(fd);
  system::set_receive_timeout(fd, kDrainTimeout);
  std::array<char, 4096> sink;
  std::size_t drained = 0;
  const auto deadline = std::chrono::steady_clock::now() + kDrainTotal;
  while (drained < kDrainLimit && std::chrono::steady_clock::now() < deadline) {
    const auto n = system::receive(fd, sink.data(), sink.size());
    if (n <= 0) break;
    drained += static_cast<std::size_t>(n);
  }
  system::close_socket(fd);
}

}  // namespace quorix::lan::http
