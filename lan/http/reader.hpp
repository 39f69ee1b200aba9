// Reading one request from a byte stream: the head up to the blank line, then the body.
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

/// The whole request, or nullopt when it cannot be read (no request line, head past
/// kMaxHeadBytes, stream ending or failing before the blank line, head or body past its
/// deadline). A body cut short by the peer before its deadline is kept as far as it arrived.
std::optional<Request> read_request(ByteSource& source, const ReadDeadlines& deadlines = {});

}  // namespace quorix::lan::http
