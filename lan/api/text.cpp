#include "api/text.hpp"

#include <glib.h>

#include <cstdio>

namespace quorix::lan::api {
namespace {

bool is_trimmed_space(gunichar c) { return g_unichar_isspace(c) || c == 0xFEFF; }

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
  while (begin < end && is_trimmed_space(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  while (end > begin) {
    const char* prev = g_utf8_find_prev_char(begin, end);
    if (prev == nullptr || !is_trimmed_space(g_utf8_get_char(prev))) break;
    end = prev;
  }
  return {begin, static_cast<std::size_t>(end - begin)};
}

std::string lower_unicode(std::string_view text) {
  // Code point by code point with the locale-free tables, never g_utf8_strdown: that one follows
  // the process locale ("I" gives a dotless "ı" under a Turkish locale), so one account could
  // sign in under another spelling. The two special cases are those of JavaScript's toLowerCase.
  std::string out;
  out.reserve(text.size());
  const char* p = text.data();
  const char* end = text.data() + text.size();
  auto is_cased_letter = [](gunichar c) { return g_unichar_isupper(c) || g_unichar_islower(c) || g_unichar_istitle(c); };
  gunichar previous = 0;
  while (p < end) {
    if (*p == '\0') {  // kept as is: "a\0b" never compares as "a"
      out.push_back('\0');
      ++p;
      previous = 0;
      continue;
    }
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {  // not UTF-8: the byte as is
      out.push_back(*p++);
      previous = 0;
      continue;
    }
    const char* next = g_utf8_next_char(p);
    gunichar lowered = g_unichar_tolower(c);
    if (c == 0x0130) {
      out += "i\xCC\x87";  // "İ": i and a combining dot above
      p = next;
      previous = c;
      continue;
    }
    if (c == 0x03A3) {
      // Final sigma: after a letter and not before one.
      const bool before_letter = next < end && is_cased_letter(g_utf8_get_char_validated(next, end - next));
      if (is_cased_letter(previous) && !before_letter) lowered = 0x03C2;
    }
    char buffer[6];
    out.append(buffer, static_cast<std::size_t>(g_unichar_to_utf8(lowered, buffer)));
    previous = c;
    p = next;
  }
  return out;
}

std::string normalised_identifier(std::string_view text) { return lower_unicode(trim_unicode(text)); }

std::string first_characters(std::string_view text, std::size_t count) {
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < count && p < end; ++i) p = g_utf8_next_char(p);
  if (p > end) p = end;
  return std::string(text.data(), static_cast<std::size_t>(p - text.data()));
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
