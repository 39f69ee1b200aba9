/*
 * Turns the raw bytes of a request head into a Request without touching a socket. find_head_end
 * locates the blank line as chunks arrive, and parse_head then splits the head into lines. It
 * takes the method and target from the first line and reads four headers by their lower-cased
 * name. url_decode, parse_content_length and bearer_from_authorization convert single values for
 * parse_head. Every helper works on views into the caller's buffer and copies only what the
 * Request keeps.
 */
#include "http/request.hpp"

#include <cstdint>
#include <limits>
#include <vector>

#include "core/ascii_text.hpp"
#include "core/utf8.hpp"
#include "http/limits.hpp"

namespace quorix::lan::http {
namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";

using host::ascii_lower;
using host::ascii_upper;
using host::hex_value;
using host::is_ascii_space;
using host::trim_ascii;

// Splits on '\n' and drops one trailing '\r', so bare LF lines are accepted too. Because the loop
// runs while start <= size, a head ending in a newline gives a last empty line: "A\r\n\r\n" gives
// "A", "" and "".
std::vector<std::string_view> split_lines(std::string_view head) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= head.size()) {
    const auto nl = head.find('\n', start);
    auto line = head.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

/// The first two white-space separated words of the request line.
bool first_two_words(std::string_view line, std::string_view& first, std::string_view& second) {
  std::string_view words[2];
  std::size_t found = 0, i = 0;
  while (found < 2) {
    while (i < line.size() && is_ascii_space(line[i])) ++i;
    if (i == line.size()) break;
    const auto start = i;
    while (i < line.size() && !is_ascii_space(line[i])) ++i;
    words[found++] = line.substr(start, i - start);
  }
  if (found < 2) return false;
  first = words[0];
  second = words[1];
  return true;
}

}  // namespace

// `from` is how much of the buffer was already searched. The result is the head's length including
// the blank line: "GET / HTTP/1.1\r\n\r\nxy" gives 18.
std::optional<std::size_t> find_head_end(std::string_view buffer, std::size_t from) {
  // The terminator may straddle the previous chunk: look back three bytes.
  const auto start = from > 3 ? from - 3 : 0;
  const auto at = buffer.find(kHeadEnd, start);
  if (at == std::string_view::npos) return std::nullopt;
  return at + kHeadEnd.size();
}

std::string url_decode(std::string_view raw) {
  std::string bytes;
  bytes.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '+') {
      bytes.push_back(' ');
    } else if (c == '%' && i + 2 < raw.size()) {
      const int hi = hex_value(raw[i + 1]);
      const int lo = hex_value(raw[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // "%41" gives 4 * 16 + 1 = 65, the byte 'A'; "%00" gives a NUL byte.
        bytes.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
      } else {
        bytes.push_back('%');
      }
    } else {
      bytes.push_back(c);
    }
  }
  return host::to_valid_utf8(bytes);
}

// The flag is cleared first because parse_head calls this for every content-length header. The
// last header then decides both the value and the flag.
std::size_t parse_content_length(std::string_view value, bool* cut) {
  if (cut != nullptr) *cut = false;
  if (value.starts_with('+')) value.remove_prefix(1);
  if (value.empty()) return 0;
  std::uint64_t n = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return 0;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // n * 10 + digit fits only when n <= (max - digit) / 10. A number too large for 64 bits
    // therefore gives 0, not kMaxBodyBytes, and leaves `cut` false.
    if (n > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return 0;  // overflow
    n = n * 10 + digit;
  }
  // A declared length above the bound is capped rather than refused, and `cut` makes
  // body_left_unread report unread bytes.
  if (n > kMaxBodyBytes) {
    if (cut != nullptr) *cut = true;
    return kMaxBodyBytes;
  }
  return static_cast<std::size_t>(n);
}

std::optional<std::string> bearer_from_authorization(std::string_view value) {
  // Only these two spellings of the scheme are accepted. The rest is trimmed, so "Bearer  abc "
  // gives "abc" and "Bearer " gives an empty token.
  if (value.size() < 7 || !(value.starts_with("Bearer ") || value.starts_with("bearer "))) return std::nullopt;
  return std::string(trim_ascii(value.substr(7)));
}

std::optional<Request> parse_head(std::string_view head) {
  const auto lines = split_lines(head);
  std::string_view method, target;
  if (lines.empty() || !first_two_words(lines.front(), method, target)) return std::nullopt;

  Request req;
  req.method.reserve(method.size());
  // Upper-casing here lets "get" route exactly like "GET".
  for (const char c : method) req.method.push_back(ascii_upper(c));
  const auto q = target.find('?');
  // The target is split on the first raw '?' before decoding, so "%3F" puts a '?' inside the path
  // instead of starting a query.
  req.path = url_decode(target.substr(0, q));
  if (q != std::string_view::npos) req.query = std::string(target.substr(q + 1));

  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto colon = lines[i].find(':');
    // Lines without a colon, including the blank line at the end, are skipped.
    if (colon == std::string_view::npos) continue;
    const auto raw_name = trim_ascii(lines[i].substr(0, colon));
    const auto value = trim_ascii(lines[i].substr(colon + 1));
    std::string name(raw_name.size(), '\0');
    // Lower-casing the name makes the header match below case-insensitive.
    for (std::size_t k = 0; k < raw_name.size(); ++k) name[k] = ascii_lower(raw_name[k]);
    if (name == "authorization") {
      if (auto token = bearer_from_authorization(value)) req.bearer_token = std::move(*token);
    } else if (name == "host") {
      // Each repeated host overwrites the previous one, so the last value is kept and the flag
      // records the repeat.
      if (req.host) req.host_repeated = true;
      req.host = std::string(value);
    } else if (name == "if-none-match") {
      req.if_none_match = std::string(value);
    } else if (name == "content-length") {
      req.content_length = parse_content_length(value, &req.content_length_cut);
    }
  }
  return req;
}

}  // namespace quorix::lan::http
