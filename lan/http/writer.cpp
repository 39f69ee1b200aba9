#include "http/writer.hpp"

#include <string>
#include <vector>

namespace quorix::lan::http {

bool write_response(ByteSink& sink, const Response& response, std::size_t already_sent) {
  const std::string head = response_head(response);
  std::vector<std::string_view> pieces;
  pieces.reserve(1 + response.body.piece_count());
  pieces.emplace_back(head);
  for (const auto piece : response.body.pieces()) pieces.push_back(piece);

  std::size_t first = 0;
  auto skip = [&](std::size_t done) {
    while (first < pieces.size() && done >= pieces[first].size()) done -= pieces[first++].size();
    if (first < pieces.size()) pieces[first].remove_prefix(done);
  };
  skip(already_sent);
  while (first < pieces.size()) {
    const auto sent = sink.write_some(std::span<const std::string_view>(pieces).subspan(first));
    if (sent <= 0) return false;  // closed or slow peer: nothing more to do
    skip(static_cast<std::size_t>(sent));  // a piece sent in part is resumed from its remainder
  }
  return true;
}

}  // namespace quorix::lan::http
