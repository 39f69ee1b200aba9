// Writing one response to a byte stream: the head, then the body's shared pieces, resumed after
// every partial write. The stream is an interface, like the reader's, so tests and the fuzzer
// drive the writer without a socket.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "http/response.hpp"

namespace quorix::lan::http {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// Writes from the start of `pieces`, in order, as much as it can at once: the count written,
  /// 0 or negative when the peer is gone or too slow.
  virtual std::ptrdiff_t write_some(std::span<const std::string_view> pieces) = 0;
};

/// The whole response, or as much as the sink took before failing. True when all of it went out.
/// `already_sent` bytes of it (head first) were written before and are skipped.
bool write_response(ByteSink& sink, const Response& response, std::size_t already_sent = 0);

}  // namespace quorix::lan::http
