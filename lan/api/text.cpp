#include "api/text.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/unicode.hpp"
#include "core/utf8.hpp"

namespace quorix::lan::api {
namespace {

/// What JavaScript's trim() removes: white space, the vertical tab and the byte-order mark.
bool is_trimmed_space(char32_t c) { return host::is_white_space(c) || c == 0x0B || c == 0xFEFF; }

/// The character ending just before `end` (valid UTF-8 before it), or nullopt.
std::optional<host::DecodedChar> char_before(const char* begin, const char* end) {
  const char* p = end;
  while (p > begin && p > end - 4) {
    --p;
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) break;
  }
  if (p == end) return std::nullopt;
  auto c = host::decode_utf8({p, static_cast<std::size_t>(end - p)});
  if (!c || c->length != static_cast<std::size_t>(end - p)) return std::nullopt;
  return c;
}

/// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}

}  // namespace

std::string_view trim_unicode(std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end) {
    const auto c = host::decode_utf8({begin, static_cast<std::size_t>(end - begin)});
    if (!c || !is_trimmed_space(c->code_point)) break;
    begin += c->length;
  }
  while (end > begin) {
    const auto c = char_before(begin, end);
    if (!c || !is_trimmed_space(c->code_point)) break;
    end -= c->length;
  }
  return {begin, static_cast<std::size_t>(end - begin)};
}

std::string lower_unicode(std::string_view text) {
  // Code point by code point with the locale-free tables, never a locale's lower-casing: that one
  // follows the process locale ("I" gives a dotless "ı" under a Turkish locale), so one account
  // could sign in under another spelling. The mapping and the two special cases are those of
  // JavaScript's toLowerCase, which the interface applies to the same identifiers.
  std::string out;
  out.reserve(text.size());
  char32_t previous = 0;
  while (!text.empty()) {
    const auto c = host::decode_utf8(text);
    if (!c || c->code_point == 0) {  // not UTF-8, or a NUL ("a\0b" never compares as "a"): the byte as is
      out.push_back(text.front());
      text.remove_prefix(1);
      previous = 0;
      continue;
    }
    const auto rest = text.substr(c->length);
    char32_t lowered = host::simple_lowercase(c->code_point);
    if (c->code_point == 0x0130) {
      out += "i\xCC\x87";  // "İ": i and a combining dot above
      text = rest;
      previous = c->code_point;
      continue;
    }
    if (c->code_point == 0x03A3) {
      // Final sigma: after a letter and not before one.
      const auto next = host::decode_utf8(rest);
      const bool before_letter = next && host::is_cased_letter(next->code_point);
      if (host::is_cased_letter(previous) && !before_letter) lowered = 0x03C2;
    }
    host::append_utf8(out, lowered);
    previous = c->code_point;
    text = rest;
  }
  return out;
}

std::string normalised_identifier(std::string_view text) { return lower_unicode(trim_unicode(text)); }

std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < count && at < text.size(); ++i) {
    at += host::utf8_sequence_length(static_cast<unsigned char>(text[at]));
  }
  return std::string(text.substr(0, std::min(at, text.size())));
}

bool secrets_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // volatile keeps the compiler from turning the loop into an early-exit comparison.
  volatile unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff = diff | (static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
  return diff == 0;
}

std::string iso_time_text(std::int64_t ms) {
  std::int64_t days = ms / 86400000;
  std::int64_t rest = ms % 86400000;
  if (rest < 0) {
    rest += 86400000;
    --days;
  }
  std::int64_t year;
  unsigned month, day;
  civil_from_days(days, year, month, day);
  const auto h = static_cast<unsigned>(rest / 3600000);
  const auto mi = static_cast<unsigned>(rest / 60000 % 60);
  const auto s = static_cast<unsigned>(rest / 1000 % 60);
  const auto milli = static_cast<unsigned>(rest % 1000);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02u:%02u:%02u.%03uZ", static_cast<long long>(year), month, day, h,
                mi, s, milli);
  return buf;
}

}  // namespace quorix::lan::api
