// One HTTP request as the LAN server sees it, and the pure functions that build it from bytes.
// Nothing here touches a socket: tests and the fuzzer feed raw bytes directly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorix::lan::http {

struct Request {
  std::string method;        // first word of the request line, ASCII upper case
  std::string path;          // target before the first "?", URL-decoded, valid UTF-8
  std::string query;         // target after the first "?", raw
  std::string bearer_token;  // from `authorization`, empty when absent
  std::size_t content_length = 0;  // 0 … kMaxBodyBytes
  bool content_length_cut = false; // the peer declared more than kMaxBodyBytes
  std::string body;          // at most content_length bytes
  bool body_cut_short = false;  // the peer ended its stream before the declared length
  std::optional<std::string> host;  // the `host` value, trimmed; nullopt when absent
  bool host_repeated = false;       // more than one `host` header
  std::string if_none_match;  // the `if-none-match` value, trimmed; empty when absent
  std::string peer;          // the peer's IPv4 address as text, set by the server (empty without a socket)
};

/// Offset just past the first "\r\n\r\n" of the buffer, looking from `from` on.
std::optional<std::size_t> find_head_end(std::string_view buffer, std::size_t from = 0);

/// The request line and headers of a complete head (ending with the blank line). Leaves the body
/// empty. nullopt when the request line lacks a method or a target: such a request gets no answer.
std::optional<Request> parse_head(std::string_view head);

/// "+" is a space, "%XY" the byte XY; any other "%" stays. Invalid UTF-8 becomes U+FFFD.
std::string url_decode(std::string_view raw);

/// Decimal digits with an optional "+"; anything else or an overflow gives 0.
/// Values above kMaxBodyBytes give kMaxBodyBytes and set `cut`.
std::size_t parse_content_length(std::string_view value, bool* cut = nullptr);

/// The token of a "Bearer <token>" value; nullopt for any other value (which leaves the previous one).
std::optional<std::string> bearer_from_authorization(std::string_view value);

}  // namespace quorix::lan::http
