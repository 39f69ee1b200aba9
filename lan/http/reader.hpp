// Reading one request from a byte stream: the head up to the blank line, then the body. The two
// are separate steps so that the server can decide, from the head alone, how much body the route
// may have (and refuse a larger one) before reading any of it.
// The stream is an interface so tests and the fuzzer can feed chunks without a socket.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

#include "http/limits.hpp"
#include "http/request.hpp"

namespace quorix::lan::http {

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Up to `size` bytes into `buffer`: the count read, 0 at end of stream, negative on error or time-out.
  virtual std::ptrdiff_t read(char* buffer, std::size_t size) = 0;
  /// Reads after this instant may fail at once; a source that can wait shortens its waits to it.
  virtual void wait_no_later_than(std::chrono::steady_clock::time_point) {}
};

/// How long a whole head and a whole body may take, whatever the pace of single reads.
struct ReadDeadlines {
  std::chrono::milliseconds head = kHeadDeadline;
  std::chrono::milliseconds body = kBodyDeadline;
  SteadyClock now = std::chrono::steady_clock::now;
};

/// The request line and headers, or nullopt when they cannot be read (no request line, head past
/// kMaxHeadBytes, stream ending or failing before the blank line, head past its deadline).
/// `body` holds the bytes that arrived with the head, at most `content_length` of them.
std::optional<Request> read_head(ByteSource& source, const ReadDeadlines& deadlines = {});

/// Reads the rest of the body, up to `content_length` but never past `limit` bytes in all.
/// A body cut short by the peer is kept as far as it arrived; false when the body's deadline
/// passed (the request is then dropped).
bool read_body(ByteSource& source, Request& request, std::size_t limit, const ReadDeadlines& deadlines = {});

/// Both steps, with the largest body any route takes (kMaxBodyBytes): tests and the fuzzer.
std::optional<Request> read_request(ByteSource& source, const ReadDeadlines& deadlines = {});

/// True while the peer may still have body bytes that were never read (the connection then
/// drains before closing, so that the answer is not lost to a reset).
bool body_left_unread(const Request& request);

}  // namespace quorix::lan::http
