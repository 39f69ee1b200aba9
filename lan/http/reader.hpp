// Reading one request from a byte stream: the head up to the blank line, then the body.
// The stream is an interface so tests and the fuzzer can feed chunks without a socket.
#pragma once

#include <cstddef>
#include <optional>

#include "request.hpp"

namespace quorix::lan::http {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Up to `size` bytes into `buffer`: the count read, 0 at end of stream, negative on error or time-out.
  virtual std::ptrdiff_t read(char* buffer, std::size_t size) = 0;
};

/// The whole request, or nullopt when it cannot be read (no request line, head past
/// kMaxHeadBytes, stream ending or failing before the blank line). A body cut short by the
/// peer is kept as far as it arrived.
std::optional<Request> read_request(ByteSource& source);

}  // namespace quorix::lan::http
