#include "http/reader.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace quorix::lan::http {

std::optional<Request> read_head(ByteSource& source, const ReadDeadlines& deadlines) {
  std::array<char, kReadChunk> scratch;
  std::string buffer;
  std::size_t head_end = 0;
  std::size_t scanned = 0;
  const auto head_deadline = deadlines.now() + deadlines.head;
  source.wait_no_later_than(head_deadline);
  for (;;) {
    if (const auto end = find_head_end(buffer, scanned)) {
      head_end = *end;
      break;
    }
    scanned = buffer.size();
    if (buffer.size() > kMaxHeadBytes) return std::nullopt;
    const auto n = source.read(scratch.data(), scratch.size());
    if (n <= 0 || deadlines.now() > head_deadline) return std::nullopt;
    // Grown by hand rather than by doubling: a head never holds more than its bound and one chunk.
    const auto needed = buffer.size() + static_cast<std::size_t>(n);
    if (needed > buffer.capacity()) buffer.reserve(std::min(std::max(needed, 2 * buffer.capacity()), kMaxHeadBytes + kReadChunk));
    buffer.append(scratch.data(), static_cast<std::size_t>(n));
  }

  auto request = parse_head(std::string_view(buffer).substr(0, head_end));
  if (!request) return std::nullopt;
  // Bytes already read past the blank line start the body.
  const auto after = std::string_view(buffer).substr(head_end);
  request->body.assign(after.substr(0, std::min(after.size(), request->content_length)));
  return request;
}

bool read_body(ByteSource& source, Request& request, std::size_t limit, const ReadDeadlines& deadlines) {
  const auto wanted = std::min(request.content_length, limit);
  if (request.body.size() >= wanted) return true;
  std::array<char, kReadChunk> scratch;
  const auto body_deadline = deadlines.now() + deadlines.body;
  source.wait_no_later_than(body_deadline);
  // No reserve from the declared length: a peer that declares 4 MiB and sends nothing costs nothing.
  while (request.body.size() < wanted) {
    const auto n = source.read(scratch.data(), std::min(scratch.size(), wanted - request.body.size()));
    if (deadlines.now() > body_deadline) return false;  // trickled past the deadline
    if (n <= 0) {
      request.body_cut_short = true;  // a short body is handled with what arrived
      break;
    }
    request.body.append(scratch.data(), static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<Request> read_request(ByteSource& source, const ReadDeadlines& deadlines) {
  auto request = read_head(source, deadlines);
  if (!request || !read_body(source, *request, kMaxBodyBytes, deadlines)) return std::nullopt;
  return request;
}

bool body_left_unread(const Request& request) {
  if (request.content_length_cut) return true;
  return !request.body_cut_short && request.body.size() < request.content_length;
}

}  // namespace quorix::lan::http
