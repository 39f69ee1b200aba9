// Blocking socket input and output for one connection, with per-call time-outs.
#pragma once

#include <chrono>
#include <string>

#include "http/reader.hpp"
#include "http/response.hpp"
#include "http/writer.hpp"

namespace quorix::lan::http {

/// Sets the read and write time-outs and switches the socket to blocking mode.
void prepare_connection(int fd, std::chrono::milliseconds timeout);

/// Reads with the connection's per-read time-out, shortened near a deadline so that the
/// deadline holds even against a peer that sends one byte just before each time-out. Bytes
/// already taken from the socket (by the accept loop) come first.
class SocketSource final : public ByteSource {
 public:
  SocketSource(int fd, std::chrono::milliseconds io_timeout, std::string already_read = {})
      : fd_(fd), timeout_(io_timeout), io_timeout_(io_timeout), already_read_(std::move(already_read)) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override;
  void wait_no_later_than(std::chrono::steady_clock::time_point deadline) override { deadline_ = deadline; }

 private:
  int fd_;
  std::chrono::milliseconds timeout_;  // the receive time-out set on the socket now
  const std::chrono::milliseconds io_timeout_;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
  std::string already_read_;
  std::size_t already_given_ = 0;
};

/// Writes with the connection's per-write time-out, as many pieces per system call as allowed.
/// SIGPIPE is never raised.
class SocketSink final : public ByteSink {
 public:
  explicit SocketSink(int fd) : fd_(fd) {}
  std::ptrdiff_t write_some(std::span<const std::string_view> pieces) override;

 private:
  int fd_;
};

/// Closes the connection. When the peer may still be sending (unread bytes, or a body longer
/// than we accept), it drains first for a short while: closing with unread input makes the
/// system reset the connection, and the peer could lose the answer it has not read yet.
/// `drain_total` bounds that while: a busy answer to a peer without a session drains briefly, so
/// a peer trickling bodies cannot keep a thread past its answer.
void close_connection(int fd, bool peer_may_still_send,
                      std::chrono::milliseconds drain_total = std::chrono::milliseconds(2000));

}  // namespace quorix::lan::http
