// Blocking socket input and output for one connection, with per-call time-outs.
#pragma once

#include <chrono>

#include "reader.hpp"
#include "response.hpp"

namespace quorix::lan::http {

/// Sets the read and write time-outs and switches the socket to blocking mode.
void prepare_connection(int fd, std::chrono::milliseconds timeout);

class SocketSource final : public ByteSource {
 public:
  explicit SocketSource(int fd) : fd_(fd) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override;

 private:
  int fd_;
};

/// Head and body in as few system calls as possible. A closed or slow peer ends the write
/// silently; SIGPIPE is never raised.
void write_response(int fd, const Response& response);

/// Closes the connection. When the peer may still be sending (unread bytes, or a body longer
/// than we accept), it drains first for a short while: closing with unread input makes the
/// system reset the connection, and the peer could lose the answer it has not read yet.
void close_connection(int fd, bool peer_may_still_send);

}  // namespace quorix::lan::http
