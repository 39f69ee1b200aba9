#include "http/reader.hpp"

#include <array>
#include <string>
#include <string_view>

namespace quorix::lan::http {

std::optional<Request> read_request(ByteSource& source, const ReadDeadlines& deadlines) {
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
    buffer.append(scratch.data(), static_cast<std::size_t>(n));
  }

  auto request = parse_head(std::string_view(buffer).substr(0, head_end));
  if (!request) return std::nullopt;

  // Bytes already read past the blank line start the body.
  std::string body = buffer.substr(head_end);
  buffer.clear();
  buffer.shrink_to_fit();
  const auto body_deadline = deadlines.now() + deadlines.body;
  if (body.size() < request->content_length) source.wait_no_later_than(body_deadline);
  // No reserve from the declared length: a peer that declares 4 MiB and sends nothing costs nothing.
  while (body.size() < request->content_length) {
    const auto n = source.read(scratch.data(), scratch.size());
    if (deadlines.now() > body_deadline) return std::nullopt;  // trickled past the deadline
    if (n <= 0) break;  // a short body is handled with what arrived
    body.append(scratch.data(), static_cast<std::size_t>(n));
  }
  if (body.size() > request->content_length) body.resize(request->content_length);
  request->body = std::move(body);
  return request;
}

}  // namespace quorix::lan::http
