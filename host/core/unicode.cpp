/*
 * Answers character questions from sorted tables with binary searches. Range tables must be sorted
 * by first and must not overlap; the lowercase table must be sorted by from.
 */
#include "core/unicode.hpp"

#include <algorithm>
#include <cstddef>

#include "core/unicode_tables.hpp"

namespace quorix::host {
namespace {

using unicode_tables::CodeRange;

bool in_ranges(const CodeRange* table, std::size_t count, char32_t c) {
  const auto* end = table + count;
  // Finds the first range that starts after c; the one before it is the last range starting at or
  // before c.
  const auto* it = std::upper_bound(table, end, c, [](char32_t v, const CodeRange& r) { return v < r.first; });
  // With a range 0x41 to 0x5A, c = 0x40 leaves it at table, giving false, while c = 0x50 checks
  // 0x50 <= 0x5A, giving true.
  return it != table && c <= (it - 1)->last;
}

}  // namespace

char32_t simple_lowercase(char32_t c) {
  using unicode_tables::kLowercase;
  const auto* end = kLowercase + unicode_tables::kLowercaseCount;
  const auto* it = std::lower_bound(kLowercase, end, c, [](const auto& m, char32_t v) { return m.from < v; });
  // A character with no entry maps to itself.
  return it != end && it->from == c ? it->to : c;
}

bool is_cased_letter(char32_t c) {
  return in_ranges(unicode_tables::kCasedLetters, unicode_tables::kCasedLettersCount, c);
}

bool is_white_space(char32_t c) {
  // These four ASCII controls are tested before the separator ranges are searched.
  if (c == '\t' || c == '\n' || c == '\r' || c == '\f') return true;
  return in_ranges(unicode_tables::kSeparators, unicode_tables::kSeparatorsCount, c);
}

}  // namespace quorix::host
